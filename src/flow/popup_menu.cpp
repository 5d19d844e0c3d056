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
    case MenuItem::Skip: return "メッセージスキップ";
    case MenuItem::Rewind: return "テキストの巻き戻し";
    case MenuItem::HideWindow: return "ウィンドウ消去";
    case MenuItem::SaveMenu: return "ＳＡＶＥ";
    case MenuItem::LoadMenu: return "ＬＯＡＤ";
    case MenuItem::Options: return "オプション";
    case MenuItem::ReturnToTitle: return "タイトルへ戻る";
    case MenuItem::Quit: return "終了";
    case MenuItem::Rule1:
    case MenuItem::Rule2:
    case MenuItem::Rule3: return "-";
    default: return "";
  }
}

void GameMenuOpening(Game& g) {
  GameState& s = g.st;
  s.MsgWaitTicks = 0;
  s.RewindRequest = 0;
  g.host.SetMenuItemEnabled(MenuItem::Rewind, InWait(s) && CanStepBack(g));
  g.host.SetMenuItemEnabled(MenuItem::HideWindow, InWait(s));
  g.host.SetMenuItemEnabled(MenuItem::SaveMenu, (InWait(s) || s.TaskNo == kTaskMapWait) && s.Save.SaveAllowed);
  g.host.SetMenuItemEnabled(MenuItem::LoadMenu, s.Save.LoadAllowed != 0);
}

bool MenuItemClick(Game& g, MenuItem item) {
  switch (item) {
    case MenuItem::Skip: SkipItemClick(g); return true;
    case MenuItem::Rewind: RewindItemClick(g); return true;
    case MenuItem::HideWindow: HideWindowItemClick(g); return true;
    case MenuItem::Quit: QuitItemClick(g); return true;
    default: return false;
  }
}

}  // namespace polmea
