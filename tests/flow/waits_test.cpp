// SPDX-License-Identifier: GPL-3.0-or-later
// Every wait that content can make long leaves the player a way out. Between
// ticks the window answers its menu and its close; a pause inside one tick
// (a script's wait of weeks, an effect's step delay) ends as soon as the
// close is confirmed; and a damaged picture or message met in a loop is said
// once, not in a box for every pass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/tasks.h"
#include "flow/input.h"
#include "flow/popup_menu.h"
#include "flow/startup.h"
#include "flow/tick.h"
#include "support/fixture.h"

namespace polmea::test {
namespace {

constexpr int32_t kForever = 2147483647;

struct Waiting : GameFixture {
  using GameFixture::GameFixture;
  void Tick() { MainTick(*game); }
  // The player chose the menu's quit (or the window's close) and confirmed,
  // as the desktop host handles it inside a message processing.
  void CloseFromTheWindow() {
    host.confirmAnswer = true;
    if (ConfirmClose(*game)) CloseGame(*game);
  }
  // Between ticks: the game menu opens and its quit asks the window to close.
  bool QuitFromTheMenu() {
    GameMenuOpening(*game);
    host.closeRequested = false;
    EXPECT_TRUE(MenuItemClick(*game, MenuItem::Quit));
    return host.closeRequested;
  }
  // The close comes once the clock has passed `ms` inside a tick.
  void CloseAfter(uint32_t ms) {
    host.onProcess = [this, ms] {
      if (host.clock > ms && !game->closed) CloseFromTheWindow();
    };
  }
};

// A pause inside the tick: `wait 2147483647 0`, and effects whose steps wait
// 32767 ms each (a dissolve, a cross-fade of 32767 steps).
TEST(LongWaits, APauseInsideATickEndsWhenTheCloseIsConfirmed) {
  const struct {
    const char* what;
    std::vector<ScriptCommand> script;
  } cases[] = {
      {"wait", {Cmd(251, kForever, 0), Cmd(201, 0)}},
      {"dissolve", {Cmd(151, 1, 32767), Cmd(201, 0)}},
      {"cross-fade", {Cmd(151, 2, 32767, 32767), Cmd(201, 0)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Waiting w({{1, c.script}});
    w.Tick();  // start-up hands over to the script
    w.CloseAfter(w.host.clock + 200);
    for (int tick = 0; tick < 3 && !w.game->closed; ++tick) w.Tick();
    EXPECT_TRUE(w.game->closed);
    EXPECT_LT(w.host.clock, 2000u) << "the pause ended at the close";
  }
}

// Waits that are tasks give the tick back: a timed wait of 27 hours (a click
// ends it), and a music wait on a track that cannot play (only the clock
// ends it); meanwhile the menu answers.
TEST(LongWaits, LongWaitTasksLeaveTheMenuAnswering) {
  {
    Waiting w({{1, {Cmd(251, 100000000, 1), Cmd(501, 1, 7, 0, 0, 0, 0, 1), Cmd(251, 0, 2), Cmd(201, 2)}}});
    for (int tick = 0; tick < 50; ++tick) w.Tick();
    EXPECT_EQ(w.st().TaskNo, kTaskTimedWait);
    EXPECT_TRUE(w.QuitFromTheMenu());
    w.host.onProcess = [&] { DispImageMouseDown(*w.game, MouseButton::Left); };
    w.Tick();
    w.host.onProcess = nullptr;
    w.Tick();
    EXPECT_EQ(w.st().Flg(1), 7) << "the click ended the wait";
  }
  {
    Waiting w({{1, {Cmd(401, 1, 1, 1), Cmd(251, kForever, 3), Cmd(201, 1)}}});
    WriteBytes(w.dir / "Sound" / "M01.wav", {'n', 'o', 't', ' ', 'a', 'u', 'd', 'i', 'o'});
    for (int tick = 0; tick < 50; ++tick) w.Tick();
    EXPECT_EQ(w.st().TaskNo, kTaskMusicWait);
    EXPECT_TRUE(w.QuitFromTheMenu());
    EXPECT_EQ(w.host.messageBoxes.size(), 1u);
  }
}

// A script that shows a damaged picture (or a message the files do not hold,
// or meets a fault of its own) again and again, with or without a pause
// between: one box each, and the ticks go on, each given back.
TEST(LongWaits, ADamagedPictureMessageOrScriptInALoopIsSaidOnce) {
  const std::vector<uint8_t> notAPicture = {'B', 'M', 1, 2, 3};
  const struct {
    const char* what;
    std::vector<ScriptCommand> script;
    const char* box;
    int ticks;
  } cases[] = {
      // The fixture's clock stands still, so a runaway slice runs its whole
      // count of commands: two ticks are enough.
      {"runaway picture loop", {Cmd(101, 5), Cmd(201, 0)}, "Picture 5 cannot be shown: ", 2},
      {"animation loop", {Cmd(101, 5), Cmd(151, 0), Cmd(251, 50, 1), Cmd(201, 0)}, "Picture 5 cannot be shown: ", 40},
      {"message loop", {Cmd(301, 7), Cmd(251, 50, 1), Cmd(201, 0)}, "Message 7 cannot be shown: ", 40},
      {"return loop", {Cmd(291), Cmd(251, 50, 1), Cmd(201, 0)}, "不正リターン", 40},
      {"call loop", {Cmd(211, 0)}, "コールネストオーバー", 2},
      {"flag loop", {Cmd(502, 600, 1, 0, 0, 0, 0, 1), Cmd(201, 0)}, "flag index 600 out of range at script position 0", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Waiting w({{1, c.script}}, {{5, {2, notAPicture}}});
    for (int tick = 0; tick < c.ticks; ++tick) w.Tick();
    ASSERT_EQ(w.host.messageBoxes.size(), 1u);
    EXPECT_EQ(w.host.messageBoxes[0].rfind(c.box, 0), 0u) << w.host.messageBoxes[0];
    EXPECT_TRUE(w.QuitFromTheMenu());
  }
}

}  // namespace
}  // namespace polmea::test
