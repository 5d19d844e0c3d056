#include "flow/popup_menu.h"

#include "core/game.h"
#include "core/tasks.h"
#include "flow/startup.h"
#include "text/message_display.h"
#include "text/message_log.h"

namespace polmea {

namespace {

bool InWait(const GameState& s) { return s.TaskNo == kTaskMessageWait || s.TaskNo == kTaskChoiceWait; }

}  // namespace

const char* MenuItemCaption(MenuItem item) {
  switch (item) {
    case MenuItem::N1: return "メッセージスキップ";
    case MenuItem::N2: return "テキストの巻き戻し";
    case MenuItem::N3: return "ウィンドウ消去";
    case MenuItem::N5: return "ＳＡＶＥ";
    case MenuItem::N6: return "ＬＯＡＤ";
    case MenuItem::N8: return "オプション";
    case MenuItem::N10: return "タイトルへ戻る";
    case MenuItem::Exit1: return "終了";
    case MenuItem::N4:
    case MenuItem::N7:
    case MenuItem::N9: return "-";
    default: return "";
  }
}

void PopupMenu1Popup(Game& g) {
  GameState& s = g.st;
  s.MsgWaitTicks = 0;
  s.RewindRequest = 0;
  g.host.SetMenuItemEnabled(MenuItem::N2, InWait(s) && CanStepBack(g));
  g.host.SetMenuItemEnabled(MenuItem::N3, InWait(s));
  g.host.SetMenuItemEnabled(MenuItem::N5, (InWait(s) || s.TaskNo == kTaskMapWait) && s.Save.SaveAllowed);
  g.host.SetMenuItemEnabled(MenuItem::N6, s.Save.LoadAllowed != 0);
}

bool MenuItemClick(Game& g, MenuItem item) {
  switch (item) {
    case MenuItem::N1: N1Click(g); return true;
    case MenuItem::N2: N2Click(g); return true;
    case MenuItem::N3: N3Click(g); return true;
    case MenuItem::Exit1: Exit1Click(g); return true;
    default: return false;
  }
}

}  // namespace polmea
