// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "flow/input.h"
#include "support/fixture.h"

namespace polmea {
namespace {

using test::GameFixture;

// Tests how keys and clicks reach the game state and how the waiting tasks and the pause of Delay
// come to an end. The tests call the functions directly, without running whole ticks, so they set
// by hand what a tick would have left behind, such as KeySpace or Clicked. A wait ends by changing
// TaskNo, to 0 or to the task kept in ResumeTaskNo. Time comes from the fake host's clock, which
// the tests set to either side of an end to pin down the exact millisecond.
struct KeyCase {
  const char* name;
  bool ctrl, space, ret;
  uint8_t ctrlSkipOn;
  int32_t returnGuard;
  uint8_t clicked;
  // Expected
  uint8_t keyCtrl, keySpace, keyReturn, anyKey, skipModeAfter;
};

// Each row runs as a test of its own on a fresh game, so no key or guard leaks into the next.
class CheckKeyPushTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(CheckKeyPushTest, ReadsTheKeysHeldThisTick) {
  const KeyCase c = GetParam();
  GameFixture f;
  GameState& s = f.st();
  f.host.keys[static_cast<int>(Key::Ctrl)] = c.ctrl;
  f.host.keys[static_cast<int>(Key::Space)] = c.space;
  f.host.keys[static_cast<int>(Key::Return)] = c.ret;
  s.Save.CtrlSkipOn = c.ctrlSkipOn;
  s.ReturnGuard = c.returnGuard;
  s.Clicked = c.clicked;
  // Set to 1 to show what ends skip mode: a key that counts does, while a pending click raises
  // AnyKey and leaves skip mode on.
  s.SkipMode = 1;
  s.KeyCtrl = s.KeySpace = s.KeyReturn = s.AnyKey = 1;  // last tick's values are dropped
  CheckKeyPush(*f.game);
  EXPECT_EQ(s.KeyCtrl, c.keyCtrl) << c.name;
  EXPECT_EQ(s.KeySpace, c.keySpace) << c.name;
  EXPECT_EQ(s.KeyReturn, c.keyReturn) << c.name;
  EXPECT_EQ(s.AnyKey, c.anyKey) << c.name;
  EXPECT_EQ(s.SkipMode, c.skipModeAfter) << c.name;
}

// The numbers are CtrlSkipOn, ReturnGuard and Clicked, then the expected KeyCtrl, KeySpace,
// KeyReturn, AnyKey and SkipMode. In the guard row Return is held with ReturnGuard at 10, so
// KeyReturn and AnyKey come out as 0 and skip mode stays 1.
INSTANTIATE_TEST_SUITE_P(
    Keys, CheckKeyPushTest,
    ::testing::Values(
        KeyCase{"nothing held", false, false, false, 1, 0, 0, 0, 0, 0, 0, 1},
        KeyCase{"ctrl without CtrlSkipOn", true, false, false, 0, 0, 0, 0, 0, 0, 0, 1},
        KeyCase{"ctrl with CtrlSkipOn", true, false, false, 1, 0, 0, 1, 0, 0, 1, 0},
        KeyCase{"space", false, true, false, 0, 0, 0, 0, 1, 0, 1, 0},
        KeyCase{"return", false, false, true, 0, 0, 0, 0, 0, 1, 1, 0},
        KeyCase{"return under the guard", false, false, true, 0, 10, 0, 0, 0, 0, 0, 1},
        KeyCase{"a pending click", false, false, false, 0, 0, 1, 0, 0, 0, 1, 1}));

TEST(MouseDown, LeftClicksAreKeptOnlyInWaitingTasks) {
  const int keeps[] = {2511, 2512, 2513, 3010, 3011, 3111, 9011, 9013, 9015, 9017, 9019, 9110, 10003};
  // Several of these lie right beside or between tasks that keep a click, such as 3110 before 3111
  // or 9012 between 9011 and 9013, so a plain range of task numbers would not do.
  const int drops[] = {-1, 0, 999, 1510, 1512, 1910, 3110, 9010, 9012, 9014, 9016, 9018};
  GameFixture f;
  GameState& s = f.st();
  for (int t : keeps) {
    s.TaskNo = t;
    s.SkipMode = 1;
    DispImageMouseDown(*f.game, MouseButton::Left);
    EXPECT_EQ(s.Clicked, 1) << t;
    EXPECT_EQ(s.SkipMode, 0) << t;
  }
  for (int t : drops) {
    s.TaskNo = t;
    // Set beforehand to show that a dropped click also clears one that was still pending.
    s.Clicked = 1;
    s.SkipMode = 1;
    DispImageMouseDown(*f.game, MouseButton::Left);
    EXPECT_EQ(s.Clicked, 0) << t;
    EXPECT_EQ(s.SkipMode, 0) << "a click ends skip mode even when it is dropped, task " << t;
  }
}

TEST(MouseDown, ARightClickClearsAPendingClickAndKeepsSkipMode) {
  GameFixture f;
  GameState& s = f.st();
  s.TaskNo = 3011;
  s.Clicked = 1;
  s.SkipMode = 1;
  // Task 3011 keeps left clicks, so it is the button that clears the click here, not the task.
  DispImageMouseDown(*f.game, MouseButton::Right);
  EXPECT_EQ(s.Clicked, 0);
  EXPECT_EQ(s.SkipMode, 1);
}

TEST(Timer100, CountsAndAddsWaitTicksOnlyOnAVisibleNewestMessage) {
  GameFixture f;
  GameState& s = f.st();
  struct Case {
    int task;
    uint8_t showingLog, visible;
    int addsWait;
  } cases[] = {{3011, 0, 1, 1}, {3011, 1, 1, 0}, {3011, 0, 0, 0}, {3010, 0, 1, 0}};
  // Only the first row adds a wait tick. Each other row changes one thing: an older message on
  // screen, a hidden window, or a message still typing.
  for (const Case& c : cases) {
    s.TaskNo = c.task;
    s.ShowingLog = c.showingLog;
    s.TextWindowVisible = c.visible;
    int32_t tick = s.Tick100, wait = s.MsgWaitTicks;
    TenthsTick(*f.game);
    EXPECT_EQ(s.Tick100, tick + 1);
    EXPECT_EQ(s.MsgWaitTicks, wait + c.addsWait) << c.task;
  }
}

TEST(Waits, KeyWaitsEndOnAnyKeyOrClick) {
  GameFixture f;
  GameState& s = f.st();
  s.TaskNo = 2512;
  WaitKeyPush(*f.game);
  EXPECT_EQ(s.TaskNo, 2512);
  s.KeySpace = 1;
  WaitKeyPush(*f.game);
  EXPECT_EQ(s.TaskNo, 0);

  s.TaskNo = 10003;
  // The full view goes back to the task kept here, 9017, where the key wait above ends in 0.
  s.ResumeTaskNo = 9017;
  s.KeySpace = 0;
  WaitFullView(*f.game);
  EXPECT_EQ(s.TaskNo, 10003);
  s.Clicked = 1;
  WaitFullView(*f.game);
  EXPECT_EQ(s.TaskNo, 9017);
}

TEST(Waits, TimedWaitEndsAfterItsTimeOrOnAKey) {
  GameFixture f;
  GameState& s = f.st();
  struct Case {
    uint32_t start, now;
    int32_t ms;
    bool key;
    bool ends;
  } cases[] = {
      {1000, 1500, 500, false, false},   // not greater than the end yet
      {1000, 1501, 500, false, true},
      {1000, 1000, 0, false, false},     // P1 = 0 ends once the clock moves on
      {1000, 1001, 0, false, true},
      {1000, 1000, 500, true, true},     // a key cuts it short
      {1000, 1000, -2000, false, true},  // a sum below 0 counts as passed
  };
  for (const Case& c : cases) {
    s.TaskNo = 2511;
    // The end is WaitStart plus CmdP1, and the clock must be greater: 1000 + 500 still waits at
    // 1500 and ends at 1501. In the last row the sum is -1000, which read as unsigned would lie
    // far ahead and keep the wait going.
    s.WaitStart = static_cast<int32_t>(c.start);
    s.CmdP1 = c.ms;
    s.KeyReturn = c.key;
    f.host.clock = c.now;
    WaitTimeOrPress(*f.game);
    EXPECT_EQ(s.TaskNo, c.ends ? 0 : 2511) << c.start << " " << c.now << " " << c.ms;
  }
}

TEST(Waits, MusicWaitWithoutMusicCountsTenthsFromWaitStartAndIgnoresKeys) {
  GameFixture f;
  GameState& s = f.st();
  s.TaskNo = 2513;
  s.WaitStart = 2000;
  // Counted in tenths of a second, unlike the milliseconds of task 2511: 2000 + 15 * 100 = 3500,
  // which the clock has to pass.
  s.CmdP1 = 15;  // 1.5 s
  s.Clicked = s.KeyReturn = 1;
  f.host.clock = 3500;
  WaitMusicPosition(*f.game);
  EXPECT_EQ(s.TaskNo, 2513);
  f.host.clock = 3501;
  WaitMusicPosition(*f.game);
  EXPECT_EQ(s.TaskNo, 0);
}

TEST(Delay, ProcessesMessagesUntilTheClockHasPassedTheEnd) {
  GameFixture f;
  f.host.clock = 100;
  f.host.processCalls = 0;
  Delay(*f.game, 0);
  EXPECT_EQ(f.host.processCalls, 1) << "a pause of 0 still processes messages once";
  f.host.clock = 100;
  f.host.processCalls = 0;
  Delay(*f.game, 10);
  // The end is 100 + 10 = 110 and must be passed, so the clock stops at 111 after 11 steps of 1
  // ms.
  EXPECT_EQ(f.host.clock, 111u);
  EXPECT_EQ(f.host.processCalls, 11);
}

TEST(Delay, WaitsForTheFirstMillisecondPastTheEndInOneGo) {
  // A host that sleeps as long as it is allowed unless an event wakes it
  // first: the pause wakes at the event and at its end, no more often.
  GameFixture f;
  struct Case {
    uint32_t start, ms;
    uint32_t event;  // 0: none
    std::vector<int> waits;
    uint32_t end;
  };
  // In the second case the end is 101 + 10 = 111, so the first wait asks for the 11 ms to 112. The
  // event wakes it at 104, and the next wait asks for the 8 that remain. In the last case
  // 0xFFFFFFFE + 3 wraps to 1, which is below the clock.
  for (const Case& c : {Case{100, 10, 0, {11}, 111}, Case{101, 10, 104, {11, 8}, 112}, Case{100, 0, 0, {1}, 101},
                        // An end that wraps round is already passed, as the
                        // unsigned comparison has it: one pass, no wait.
                        Case{0xFFFFFFFEu, 3, 0, {0}, 0xFFFFFFFEu}}) {
    SCOPED_TRACE(c.start);
    f.host.clock = c.start;
    f.host.waitsAsked.clear();
    // Turns off the fake host's own stepping, so that the clock moves only in onProcess.
    f.host.processStepMs = 0;
    f.host.onProcess = [&] {
      const uint32_t wake = f.host.clock + static_cast<uint32_t>(f.host.waitsAsked.back());
      // An event counts only while it lies ahead: at 104 it is no longer later than the clock, so
      // the second pass sleeps through to 112.
      const bool eventFirst = c.event != 0 && f.host.clock < c.event && wake > c.event;
      f.host.clock = eventFirst ? c.event : wake;
    };
    Delay(*f.game, c.ms);
    EXPECT_EQ(f.host.waitsAsked, c.waits);
    EXPECT_EQ(f.host.clock, c.end);
  }
}

}  // namespace
}  // namespace polmea
