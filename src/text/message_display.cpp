// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/message_display.h"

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

void DispMessage(Game& g) {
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
  if (s.TextWindowVisible == 1 && s.CmdP2 >= 0) {
    stepBack = WindowButtonsTick(g, kMessageWaitButtons);
    if (!stepBack && (s.SkipMode || s.KeyReturn || s.KeyCtrl || s.Clicked)) {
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
      img.DispImage.CopyRect(img.FrameImage, kWaitCursor);
      const Rect& frame = PointerFrame(s.Tick100);
      img.DispImage.DrawTransparent(img.PartsImage, frame, kWaitCursor.x, kWaitCursor.y);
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
