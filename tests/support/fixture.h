// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Test helpers: a scratch folder, fixture game folders and a scripted host.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/game.h"
#include "core/host.h"
#include "platform/mixer.h"
#include "platform/speech.h"
#include "core/script_records.h"

namespace polmea::test {

// A fresh folder under the system's temporary folder, removed afterwards.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// The working folder when the object was made, made the working folder
// again when it goes, however the test ends: a game's start moves into the
// game folder, and a later test cannot even ask for its working folder
// once that temporary folder is removed.
class WorkingFolderKept {
 public:
  WorkingFolderKept();
  ~WorkingFolderKept();
  WorkingFolderKept(const WorkingFolderKept&) = delete;
  WorkingFolderKept& operator=(const WorkingFolderKept&) = delete;

 private:
  std::filesystem::path old_;
};

// A disk that fills up after `bytes` bytes of any one file, for this
// process while the object lives (the file size limit; its signal is
// ignored, so writes past it fail with EFBIG). It holds for root too.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(uint64_t bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  uint64_t old_;
  void (*oldHandler_)(int);
};

void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> ReadBytes(const std::filesystem::path& path);

// A script archive: `scripts[n]` is the bank image of script n (commands from
// position 0 of its bank; the rest of the 10000 are zero).
std::vector<uint8_t> MakeScriptArchive(const std::map<int, std::vector<ScriptCommand>>& scripts);

// A command with its parameters, for building fixture scripts.
ScriptCommand Cmd(int16_t code, int32_t p1 = 0, int16_t p2 = 0, int16_t p3 = 0, int16_t p4 = 0, int16_t p5 = 0,
                  int16_t p6 = 0, uint16_t indirect = 0);

// A picture archive: an index of 2000 entries followed by the pictures;
// `pictures[n]` = {kind, bytes}.
std::vector<uint8_t> MakePictureArchive(const std::map<int, std::pair<int16_t, std::vector<uint8_t>>>& pictures);

// A minimal game folder: Data.ifc (no pictures unless given) and Script.dat
// with the given scripts (by default script 1 is label 1, a key wait and a jump back).
void MakeGameFolder(const std::filesystem::path& dir, const std::map<int, std::vector<ScriptCommand>>& scripts = {},
                    const std::map<int, std::pair<int16_t, std::vector<uint8_t>>>& pictures = {});

// A host driven by the test: a clock it sets, keys it holds, and a log of
// what the game asked of it.
class FakeHost : public Host {
 public:
  uint32_t clock = 0;
  // Milliseconds each ProcessMessages call lets pass.
  uint32_t processStepMs = 1;
  bool keys[3] = {false, false, false};
  int mouseX = 0, mouseY = 0;
  bool timers[3] = {false, true, false};
  std::vector<std::string> messageBoxes;
  std::vector<std::string> notices;
  std::vector<std::string> questions;
  bool confirmAnswer = false;
  bool popupAttached = false;
  bool cursorVisible = true;
  bool closeEnabled = true;
  bool closeRequested = false;
  int titleLoadMenus = 0;  // times the title's load menu opened
  bool fullscreen = false;
  bool grantFullScreen = false;
  // Messages at which a host skipping read text only would stop.
  std::vector<int32_t> unread;
  bool flagViewerVisible = false;
  std::map<int, std::string> debugLabels;
  std::map<MenuItem, bool> enabled;
  std::map<MenuItem, std::string> captions;
  // The options dialog's reply: edits the settings and answers OK (true)
  // or cancel; unset, the dialog is cancelled.
  std::function<bool(OptionSettings&)> onOptions;
  std::vector<bool> fullScreenRequests;
  int processCalls = 0;
  // What each ProcessMessages call was allowed to wait for.
  std::vector<int> waitsAsked;
  // Runs inside ProcessMessages, after the clock moved: clicks and timers a
  // test wants to land in the middle of a tick.
  std::function<void()> onProcess;
  NullAudioOutput audio;
  // Self-voicing's speech, made at the first ask (counted); with a reason
  // given, a speech service out of reach.
  std::unique_ptr<RecordedSpeech> speech;
  std::string speechUnavailable;
  int speechAsks = 0;

  uint32_t TickCount() override { return clock; }
  bool KeyDown(Key key) override { return keys[static_cast<int>(key)]; }
  void CursorPos(int& x, int& y) override {
    x = mouseX;
    y = mouseY;
  }
  void ProcessMessages(int maxSleepMs) override {
    ++processCalls;
    waitsAsked.push_back(maxSleepMs);
    clock += processStepMs;
    if (onProcess) onProcess();
  }
  void SetTimer(Timer t, bool on) override { timers[static_cast<int>(t)] = on; }
  bool TimerOn(Timer t) const override { return timers[static_cast<int>(t)]; }
  void MessageBox(const std::string& text) override { messageBoxes.push_back(text); }
  void ShowNotice(const std::string& text) override { notices.push_back(text); }
  bool Confirm(const std::string& q) override {
    questions.push_back(q);
    return confirmAnswer;
  }
  bool EditOptions(OptionSettings& o) override { return onOptions ? onOptions(o) : false; }
  void SetPopupAttached(bool a) override { popupAttached = a; }
  void SetMenuItem(MenuItem item, const std::string& c, bool e) override {
    captions[item] = c;
    enabled[item] = e;
  }
  void SetMenuItemEnabled(MenuItem item, bool e) override { enabled[item] = e; }
  void ShowTitleLoadMenu() override { ++titleLoadMenus; }
  void SetCursorVisible(bool v) override { cursorVisible = v; }
  void SetCloseEnabled(bool e) override { closeEnabled = e; }
  void RequestClose() override { closeRequested = true; }
  bool SetFullScreen(bool on) override {
    fullScreenRequests.push_back(on);
    fullscreen = on && grantFullScreen;
    return on ? grantFullScreen : true;
  }
  void ShowFlagViewer(bool v) override { flagViewerVisible = v; }
  void SetDebugLabel(int label, const std::string& text) override { debugLabels[label] = text; }
  AudioOutput& Audio() override { return audio; }
  Speech* SpeechOut() override {
    ++speechAsks;
    if (!speech)
      speech = speechUnavailable.empty() ? std::make_unique<RecordedSpeech>()
                                         : std::make_unique<RecordedSpeech>(speechUnavailable);
    return speech.get();
  }
  bool StopSkipAt(int32_t number) override {
    for (auto it = unread.begin(); it != unread.end(); ++it)
      if (*it == number) {
        unread.erase(it);
        return true;
      }
    return false;
  }
};

// A game on a FakeHost, started on a fixture folder (StartGame has run).
struct GameFixture {
  explicit GameFixture(const std::map<int, std::vector<ScriptCommand>>& scripts = {},
                       const std::map<int, std::pair<int16_t, std::vector<uint8_t>>>& pictures = {});
  ~GameFixture();
  TempDir dir;
  FakeHost host;
  std::unique_ptr<Game> game;
  GameState& st() { return game->st; }
  std::filesystem::path oldCwd;
};

}  // namespace polmea::test
