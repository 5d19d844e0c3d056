// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The headless host itself: the Host the game runs on, with the virtual
// clock, the inputs an events file sets, and the replies it gives to the
// dialogs and menus the game opens. The verbs (verbs.h) drive it.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/host.h"
#include "flow/pad_mapping.h"
#include "flow/read_text.h"
#include "flow/session.h"
#include "hosts/headless/events_file.h"
#include "platform/mixer.h"
#include "platform/speech.h"

namespace polmea {

class HeadlessHost final : public Host {
 public:
  HeadlessHost(int tickMs, uint64_t maxTicks, EventsReader& events, std::filesystem::path baseDir);
  ~HeadlessHost() override;

  // Start-up, then every event in turn. The exit status: 1 as well for a
  // game that cannot start, which runs no event.
  int Run(const std::string& gameDir, const std::string& saveDir);

  // What the verbs use.
  Session& session() { return session_; }
  // One pass of the main loop: a tick when the main tick is on, then the
  // clock moves to the next tick. A long tick is followed at once by the next.
  void RunTick();
  bool Closed() const { return closed_; }
  uint64_t Ticks() const { return ticks_; }
  const ShownState& Shown() const { return shown_; }
  uint64_t ElapsedMs() const { return elapsedMs_; }
  // Refuses at once an event that asks for more ticks (or, with `ms`, more
  // milliseconds) than a whole run may take.
  void CheckAsked(long long count, bool ms, const std::string& what) const;
  void MovePointer(int x, int y) {
    mouseX_ = x;
    mouseY_ = y;
  }
  void QueueClick() { ++pendingClicks_; }
  void Hold(Key key, bool down) { held_[static_cast<int>(key)] = down; }
  // Down for the next tick only.
  void Press(Key key) { pressed_[static_cast<int>(key)] = true; }
  void RightClick() { session_.RightClick(shown_.popupAttached); }
  void GameMenu(const EventLine& e);
  void LogKey(bool back) { session_.LogKey(back, shown_.popupAttached); }
  void StepPointer(Direction d) { session_.StepPointer(mouseX_, mouseY_, d); }
  PadMapper& Pad() { return *pad_; }
  void SetFinal(const std::string& state, const std::string& shot) {
    finalState_ = state;
    finalShot_ = shot;
    finalLine_ = current_;
  }
  bool CloseEnabled() const { return shown_.closeEnabled; }
  // The player's close: the confirmation, and on yes the end state and the
  // close sequence.
  void Close();
  // Empty, or what went wrong.
  std::string WriteState(const std::string& file) const;
  std::string WriteShot(const std::string& file) const;
  // `shot FILE`: the picture is copied at once and encoded and written by a
  // thread of its own while the play goes on (a shot costs as much as a few
  // hundred ticks). FinishShot waits for it: before the next shot, an
  // expectation, the end state and the end of the run; a shot that could
  // not be written ends the run there, named by its own line.
  void StartShot(const std::string& file);
  void FinishShot();

  // Host
  uint32_t TickCount() override { return clock_.Now(); }
  bool KeyDown(Key key) override { return held_[static_cast<int>(key)] || pressed_[static_cast<int>(key)]; }
  void CursorPos(int& x, int& y) override {
    x = mouseX_;
    y = mouseY_;
  }
  void ProcessMessages(int) override;
  void SetTimer(Timer timer, bool on) override { clock_.SetTimer(timer, on); }
  bool TimerOn(Timer timer) const override { return clock_.TimerOn(timer); }
  void MessageBox(const std::string& text) override;
  void ShowNotice(const std::string& text) override;
  // "Skip read text only" on a run's own record: nothing is read at its start.
  bool StopSkipAt(int32_t number) override {
    return SkipStopsAt(session_.Settings().skipReadOnly, readInRun_.Add(number));
  }
  bool Confirm(const std::string& question) override;
  bool EditOptions(OptionSettings& settings) override;
  void SetPopupAttached(bool attached) override { shown_.popupAttached = attached; }
  void SetMenuItem(MenuItem item, const std::string& caption, bool enabled) override {
    shown_.SetMenuItem(item, caption, enabled);
  }
  void SetMenuItemEnabled(MenuItem item, bool enabled) override { shown_.SetMenuItemEnabled(item, enabled); }
  void ShowTitleLoadMenu() override;
  void SetCursorVisible(bool visible) override { shown_.cursorVisible = visible; }
  void SetCloseEnabled(bool enabled) override { shown_.closeEnabled = enabled; }
  void RequestClose() override { closeRequested_ = true; }
  // There is no window system: a full-screen request is not granted.
  bool SetFullScreen(bool) override {
    shown_.fullscreen = false;
    return false;
  }
  void ShowFlagViewer(bool) override {}
  void SetDebugLabel(int, const std::string&) override {}
  AudioOutput& Audio() override { return audio_; }
  // The stand-in that records what would be said, for the state's `spoken`.
  Speech* SpeechOut() override;

 private:
  // The next line of the file; false at its end. A line that cannot be read ends the run.
  bool ReadEvent(EventLine& e);
  EventLine NextReply(const std::string& what);
  void RunEvent(const EventLine& e);
  [[noreturn]] void OverLimit(const std::string& what) const;
  void AdvanceClock(uint32_t ms);
  void HandleCloseRequest();
  void WriteFinal();
  // Waits for the shot in writing; its failure, or empty.
  std::string JoinShot();
  std::string Resolve(const std::string& file) const;

  int tickMs_;
  uint64_t maxTicks_;
  uint64_t maxMs_;
  uint64_t elapsedMs_ = 0;
  EventsReader& events_;
  EventLine current_;
  EventLine finalLine_;  // the `final` line, named when its files cannot be written
  std::filesystem::path baseDir_;

  // Nothing hears a headless run: its sound moves on without being mixed.
  NullAudioOutput audio_{NullAudioOutput::Mode::Skip};
  Session session_;
  VirtualClock clock_;
  uint64_t ticks_ = 0;
  bool held_[3] = {false, false, false};
  bool pressed_[3] = {false, false, false};
  int mouseX_ = 0, mouseY_ = 0;
  int pendingClicks_ = 0;
  ShownState shown_;
  bool closeRequested_ = false;
  bool closed_ = false;
  std::unique_ptr<PadMapper> pad_;
  std::unique_ptr<RecordedSpeech> speech_;
  std::string finalState_, finalShot_;
  ReadInThisRun readInRun_;
  bool finalWritten_ = false;
  std::thread shotWriter_;
  std::string shotError_;  // the writer's, read once it is joined
  // The picture the writer packs, kept from shot to shot so that each shot
  // copies into memory already there; written only while no writer runs.
  Image shotPicture_{0, 0};
  EventLine shotLine_;
};

}  // namespace polmea
