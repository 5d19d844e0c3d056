// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/desktop/play_clock.h"

#include <QCoreApplication>
#include <QThread>
#include <algorithm>
#include <iostream>

#include "hosts/desktop/desktop_host.h"
#include "hosts/desktop/main_window.h"
#include "platform/clock.h"
#include "platform/mixer.h"

namespace polmea {

// --- live -------------------------------------------------------------------

namespace {

// How late the shared timer serves a timer that no tick took: enough for a
// tick that runs a little behind its time to take it first.
constexpr uint32_t kGraceMs = 4;

bool DueBy(uint32_t at, uint32_t horizon) { return static_cast<int32_t>(horizon - at) >= 0; }

}  // namespace

LiveClock::LiveClock(DesktopHost& host) : h_(host), audioClock_(SteadyMilliseconds()) {
  tenths_.at = SteadyMilliseconds() + tenths_.interval;
  timer_.setSingleShot(true);
  timer_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { Serve(SteadyMilliseconds()); });
  Schedule();

  wakeTimer_.setSingleShot(true);
  wakeTimer_.setTimerType(Qt::PreciseTimer);
}

void LiveClock::Fire(Timer timer) {
  Due& d = DueOf(timer);
  if (d.running || h_.closed_) return;
  d.running = true;
  if (timer == Timer::Sound) {
    AdvanceAudio();
    h_.Guarded("SoundTick", [&] { h_.session_.SoundTick(); });
  } else {
    h_.Guarded("TenthsTick", [&] { h_.session_.TenthsTick(); });
  }
  d.running = false;
}

void LiveClock::Serve(uint32_t horizon) {
  const uint32_t now = SteadyMilliseconds();
  for (Timer timer : {Timer::Tenths, Timer::Sound}) {
    Due& d = DueOf(timer);
    if (!d.on || d.running || !DueBy(d.at, horizon)) continue;
    // The next one keeps its phase; one that fell a whole interval behind
    // (a long block) is not made up in a burst.
    d.at += d.interval;
    if (DueBy(d.at, now)) d.at = now + d.interval;
    Fire(timer);
  }
  Schedule();
}

void LiveClock::Schedule() {
  bool any = false;
  uint32_t first = 0;
  for (const Due* d : {&tenths_, &sound_})
    if (d->on && (!any || static_cast<int32_t>(d->at - first) < 0)) {
      first = d->at;
      any = true;
    }
  if (!any || h_.closed_) {
    timer_.stop();
    return;
  }
  const int32_t wait = static_cast<int32_t>(first + kGraceMs - SteadyMilliseconds());
  timer_.start(std::max(wait, 0));
}

uint32_t LiveClock::Now() {
  AdvanceAudio();
  return SteadyMilliseconds();
}

void LiveClock::SetTimer(Timer timer, bool on) {
  // Switching on a running timer keeps its phase.
  Due& d = DueOf(timer);
  if (on && !d.on) d.at = SteadyMilliseconds() + d.interval;
  d.on = on;
  Schedule();
}

bool LiveClock::TimerOn(Timer timer) const { return DueOf(timer).on; }

void LiveClock::Stop() {
  tenths_.on = sound_.on = false;
  timer_.stop();
}

void LiveClock::ProcessMessages(int maxSleepMs) {
  if (maxSleepMs > 0) {
    wakeTimer_.start(maxSleepMs);
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    wakeTimer_.stop();
  }
  // Everything pending, but bounded, so that a flood of events cannot hold
  // the tick for ever.
  QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  AdvanceAudio();
}

void LiveClock::RunTick() {
  // The timers due before the next tick share this one's wake-up.
  Serve(SteadyMilliseconds() + static_cast<uint32_t>(h_.tickMs_));
  h_.inTick_ = true;
  AdvanceAudio();
  h_.pacer_.Started(NowUs());
  h_.window_->TickStarts();
  h_.Guarded("MainTick", [&] { h_.session_.Tick(); });
  h_.window_->TickEnds();
  h_.inTick_ = false;
  h_.TickEnded();
}

bool LiveClock::KeyDown(Key key) { return h_.window_->KeyDown(key); }

QPoint LiveClock::Pointer() { return h_.window_->CursorOnPicture(); }

void LiveClock::MouseDown(MouseButton button, QPoint global) {
  if (button != MouseButton::Right) {
    h_.Guarded("DispImageMouseDown", [&] { h_.session_.MouseDown(button); });
    return;
  }
  if (QAction* chosen = h_.RightClick(global)) h_.Choose(static_cast<MenuItem>(chosen->data().toInt()));
}

void LiveClock::PlayerAction(const std::string&, std::function<void()> action) { action(); }

void LiveClock::CloseRequested() {
  // Queued: a close asked for inside a handler or a tick is answered once
  // that has returned, never in the middle of it.
  QMetaObject::invokeMethod(h_.window_.get(), [this] { h_.HandleCloseRequest(); }, Qt::QueuedConnection);
}

