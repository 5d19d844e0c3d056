#include "flow/input.h"

#include "core/game.h"
#include "core/tasks.h"
#include "flow/tick.h"
#include "sound/sound.h"

namespace polmea {

namespace {

bool AnyInput(const GameState& s) { return s.Clicked || s.KeyReturn || s.KeyCtrl || s.KeySpace; }

// The unsigned tick count against a signed 32-bit sum that wraps as the
// game's integers do; a sum below 0 counts as passed.
bool Passed(Game& g, int32_t start, int32_t length) {
  auto end = static_cast<int32_t>(static_cast<uint32_t>(start) + static_cast<uint32_t>(length));
  return static_cast<int64_t>(g.host.TickCount()) > end;
}

}  // namespace

void CheckKeyPush(Game& g) {
  GameState& s = g.st;
  s.AnyKey = s.KeyReturn = s.KeyCtrl = s.KeySpace = 0;
  if (s.Save.CtrlSkipOn && g.host.KeyDown(Key::Ctrl)) s.KeyCtrl = 1;
  if (g.host.KeyDown(Key::Space)) s.KeySpace = 1;
  if (g.host.KeyDown(Key::Return) && s.ReturnGuard == 0) s.KeyReturn = 1;
  if (s.KeyReturn || s.KeyCtrl || s.KeySpace) {
    s.SkipMode = 0;
    s.AnyKey = 1;
  }
  if (s.Clicked) s.AnyKey = 1;
}

void DispImageMouseDown(Game& g, MouseButton button) {
  GameState& s = g.st;
  // A click in the history window is the window's, never the game's.
  if (g.historyOpen) return;
  s.Clicked = 0;
  if (button != MouseButton::Left) return;
  s.SkipMode = 0;
  if (CurrentTask(s).keepsClicks) s.Clicked = 1;
}

void TenthsTick(Game& g) {
  GameState& s = g.st;
  // Under the history window the wait does not count on: closing it comes
  // back to the cursor and the time-out where they were.
  if (g.historyOpen) return;
  ++s.Tick100;
  if (s.TaskNo == kTaskMessageWait && s.ShowingLog == 0 && s.TextWindowVisible == 1) ++s.MsgWaitTicks;
}

void WaitKeyPush(Game& g) {
  if (AnyInput(g.st)) g.st.TaskNo = kTaskScript;
}

void WaitFullView(Game& g) {
  if (AnyInput(g.st)) g.st.TaskNo = g.st.ResumeTaskNo;
}

void WaitTimeOrPress(Game& g) {
  GameState& s = g.st;
  if (Passed(g, s.WaitStart, s.CmdP1)) s.TaskNo = kTaskScript;
  if (AnyInput(s)) s.TaskNo = kTaskScript;
}

void WaitMusicPosition(Game& g) {
  GameState& s = g.st;
  if (BgmPlaying(g)) {
    if (s.CmdP1 <= BgmPositionTenths(g)) s.TaskNo = kTaskScript;
  } else {
    if (Passed(g, s.WaitStart, static_cast<int32_t>(static_cast<uint32_t>(s.CmdP1) * 100u))) s.TaskNo = kTaskScript;
  }
}

}  // namespace polmea
