// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/message_log.h"

#include "core/game.h"
#include "text/message_compose.h"
#include "text/message_window.h"

namespace polmea {

void AddMsgLog(Game& g, int32_t number) {
  auto& log = g.st.MsgLog;
  for (int i = kMsgLogSize - 1; i >= 1; --i) log[i + 1] = log[i];
  log[1] = number;
}

void ClearMsgLog(Game& g) {
  g.st.MsgLog.fill(0);
  g.st.MsgLogPos = 0;
}

void RewindItemClick(Game& g) { g.st.RewindRequest = 1; }

bool CanStepBack(const Game& g) {
  const GameState& s = g.st;
  return s.MsgLogPos >= 0 && s.MsgLogPos <= kMsgLogSize - 1 && s.MsgLog[s.MsgLogPos + 1] != 0;
}

void StepBackMsgLog(Game& g) {
  GameState& s = g.st;
  s.RewindRequest = 0;
  // The menu item and the button are off when no older message is there; a
  // request that comes anyway must not walk off the end of the log.
  if (!CanStepBack(g)) return;
  s.ShowingLog = 1;
  ++s.MsgLogPos;
  MakeMessage(g, s.MsgLog[s.MsgLogPos]);
  g.img.DispImage.CopyRect(g.img.WindowImage, kMessageBand);
  s.Clicked = 0;
  s.KeyReturn = 0;
  s.ReturnGuard = 10;
}

void ReturnToNewestMsgLog(Game& g) {
  GameState& s = g.st;
  s.ShowingLog = 0;
  MakeMessage(g, s.MsgLog[1]);
  g.img.DispImage.CopyRect(g.img.WindowImage, kMessageBand);
  s.Clicked = 0;
  s.ReturnGuard = 10;
  s.MsgLogPos = 1;
}

}  // namespace polmea
