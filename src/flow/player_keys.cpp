// SPDX-License-Identifier: GPL-3.0-or-later
#include "flow/player_keys.h"

#include "core/game.h"
#include "core/tasks.h"
#include "core/engine_flags.h"
#include "flow/history.h"
#include "flow/player_settings.h"
#include "flow/popup_menu.h"
#include "flow/tick.h"
#include "save/save_slots.h"
#include "text/message_display.h"
#include "text/message_log.h"

namespace polmea {

bool LogBackKey(Game& g, bool menuAttached) {
  if (g.historyOpen) return false;
  if (!menuAttached || !CurrentTask(g.st).readingWait || !CanStepBack(g)) return OpenHistory(g);
  RewindItemClick(g);
  return true;
}

namespace {

constexpr int kQuickSlot = 1;

// The message or the choices are up and waiting for a press.
bool WindowWaits(const GameState& s) {
  const bool onMessage = s.TaskNo == kTaskMessageWait && s.TextWindowVisible == 1 && s.CmdP2 >= 0;
  const bool onChoices = s.TaskNo == kTaskChoiceWait && s.SelectWindowVisible == 1;
  return onMessage || onChoices;
}

}  // namespace

bool LogForwardKey(Game& g) {
  const GameState& s = g.st;
  if (g.historyOpen) {
    CloseHistory(g);
    return true;
  }
  if (!s.ShowingLog || !WindowWaits(s)) return false;
  ReturnToNewestMsgLog(g);
  return true;
}

bool QuickSaveKey(Game& g) {
  const GameState& s = g.st;
  if (g.historyOpen || !WindowWaits(s) || !s.Save.PopupMenuOn || s.ShowingLog || !s.Save.SaveAllowed) return false;
  QuickSave(g);
  return true;
}

bool QuickLoadKey(Game& g) {
  if (g.historyOpen || !g.st.Save.LoadAllowed || !CheckSaveFile(g, kQuickSlot)) return false;
  // As the load item is enabled: a slot that reads and holds a game at a
  // place. An empty or damaged quick slot leaves the game going.
  if (!ReadSlotPreview(g, kQuickSlot).empty() || g.st.PreviewRecord.Flg[kFlgPlace - 1] == 0) return false;
  return MenuItemClick(g, LoadItem(kQuickSlot));
}

void AutoForwardKey(Game& g) {
  (void)SetSetting(g, {"autoforward", g.settings.autoForward ? "off" : "on"});
}

}  // namespace polmea
