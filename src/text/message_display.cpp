// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/message_display.h"

#include <algorithm>

#include "core/engine_flags.h"
#include "core/game.h"
#include "core/pack_text.h"
#include "core/tasks.h"
#include "graphics/effects.h"
#include "map/place_name.h"
#include "save/save_menus.h"
#include "script/interpreter.h"
#include "sound/sound.h"
#include "text/message_archive.h"
#include "text/message_compose.h"
#include "text/message_log.h"
#include "text/message_window.h"
#include "text/window_buttons.h"

namespace polmea {

namespace {

constexpr int kQuickSaveSlot = 1;
constexpr uint32_t kShowHideDelayMs = 300;

// The end of the reveal: the shake first when asked, then the wait.
void FinishReveal(Game& g, bool shake) {
  if (shake) StartQuake(g, kTaskMessageWait);
  else g.st.TaskNo = kTaskMessageWait;
}

// A reveal step uncovers a cell, or half of one in half-width layout, where
// the line state counts half cells.
void CopyCell(Game& g, int line, int column) {
  const Rect cell = HalfWidthLayout(g) ? MessageHalfCell(line, column) : MessageCell(line, column);
  g.img.DispImage.CopyRect(g.img.WindowImage, cell);
}

// The screen and both sources at the versions the last wait cursor left
// them (versions are unique to a picture's content): the same frame is on
// screen already, and the tick need not draw it again to find that out.
struct CursorMark {
  const Image* disp = nullptr;
  uint64_t dispVersion = 0, frameVersion = 0, partsVersion = 0;
  const Rect* frame = nullptr;
};
thread_local CursorMark lastCursor;

void DrawWaitCursor(Game& g, const Rect& frame) {
  Images& img = g.img;
  const CursorMark& m = lastCursor;
  if (m.disp == &img.DispImage && m.frame == &frame && m.dispVersion == img.DispImage.Version() &&
      m.frameVersion == img.FrameImage.Version() && m.partsVersion == img.PartsImage.Version())
    return;
  DrawOnFrame(img.DispImage, img.FrameImage, kWaitCursor, img.PartsImage, frame, kWaitCursor.x, kWaitCursor.y);
  lastCursor = {&img.DispImage, img.DispImage.Version(), img.FrameImage.Version(), img.PartsImage.Version(), &frame};
}

int32_t LineLength(const GameState& s, int32_t line) {
  return line >= 1 && line <= kMessageLines ? s.MsgLineLengths[line] : 0;
}

void ShowMessage(Game& g, int32_t number) {
  GameState& s = g.st;
  Images& img = g.img;
  MakePlace(g);
  AddMsgLog(g, number);
  if (g.host.StopSkipAt(number)) s.SkipMode = 0;
  s.MsgLogPos = 1;
  s.ShowingLog = 0;
  s.Flg(kFlgMessage) = static_cast<int16_t>(number);
  s.Save.CurrentMessage = number;
  MakeMessage(g, number);
  PlayVOICE(g, number);
  s.TextWindowVisible = 1;
  img.NextImage.CopyRect(img.FrameImage, kMessageBand);
  if (s.Save.PlaceNameOn) img.NextImage.CopyRect(img.WindowImage, kPlaceLabel);
  s.MsgColumn = 1;
  s.MsgLine = 1;
  g.revealCredit = 0;
  g.forwardArmed = false;
  if (s.TextWindowUp) {
    img.DispImage.CopyRect(img.FrameImage, kMessageBand);
    if (s.Save.PlaceNameOn) img.DispImage.CopyRect(img.WindowImage, kPlaceLabel);
    s.TaskNo = kTaskTypeMessage;
  } else {
    StartDissolve(g, 0, kTaskTypeMessage);
  }
  s.TextWindowUp = 1;
}

void CloseWindow(Game& g) {
  GameState& s = g.st;
  Images& img = g.img;
  img.NextImage.Draw(img.SceneImage, 0, 0);
  if (s.TextWindowUp) {
    img.DispImage.CopyRect(img.FrameImage, kMessageBand);
    if (s.Save.PlaceNameOn) img.DispImage.CopyRect(img.WindowImage, kPlaceLabel);
    StartDissolve(g, 0, kTaskScript);
  }
  s.TextWindowUp = 0;
}

}  // namespace

void QuickSave(Game& g) { SaveGame(g, kQuickSaveSlot); }

void MessageCommand(Game& g, int32_t number) {
  if (number != 0) ShowMessage(g, number);
  else CloseWindow(g);
}

namespace {

void RevealCell(Game& g) {
  GameState& s = g.st;
  CopyCell(g, s.MsgLine, s.MsgColumn);
  ++s.MsgColumn;
  if (s.MsgColumn > LineLength(s, s.MsgLine)) {
    // The cell after the line's last character carries the right edge of
    // its shadow.
    CopyCell(g, s.MsgLine, s.MsgColumn);
    s.MsgColumn = 1;
    ++s.MsgLine;
    if (s.MsgLine > s.MsgLineCount) {
      s.MsgWaitTicks = 0;
      FinishReveal(g, s.CmdP2 % 2 != 0);
    }
  }
}

// The text speed at which a tick types one cell: the game's own timing.
constexpr int kGameSpeedPercent = 100;

// The cells this tick types. A speed that would never type (a value kept
// from elsewhere, out of range) types at the slowest instead.
int CellsThisTick(Game& g) {
  g.revealCredit += std::max(g.settings.textSpeedPercent, 1);
  const int cells = g.revealCredit / kGameSpeedPercent;
  g.revealCredit %= kGameSpeedPercent;
  return cells;
}

int MessageCells(const GameState& s) {
  int cells = 0;
  for (int line = 1; line <= s.MsgLineCount; ++line) cells += LineLength(s, line);
  return cells;
}

// Auto-forward goes on as a click would, only where a click would and
// nothing else is in hand: the window shown on the newest message, no skip,
// no voice still speaking, and no time-out of the game's own (its call must
// stay the game's).
bool ForwardDue(Game& g) {
  const GameState& s = g.st;
  const bool ready = g.settings.autoForward && s.TextWindowVisible == 1 && s.CmdP2 >= 0 && s.CmdP3 == 0 &&
                     s.ShowingLog == 0 && !s.SkipMode && !g.mixer.BufferPlaying(Mixer::kVoiceBuffer);
  const uint32_t now = g.host.TickCount();
  if (!ready || !g.forwardArmed) {
    g.forwardArmed = ready;
    g.forwardSince = now;
    return false;
  }
  return now - g.forwardSince >= AutoForwardDelayMs(g.settings.autoForwardDelayMs, MessageCells(s));
}

}  // namespace

uint32_t AutoForwardDelayMs(int baseMs, int cells) {
  return static_cast<uint32_t>(baseMs) + static_cast<uint32_t>(kAutoForwardMsPerCell * cells);
}

void DispMessage(Game& g) {
  GameState& s = g.st;
  for (int cells = CellsThisTick(g); cells > 0 && s.TaskNo == kTaskTypeMessage; --cells) RevealCell(g);
  const bool hurry = s.KeyReturn || s.KeyCtrl || s.Clicked || s.SkipMode || !s.System.MsgSpeedNormal;
  if (s.Save.CtrlSkipOn && hurry) {
    g.img.DispImage.CopyRect(g.img.WindowImage, kMessageBand);
    s.Clicked = 0;
    s.ReturnGuard = 10;
    s.MsgWaitTicks = 0;
    FinishReveal(g, s.CmdP3 != 0);
  }
}

void WaitMessage(Game& g) {
  GameState& s = g.st;
  Images& img = g.img;
  bool stepBack = false;
  const bool forward = ForwardDue(g);
  if (s.TextWindowVisible == 1 && s.CmdP2 >= 0) {
    stepBack = WindowButtonsTick(g, kMessageWaitButtons);
    if (!stepBack && (s.SkipMode || s.KeyReturn || s.KeyCtrl || s.Clicked || forward)) {
      if (s.ShowingLog) {
        ReturnToNewestMsgLog(g);
        return;
      }
      s.TaskNo = kTaskScript;
      img.DispImage.CopyRect(img.FrameImage, kWaitCursor);
      img.DispImage.CopyRect(img.FrameImage, kButtonColumn);
      s.Clicked = 0;
      s.ReturnGuard = 10;
    }
    if (s.KeySpace) {
      img.DispImage.Draw(img.SceneImage, 0, 0);
      s.TextWindowVisible = 0;
      ClearPresses(s);
      s.MsgWaitTicks = 0;
      Delay(g, kShowHideDelayMs);
    }
  } else if (s.KeySpace || s.KeyReturn || s.KeyCtrl || s.Clicked) {
    // The press only brings the window back.
    img.DispImage.CopyRect(img.WindowImage, kMessageBand);
    if (s.Save.PlaceNameOn) img.DispImage.CopyRect(img.WindowImage, kPlaceLabel);
    s.TextWindowVisible = 1;
    ClearPresses(s);
    Delay(g, kShowHideDelayMs);
  }
  if (s.TextWindowVisible == 1 && s.ShowingLog == 0) {
    if (s.CmdP2 >= 0) {
      DrawWaitCursor(g, PointerFrame(s.Tick100));
    }
    if (s.CmdP3 != 0 && s.MsgWaitTicks >= s.CmdP3) {
      if (s.CmdP2 >= 0) {
        SetReturnAddr(g);
        s.Save.ScriptPos = s.CmdP4 - 1;
      }
      s.TaskNo = kTaskScript;
      return;
    }
  }
  if (stepBack) {
    StepBackMsgLog(g);
    s.MsgWaitTicks = 0;
  }
}

std::vector<Rect> MessagePointerAreas(const Game& g) {
  const GameState& s = g.st;
  if (s.TextWindowVisible != 1 || s.CmdP2 < 0) return {};
  return WindowButtonAreas(kMessageWaitButtons);
}

void SkipItemClick(Game& g) {
  if (g.st.Save.CtrlSkipOn) g.st.SkipMode = 1;
}

void HideWindowItemClick(Game& g) {
  g.st.TextWindowVisible = 0;
  g.st.SelectWindowVisible = 0;
  g.img.DispImage.Draw(g.img.SceneImage, 0, 0);
}

}  // namespace polmea
