// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What every fuzz target shares: a host with no window and no device whose
// clock moves on by itself, a scratch game folder for this process, and
// files written into it.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/game.h"
#include "core/host.h"
#include "platform/mixer.h"

namespace polmea::fuzz {

// The clock moves on by 1 ms each time it is read and on every message
// processing, so every pause and every time budget ends after a bounded
// number of calls; message boxes, labels and menus are dropped, dialogs are
// cancelled.
class FuzzHost final : public Host {
 public:
  FuzzHost() = default;
  uint32_t TickCount() override { return ++clock_; }
  bool KeyDown(Key key) override { return keys_[static_cast<int>(key)]; }
  void CursorPos(int& x, int& y) override {
    x = mouseX_;
    y = mouseY_;
  }
  void ProcessMessages(int) override {
    ++clock_;
    audio_.Advance(1);
  }
  void SetTimer(Timer t, bool on) override { timers_[static_cast<int>(t)] = on; }
  bool TimerOn(Timer t) const override { return timers_[static_cast<int>(t)]; }
  void MessageBox(const std::string&) override { ++boxes_; }
  bool Confirm(const std::string&) override { return false; }
  bool EditOptions(OptionSettings&) override { return false; }
  void SetPopupAttached(bool) override {}
  void SetMenuItem(MenuItem, const std::string&, bool) override {}
  void SetMenuItemEnabled(MenuItem, bool) override {}
  void ShowTitleLoadMenu() override {}
  void SetCursorVisible(bool) override {}
  void SetCloseEnabled(bool) override {}
  void RequestClose() override {}
  bool SetFullScreen(bool) override { return false; }
  void ShowFlagViewer(bool) override {}
  void SetDebugLabel(int, const std::string&) override {}
  AudioOutput& Audio() override { return audio_; }

  // Input the target chooses for the next ticks.
  void Press(Key key, bool down) { keys_[static_cast<int>(key)] = down; }
  void Mouse(int x, int y) {
    mouseX_ = x;
    mouseY_ = y;
  }
  int Boxes() const { return boxes_; }

 private:
  uint32_t clock_ = 0;
  bool keys_[3] = {false, false, false};
  bool timers_[3] = {false, true, false};
  int mouseX_ = 0, mouseY_ = 0;
  int boxes_ = 0;
  NullAudioOutput audio_;
};

// This process's scratch folder (made on first use, removed at exit).
const std::filesystem::path& Scratch();
// A fresh empty subfolder of the scratch folder.
std::filesystem::path FreshFolder(const std::string& name);

void WriteFile(const std::filesystem::path& path, const uint8_t* data, size_t size);
void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> ReadFile(const std::filesystem::path& path);

// A scratch game folder holding the demo game's files (Data.ifc, the
// message files, Sound and Voice with every sound cut short), copied once
// per process from the folder named by POLMEA_FUZZ_GAME or the build's demo
// folder.
const std::filesystem::path& DemoCopy();

// A game on `host` set up on `folder` as start-up leaves it, without the
// writes of the system file and the slots: the two indexes read, script 1 in
// bank 1, the images cleared. False when an index cannot be read.
bool StartGame(Game& g, const std::filesystem::path& folder);

// One game for the whole process, on its own host, made ready for the next
// input: a fresh state and a silent mixer. Making a game for every input (or
// clearing its fifteen pictures) would take most of the time.
struct Session {
  FuzzHost host;
  Game game{host};
  Session();
  ~Session();
  Game& Fresh();
};
Session& TheSession();

// Runs `ticks` main ticks, with the keys and clicks chosen by `input` (one
// byte a tick, cycled; none when empty).
void RunTicks(Game& g, FuzzHost& host, int ticks, const std::vector<uint8_t>& input);

// Silences standard output and standard error of the tools for the whole
// process (the targets call the tools' own entry points).
void SilenceStreams();

}  // namespace polmea::fuzz
