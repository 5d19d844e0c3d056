// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writes what the player does in the window as an events file that a
// headless run replays: the ticks between inputs, pointer moves, clicks,
// keys held and let go, menu choices and the replies to dialogs.

#include <cstdint>
#include <string>

#include "core/host.h"

namespace polmea {

class Recorder {
 public:
  // Opens `path` for writing; false when it cannot be written. The first
  // line names the state and picture files the end of the play writes
  // (beside `path`: PATH.state.json and PATH.png).
  bool Open(const std::string& path);
  const std::string& StatePath() const { return statePath_; }
  const std::string& ShotPath() const { return shotPath_; }

  // A main tick is about to run.
  void Tick() { ++pendingTicks_; }
  // An event line; the ticks run since the last line come first.
  void Line(const std::string& line);

  // The inputs a tick sees, written only when they change.
  void Pointer(int x, int y);
  void KeyState(Key key, bool down);

 private:
  std::string path_;
  std::string statePath_, shotPath_;
  uint64_t pendingTicks_ = 0;
  int x_ = 0, y_ = 0;  // a headless run starts with the pointer at (0, 0)
  bool keys_[3] = {false, false, false};
};

// The events language's name of a key ("return", "ctrl", "space").
const char* KeyName(Key key);
// A word of an events line: in double quotes when it holds a space.
std::string EventWord(const std::string& word);

}  // namespace polmea
