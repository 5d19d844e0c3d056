// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/desktop/recorder.h"

#include <filesystem>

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
  out_.open(path, std::ios::binary | std::ios::trunc);
  if (!out_) return false;
  statePath_ = path + ".state.json";
  shotPath_ = path + ".png";
  // Named as the replay sees them: relative to the folder it runs in when
  // the recording was given so.
  out_ << "# polmea recording: replay with polmea --headless --events FILE\n";
  out_ << "final " << EventWord(statePath_) << " " << EventWord(shotPath_) << "\n";
  out_.flush();
  return static_cast<bool>(out_);
}

void Recorder::Line(const std::string& line) {
  if (pendingTicks_ > 0) out_ << "ticks " << pendingTicks_ << "\n";
  pendingTicks_ = 0;
  out_ << line << "\n";
  // Flushed at once: a play that ends in a crash keeps what led to it.
  out_.flush();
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
