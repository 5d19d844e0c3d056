#include "flow/tick.h"

#include <algorithm>
#include <array>
#include <exception>
#include <string>

#include "core/game.h"
#include "flow/command_set.h"
#include "flow/input.h"
#include "flow/startup.h"
#include "graphics/effects.h"
#include "map/town_map.h"
#include "menus/bgm_album.h"
#include "menus/cg_album.h"
#include "menus/extras_menu.h"
#include "menus/title_menu.h"
#include "save/restore.h"
#include "script/interpreter.h"
#include "sound/sound.h"
#include "text/choice.h"
#include "text/message_display.h"

namespace polmea {

namespace {

// The screens' rows in one table ordered by number. A number twice, a row
// without a step, a row under a number kSteppedTasks does not list, or a
// listed number without a row does not compile.
template <size_t... N>
consteval auto GatherTasks(const TaskRow (&... groups)[N]) {
  std::array<TaskRow, (N + ...)> rows{};
  auto at = rows.begin();
  ((at = std::copy(std::begin(groups), std::end(groups), at)), ...);
  std::sort(rows.begin(), rows.end(), [](const TaskRow& a, const TaskRow& b) { return a.task < b.task; });
  for (size_t i = 1; i < rows.size(); ++i)
    if (rows[i].task == rows[i - 1].task) throw "two rows for one task number";
  for (const TaskRow& r : rows) {
    if (!r.run) throw "a task row without a step";
    if (std::find(std::begin(kSteppedTasks), std::end(kSteppedTasks), r.task) == std::end(kSteppedTasks))
      throw "a task row under a number kSteppedTasks does not list";
  }
  if (rows.size() != std::size(kSteppedTasks)) throw "a task number of kSteppedTasks without a row";
  return rows;
}

constexpr auto kTaskTable = GatherTasks(kStartTasks, kScriptTasks, kRestoreTasks, kEffectTasks, kWaitTasks,
                                        kMessageTasks, kChoiceTasks, kMapTasks, kTitleTasks, kExtrasTasks,
                                        kCgAlbumTasks, kBgmAlbumTasks);

constexpr TaskRow kNoTask{};

}  // namespace

const TaskRow* FindTask(int32_t task) {
  const auto it = std::lower_bound(kTaskTable.begin(), kTaskTable.end(), task,
                                   [](const TaskRow& r, int32_t t) { return r.task < t; });
  return it != kTaskTable.end() && it->task == task ? &*it : nullptr;
}

const TaskRow& CurrentTask(const GameState& s) {
  const TaskRow* row = FindTask(s.TaskNo);
  return row ? *row : kNoTask;
}

void KeySkip(Game& g) {
  GameState& s = g.st;
  if (!s.Save.SkipArmed || !s.AnyKey) return;
  s.Save.ScriptPos = std::max(FindLabel(s, s.Save.SkipLabel, kBankCommands), 0);
  s.TaskNo = kTaskScript;
  s.Save.SkipArmed = 0;
}

void MainTick(Game& g) {
  GameState& s = g.st;
  // The history window holds the game where it was: no key is read and no
  // step runs until it closes.
  if (g.historyOpen) {
    g.host.ProcessMessages();
    return;
  }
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
  if (const TaskRow* task = FindTask(s.TaskNo)) {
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
