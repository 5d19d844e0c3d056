/*
 * Runs one tick of the game: it takes input, looks TaskNo up in a table of step functions and runs
 * the step found. Steps and KeySkip share one GameState, so a step that sets TaskNo chooses what
 * the next tick runs. KeySkip comes after the step and can overrule that choice by sending the
 * game back to the interpreter at a label.
 */
#include "core/tick.h"

#include <exception>
#include <string>

#include "core/game.h"
#include "core/input.h"
#include "core/startup.h"
#include "graphics/effects.h"
#include "script/interpreter.h"
#include "sound/sound.h"
#include "text/message_display.h"

namespace polmea {

namespace {

// Every task number the dispatcher knows. Tasks of parts of the game that
// are not built yet run nothing.
constexpr TaskEntry kTaskTable[] = {
    {-1, "InitGame", InitGame},
    {0, "TaskScript", TaskScript},
    {999, "RestoreGame", nullptr},
    {1510, "DispEffect_01", DispEffect_01},
    {1512, "DispEffect_02", DispEffect_02},
    {1910, "QuakeEffect", QuakeEffect},
    {2511, "Delay2", Delay2},
    {2512, "WaitKeyPush", WaitKeyPush},
    {2513, "Delay3", Delay3},
    {3010, "DispMessage", DispMessage},
    {3011, "WaitMessage", WaitMessage},
    {3110, "DispSelect", nullptr},
    {3111, "WaitSelect", nullptr},
    {9010, "DispTitleMenu", nullptr},
    {9011, "WaitTitleMenu", nullptr},
    {9012, "DispAlbumMenu", nullptr},
    {9013, "WaitAlbumMenu", nullptr},
    {9014, "DispCharMenu", nullptr},
    {9015, "WaitCharMenu", nullptr},
    {9016, "DispCgAlbum", nullptr},
    {9017, "WaitCgAlbum", nullptr},
    {9018, "DispBgmAlbum", nullptr},
    {9019, "WaitBgmAlbum", nullptr},
    {9110, "WaitMap", nullptr},
    {10003, "WaitKeyPush3", WaitKeyPush3},
};

}  // namespace

// Gives nullptr for an unlisted number, but a listed task can have a null step too, so a caller
// must check both.
const TaskEntry* FindTask(int32_t task) {
  for (const TaskEntry& e : kTaskTable)
    if (e.task == task) return &e;
  return nullptr;
}

void KeySkip(Game& g) {
  GameState& s = g.st;
  if (!s.Save.SkipArmed || !s.AnyKey) return;
  // Stays 0 when no label matches, so the script then starts from its beginning; of equal labels
  // the first counts.
  int32_t pos = 0;
  for (int32_t i = 0; i < kBankCommands; ++i) {
    const ScriptCommand& c = s.ScriptBanks[i];
    if (c.code == 281 && c.p1 == s.Save.SkipLabel) {
      pos = i;
      break;
    }
  }
  s.Save.ScriptPos = pos;
  s.TaskNo = 0;
  s.Save.SkipArmed = 0;
}

void DXTimer1Timer(Game& g) {
  GameState& s = g.st;
  // Off until the end of the tick, so that ProcessMessages below cannot start a second tick inside
  // this one.
  g.host.SetTimer(Timer::DXTimer1, false);
  g.host.SetDebugLabel(11, std::to_string(BgmPositionTenths(g)));
  g.host.SetDebugLabel(12, std::to_string(s.MsgWaitTicks));
  if (--s.ReturnGuard < 0) s.ReturnGuard = 0;
  g.host.ProcessMessages();
  CheckKeyPush(g);
  g.host.CursorPos(s.MouseX, s.MouseY);
  g.host.SetDebugLabel(10, "TN:" + std::to_string(s.TaskNo));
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
  g.host.SetTimer(Timer::DXTimer1, true);
}

}  // namespace polmea