void LiveClock::AdvanceAudio() {
  uint32_t now = SteadyMilliseconds();
  uint32_t elapsed = now - audioClock_;
  if (elapsed == 0) return;
  audioClock_ = now;
  h_.audio_->Advance(elapsed);
}

// --- recorded ---------------------------------------------------------------

RecordedClock::RecordedClock(DesktopHost& host, std::unique_ptr<Recorder> recorder)
    : h_(host), recorder_(std::move(recorder)), startUs_(NowUs()) {}

void RecordedClock::Advance(uint32_t ms) {
  for (uint32_t i = 0; i < ms; ++i)
    clock_.Step(*h_.audio_, [this](Timer timer) {
      h_.Guarded(timer == Timer::Tenths ? "TenthsTick" : "SoundTick", [&] { h_.session_.FireTimer(timer); });
    });
}

void RecordedClock::PaceToReal() {
  // The recorded clock runs no faster than the real one, so that a pause
  // lasts as long as it says.
  for (;;) {
    const int64_t ahead = int64_t{clock_.Now()} * 1000 - (NowUs() - startUs_);
    if (ahead <= 0) return;
    QThread::usleep(static_cast<unsigned long>(std::min<int64_t>(ahead, 2000)));
  }
}

void RecordedClock::ProcessMessages(int) {
  // As a headless run: the clock on by a millisecond, due timers, then one
  // click made before this tick.
  Advance(1);
  if (deliverableClicks_ > 0) {
    --deliverableClicks_;
    h_.Guarded("DispImageMouseDown", [&] { h_.session_.MouseDown(MouseButton::Left); });
  }
  QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  PaceToReal();
}

void RecordedClock::RunTick() {
  // What the player did between ticks, one action a pass, as an events
  // file runs its lines between ticks.
  if (!queued_.empty()) {
    std::function<void()> action = std::move(queued_.front());
    queued_.pop_front();
    action();
    HandleClose();
    h_.MaybeRepaint();
    h_.Unblocked();
    return;
  }
  MainWindow& window = *h_.window_;
  window.TickStarts();
  for (Key key : {Key::Ctrl, Key::Space, Key::Return}) {
    latchedKeys_[static_cast<int>(key)] = window.KeyDown(key);
    recorder_->KeyState(key, latchedKeys_[static_cast<int>(key)]);
  }
  latchedPointer_ = window.CursorOnPicture();
  recorder_->Pointer(latchedPointer_.x(), latchedPointer_.y());
  for (; queuedClicks_ > 0; --queuedClicks_) {
    recorder_->Line("click");
    ++deliverableClicks_;
  }
  recorder_->Tick();
  h_.inTick_ = true;
  h_.pacer_.Started(NowUs());
  const uint32_t start = clock_.Now();
  h_.Guarded("MainTick", [&] { h_.session_.Tick(); });
  ++ticks_;
  const uint32_t target = start + static_cast<uint32_t>(h_.tickMs_);
  if (static_cast<int32_t>(target - clock_.Now()) > 0) Advance(target - clock_.Now());
  window.TickEnds();
  h_.inTick_ = false;
  HandleClose();
  h_.TickEnded();
}

void RecordedClock::MouseDown(MouseButton button, QPoint global) {
  // Taken at the next tick boundary, where the events file has it. The
  // middle button, which only drops a pending click, has no event there.
  if (button == MouseButton::Left) ++queuedClicks_;
  if (button == MouseButton::Right) queued_.push_back([this, global] { GameMenu(global); });
}

void RecordedClock::GameMenu(QPoint global) {
  openedSubmenus_.clear();
  inGameMenu_ = true;
  QAction* chosen = h_.RightClick(global);
  inGameMenu_ = false;
  std::string line = "menu";
  for (MenuItem parent : openedSubmenus_) line += " " + MenuItemName(parent);
  if (chosen) line += " " + MenuItemName(static_cast<MenuItem>(chosen->data().toInt()));
  recorder_->Line(line == "menu" ? "rightclick" : line);
  if (chosen) h_.Choose(static_cast<MenuItem>(chosen->data().toInt()));
}

void RecordedClock::SubmenuOpened(MenuItem parent) {
  if (inGameMenu_) openedSubmenus_.push_back(parent);
}

void RecordedClock::PlayerAction(const std::string& line, std::function<void()> action) {
  queued_.push_back([this, line, action = std::move(action)] {
    recorder_->Line(line);
    action();
  });
}

void RecordedClock::HandleClose() {
  if (!closeRequested_ || h_.closed_) return;
  closeRequested_ = false;
  h_.HandleCloseRequest();
}

void RecordedClock::BeforeClose() {
  if (endWritten_) return;
  endWritten_ = true;
  const std::string err = h_.session_.WriteEnd(h_.RecordedStatePath(), h_.RecordedShotPath(), ticks_,
                                               clock_.Now(), h_.shown_);
  if (!err.empty()) std::cerr << "polmea: " << err << "\n";
}

}  // namespace polmea
