// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/desktop/recorder.h"

#include <filesystem>

#include "platform/files.h"

namespace polmea {

const char* KeyName(Key key) {
  switch (key) {
    case Key::Return: return "return";
    case Key::Ctrl: return "ctrl";
    case Key::Space: return "space";
  }
  return "";
}

std::string EventWord(const std::string& word) {
  if (word.find_first_of(" \t") == std::string::npos && !word.empty()) return word;
  return "\"" + word + "\"";
}

bool Recorder::Open(const std::string& path) {
  // The game works in its own folder once started: the lines go to the
  // file named here, wherever that was.
  std::error_code ec;
  path_ = std::filesystem::absolute(path, ec).string();
  if (ec) return false;
  // Named as the replay sees them: relative to the folder it runs in when
  // the recording was given so.
  statePath_ = path + ".state.json";
  shotPath_ = path + ".png";
  return WriteFileSafely(path_, "# polmea recording: replay with polmea --headless --events FILE\nfinal " +
                                    EventWord(statePath_) + " " + EventWord(shotPath_) + "\n")
      .empty();
}

void Recorder::Line(const std::string& line) {
  std::string text;
  if (pendingTicks_ > 0) text = "ticks " + std::to_string(pendingTicks_) + "\n";
  pendingTicks_ = 0;
  // Added at once: a play that ends in a crash keeps what led to it.
  (void)AppendToFile(path_, text + line + "\n");
}

void Recorder::Pointer(int x, int y) {
  if (x == x_ && y == y_) return;
  x_ = x;
  y_ = y;
  Line("mouse " + std::to_string(x) + " " + std::to_string(y));
}

void Recorder::KeyState(Key key, bool down) {
  bool& was = keys_[static_cast<int>(key)];
  if (down == was) return;
  was = down;
  Line(std::string(down ? "hold " : "release ") + KeyName(key));
}

}  // namespace polmea
