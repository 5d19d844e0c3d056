// SPDX-License-Identifier: GPL-3.0-or-later
#include "flow/player_keys.h"

#include "core/game.h"
#include "core/tasks.h"
#include "flow/tick.h"
#include "text/message_log.h"

namespace polmea {

bool LogBackKey(Game& g, bool menuAttached) {
  if (!menuAttached || !CurrentTask(g.st).readingWait || !CanStepBack(g)) return false;
  RewindItemClick(g);
  return true;
}

bool LogForwardKey(Game& g) {
  const GameState& s = g.st;
  if (!s.ShowingLog) return false;
  const bool onMessage = s.TaskNo == kTaskMessageWait && s.TextWindowVisible == 1 && s.CmdP2 >= 0;
  const bool onChoices = s.TaskNo == kTaskChoiceWait && s.SelectWindowVisible == 1;
  if (!onMessage && !onChoices) return false;
  ReturnToNewestMsgLog(g);
  return true;
}

}  // namespace polmea
