#pragma once
// The headless host: no window and no sound device, a virtual millisecond
// clock, and an events file that plays the part of the player.

#include <cstdint>
#include <string>

namespace polmea {

struct HeadlessOptions {
  std::string gameDir;
  std::string eventsFile;
  int tickMs = 16;
  std::string saveDir;  // empty: the game folder, or the per-user folder when that cannot be written
};

// Runs the game from start-up through the events file. Returns the exit
// status: 0 when every event ran and every expectation held, 1 when one did
// not, 2 for an unreadable events file.
int RunHeadless(const HeadlessOptions& options);

}  // namespace polmea
