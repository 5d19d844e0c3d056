// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The time the window's play runs on, and when the player's input reaches
// the game. Live play runs on the real clock with Qt's timers and hands
// input to the game as it comes. A recorded play runs on the clock of a
// headless run and takes input at the tick boundaries, where an events file
// puts it, writing each input as the line that replays it. The host holds
// one of the two and asks it instead of asking whether it records.

#include <QPoint>
#include <QTimer>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/host.h"
#include "flow/session.h"
#include "hosts/desktop/recorder.h"

namespace polmea {

class DesktopHost;

class PlayClock {
 public:
  virtual ~PlayClock() = default;

  virtual bool Recording() const { return false; }
  virtual uint32_t Now() = 0;
  // The tenths and sound timers (the main tick is the host's own).
  virtual void SetTimer(Timer timer, bool on) = 0;
  virtual bool TimerOn(Timer timer) const = 0;
  // The game closed: no timer fires again.
  virtual void Stop() = 0;
  // The game's message processing, inside a tick or a pause.
  virtual void ProcessMessages(int maxSleepMs) = 0;
  // One main tick, now that one is due.
  virtual void RunTick() = 0;
  // The keys and pointer the game reads.
  virtual bool KeyDown(Key key) = 0;
  virtual QPoint Pointer() = 0;
  // A mouse button on the picture at `global`.
  virtual void MouseDown(MouseButton button, QPoint global) = 0;
  // An action of the player's other than a click (a key, the Close
  // command), with its line of the events language.
  virtual void PlayerAction(const std::string& line, std::function<void()> action) = 0;
  // The reply to a dialog or menu the game opened, as its line.
  virtual void Reply(const std::string& line) { (void)line; }
  // The game asks its window to close.
  virtual void CloseRequested() = 0;
  // Just before the game closes.
  virtual void BeforeClose() {}
  // A submenu of the game menu is opening.
  virtual void SubmenuOpened(MenuItem parent) { (void)parent; }
  // The main ticks run so far on this clock.
  virtual uint64_t Ticks() const { return 0; }
};

// Live play on the real clock.
class LiveClock final : public PlayClock {
 public:
  explicit LiveClock(DesktopHost& host);
  uint32_t Now() override;
  void SetTimer(Timer timer, bool on) override;
  bool TimerOn(Timer timer) const override;
  void Stop() override;
  void ProcessMessages(int maxSleepMs) override;
  void RunTick() override;
  bool KeyDown(Key key) override;
  QPoint Pointer() override;
  void MouseDown(MouseButton button, QPoint global) override;
  void PlayerAction(const std::string& line, std::function<void()> action) override;
  void CloseRequested() override;

 private:
  // The audio device plays what the time since the last call asks of it.
  void AdvanceAudio();
  // The tenths and sound timers share one wake-up: a tick serves every one
  // due before the next tick would start, and the shared timer serves them
  // by itself, a little late, only while no tick runs (a menu, a dialog, a
  // pause inside a tick).
  struct Due {
    bool on = false;
    uint32_t interval = 0;
    uint32_t at = 0;
    bool running = false;  // its handler is on the stack
  };
  void Serve(uint32_t horizon);
  void Schedule();
  void Fire(Timer timer);
  Due& DueOf(Timer timer) { return timer == Timer::Tenths ? tenths_ : sound_; }
  const Due& DueOf(Timer timer) const { return timer == Timer::Tenths ? tenths_ : sound_; }

  DesktopHost& h_;
  Due tenths_{true, VirtualClock::kTenthsMs, 0};
  Due sound_{false, VirtualClock::kSoundMs, 0};
  QTimer timer_;
  QTimer wakeTimer_;  // only wakes a ProcessMessages that waits for events
  uint32_t audioClock_ = 0;
};

// A recorded play on the clock of a headless run: from 0, one tick period a
// tick, a millisecond a message processing, paced to run no faster than
// real time. Sound is silent: a device keeps a time of its own.
class RecordedClock final : public PlayClock {
 public:
  RecordedClock(DesktopHost& host, std::unique_ptr<Recorder> recorder);
  bool Recording() const override { return true; }
  uint32_t Now() override { return clock_.Now(); }
  void SetTimer(Timer timer, bool on) override { clock_.SetTimer(timer, on); }
  bool TimerOn(Timer timer) const override { return clock_.TimerOn(timer); }
  void Stop() override {}
  void ProcessMessages(int maxSleepMs) override;
  void RunTick() override;
  bool KeyDown(Key key) override { return latchedKeys_[static_cast<int>(key)]; }
  QPoint Pointer() override { return latchedPointer_; }
  void MouseDown(MouseButton button, QPoint global) override;
  void PlayerAction(const std::string& line, std::function<void()> action) override;
  void Reply(const std::string& line) override { recorder_->Line(line); }
  void CloseRequested() override { closeRequested_ = true; }
  void BeforeClose() override;
  uint64_t Ticks() const override { return ticks_; }

  void SubmenuOpened(MenuItem parent) override;

 private:
  void Advance(uint32_t ms);
  void PaceToReal();
  // A right click: the items opened and chosen are written before the
  // chosen one runs, so that the replies to what it opens follow them.
  void GameMenu(QPoint global);
  // Answered right after the tick or menu choice that asked, as a headless
  // run answers it.
  void HandleClose();
  void TickEnded();

  DesktopHost& h_;
  std::unique_ptr<Recorder> recorder_;
  VirtualClock clock_;
  uint64_t ticks_ = 0;
  int64_t startUs_ = 0;
  bool latchedKeys_[3] = {false, false, false};
  QPoint latchedPointer_{0, 0};
  int queuedClicks_ = 0;       // made since the last tick started
  int deliverableClicks_ = 0;  // delivered one per message processing
  std::deque<std::function<void()>> queued_;
  bool closeRequested_ = false;
  bool endWritten_ = false;
  bool inGameMenu_ = false;
  std::vector<MenuItem> openedSubmenus_;
};

}  // namespace polmea
