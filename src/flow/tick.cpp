// SPDX-License-Identifier: GPL-3.0-or-later
#include "flow/tick.h"

#include <exception>
#include <string>

#include "core/game.h"
#include "core/tasks.h"
#include "flow/command_set.h"
#include "flow/input.h"
#include "flow/startup.h"
#include "graphics/effects.h"
#include "menus/bgm_album.h"
#include "menus/cg_album.h"
#include "menus/extras_menu.h"
#include "menus/title_menu.h"
#include "save/restore.h"
#include "script/command_table.h"
#include "sound/sound.h"
#include "map/town_map.h"
#include "text/choice.h"
#include "text/message_display.h"

namespace polmea {

namespace {

// Every task number the dispatcher knows. Tasks of parts of the game that
// are not built yet run nothing.
constexpr TaskEntry kTaskTable[] = {
    {kTaskInitGame, "InitGame", InitGame},
    {kTaskScript, "TaskScript", TaskScript},
    {kTaskRestore, "RestoreGame", RestoreGame},
    {kTaskDissolve, "DispEffect_01", DispEffect_01},
    {kTaskCrossFade, "DispEffect_02", DispEffect_02},
    {kTaskQuake, "QuakeEffect", QuakeEffect},
    {kTaskTimedWait, "Delay2", Delay2},
    {kTaskPressWait, "WaitKeyPush", WaitKeyPush},
    {kTaskMusicWait, "Delay3", Delay3},
    {kTaskTypeMessage, "DispMessage", DispMessage},
    {kTaskMessageWait, "WaitMessage", WaitMessage},
    {kTaskShowChoice, "DispSelect", DispSelect},
    {kTaskChoiceWait, "WaitSelect", WaitSelect},
    {kTaskShowTitle, "DispTitleMenu", DispTitleMenu},
    {kTaskTitleWait, "WaitTitleMenu", WaitTitleMenu},
    {kTaskShowExtras, "DispAlbumMenu", DispAlbumMenu},
    {kTaskExtrasWait, "WaitAlbumMenu", WaitAlbumMenu},
    {kTaskShowCharMenu, "DispCharMenu", DispCharMenu},
    {kTaskCharMenuWait, "WaitCharMenu", WaitCharMenu},
    {kTaskShowCgAlbum, "DispCgAlbum", DispCgAlbum},
    {kTaskCgAlbumWait, "WaitCgAlbum", WaitCgAlbum},
    {kTaskShowBgmAlbum, "DispBgmAlbum", DispBgmAlbum},
    {kTaskBgmAlbumWait, "WaitBgmAlbum", WaitBgmAlbum},
    {kTaskMapWait, "WaitMap", WaitMap},
    {kTaskFullViewWait, "WaitKeyPush3", WaitKeyPush3},
};

}  // namespace

const TaskEntry* FindTask(int32_t task) {
  for (const TaskEntry& e : kTaskTable)
    if (e.task == task) return &e;
  return nullptr;
}

void KeySkip(Game& g) {
  GameState& s = g.st;
  if (!s.Save.SkipArmed || !s.AnyKey) return;
  int32_t pos = 0;
  for (int32_t i = 0; i < kBankCommands; ++i) {
    const ScriptCommand& c = s.ScriptBanks[i];
    if (c.code == kCmdLabel && c.p1 == s.Save.SkipLabel) {
      pos = i;
      break;
    }
  }
  s.Save.ScriptPos = pos;
  s.TaskNo = kTaskScript;
  s.Save.SkipArmed = 0;
}

void MainTick(Game& g) {
  GameState& s = g.st;
  g.host.SetTimer(Timer::MainTick, false);
  if (g.flagViewerShown) {
    g.host.SetDebugLabel(11, std::to_string(BgmPositionTenths(g)));
    g.host.SetDebugLabel(12, std::to_string(s.MsgWaitTicks));
  }
  if (--s.ReturnGuard < 0) s.ReturnGuard = 0;
  g.host.ProcessMessages();
  CheckKeyPush(g);
  g.host.CursorPos(s.MouseX, s.MouseY);
  if (g.flagViewerShown) g.host.SetDebugLabel(10, "TN:" + std::to_string(s.TaskNo));
  if (const TaskEntry* task = FindTask(s.TaskNo); task && task->run) {
    // A failing step is reported and the game goes on; it never leaves the
    // tick switched off.
    try {
      task->run(g);
    } catch (const std::exception& e) {
      Report(g, std::string(task->name) + ": " + e.what());
    }
  }
  if (s.BgmFading) BgmFadeOut(g);
  KeySkip(g);
  g.host.SetTimer(Timer::MainTick, true);
}

}  // namespace polmea
