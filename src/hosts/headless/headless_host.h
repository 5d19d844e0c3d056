// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The headless host: no window and no sound device, a virtual millisecond
// clock, and an events file that plays the part of the player.

#include <cstdint>
#include <string>

namespace polmea {

// The most main ticks a run may take unless --max-ticks says otherwise:
// about four and a half hours of play at the default tick, far more than any
// test or story check needs, and done in minutes.
inline constexpr uint64_t kDefaultMaxTicks = 1000000;

struct HeadlessOptions {
  std::string gameDir;
  std::string eventsFile;
  int tickMs = 16;
  std::string saveDir;  // empty: the game folder, or the per-user folder when that cannot be written
  // An event that asks for more ticks (or more milliseconds than this many
  // ticks last) is an error, and so is a run that reaches this many ticks or
  // that much time on its virtual clock, even inside one tick.
  uint64_t maxTicks = kDefaultMaxTicks;
  std::string lang;  // the translation pack ("en"); empty for the game's own language
};

// Runs the game from start-up through the events file. Returns the exit
// status: 0 when every event ran and every expectation held, 1 when one did
// not or the run reached its limit, 2 for an unreadable events file.
int RunHeadless(const HeadlessOptions& options);

}  // namespace polmea
