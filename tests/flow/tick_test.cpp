// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "flow/input.h"
#include "flow/tick.h"
#include "script/script_archive.h"
#include "support/fixture.h"

namespace polmea {
namespace {

using test::Cmd;
using test::GameFixture;

// FindTask is an exact lookup that gives null for an unknown number. -1 is a real task while -2 is
// not, and 3012, 9020 and 10004 lie one past listed numbers, so a range test in its place would
// fail here.
TEST(TaskTable, KnowsEveryTaskNumberOfTheGame) {
  const int tasks[] = {-1,   0,    999,  1510, 1512, 1910, 2511, 2512, 2513, 3010, 3011, 3110, 3111,
                       9010, 9011, 9012, 9013, 9014, 9015, 9016, 9017, 9018, 9019, 9110, 10003};
  for (int t : tasks) EXPECT_NE(FindTask(t), nullptr) << t;
  for (int t : {1, -2, 3012, 9020, 10004}) EXPECT_EQ(FindTask(t), nullptr) << t;
  EXPECT_STREQ(FindTask(3011)->name, "WaitMessage");
}

TEST(Tick, RunsItsStepsInOrder) {
  GameFixture f;
  f.game->flagViewerShown = true;
  GameState& s = f.st();
  s.TaskNo = 2512;  // WaitKeyPush: ends on the click delivered in step 4
  s.ReturnGuard = 3;
  f.host.mouseX = 123;
  f.host.mouseY = 45;
  int guardSeen = -1;
  bool tickOffInside = false;
  // The hook runs in the middle of MainTick, while messages are processed, so it can sample state
  // that is gone once the tick returns. The click must come from here for the key reading later in
  // the same tick to find it.
  f.host.onProcess = [&] {
    guardSeen = s.ReturnGuard;
    tickOffInside = !f.host.TimerOn(Timer::MainTick);
    DispImageMouseDown(*f.game, MouseButton::Left);
  };
  MainTick(*f.game);
  EXPECT_EQ(guardSeen, 2) << "ReturnGuard counts down before messages are processed";
  EXPECT_TRUE(tickOffInside) << "the tick is off while it runs";
  EXPECT_TRUE(f.host.TimerOn(Timer::MainTick)) << "and on again after";
  EXPECT_EQ(s.AnyKey, 1) << "the keys are read after the click landed";
  EXPECT_EQ(s.TaskNo, 0) << "the task saw the click in the same tick";
  EXPECT_EQ(s.MouseX, 123);
  EXPECT_EQ(s.MouseY, 45);
  EXPECT_EQ(f.host.debugLabels[10], "TN:2512") << "Label10 shows the task before dispatch";
}

TEST(Tick, ReturnGuardNeverGoesBelowZero) {
  GameFixture f;
  f.st().TaskNo = 5;  // no such task: the game idles
  for (int i = 0; i < 3; ++i) MainTick(*f.game);
  EXPECT_EQ(f.st().ReturnGuard, 0);
}

struct SkipCase {
  const char* name;
  int32_t label;        // SkipLabel
  // This is the index of the label command itself, not of the one after it: label 7 is the fifth
  // command of bank 1, so 4. A label that bank 1 lacks gives 0.
  int32_t wantPos;      // ScriptPos after the skip
};

class KeySkipTest : public ::testing::TestWithParam<SkipCase> {};

TEST_P(KeySkipTest, AKeyJumpsToTheLabelInBankOneFromAnyTask) {
  const SkipCase c = GetParam();
  // Label 7 at position 4 of bank 1; label 9 only in bank 2.
  GameFixture f({{1, {Cmd(0), Cmd(0), Cmd(281, 3), Cmd(0), Cmd(281, 7)}}, {2, {Cmd(281, 9)}}});
  // Label 9 has to be loaded for its case to prove anything; otherwise it would be the same as a
  // label that exists nowhere.
  ReadScript(*f.game, 2, 2);
  GameState& s = f.st();
  s.TaskNo = 3011;  // in the middle of a message wait
  // Position 50 differs from each expected result, so a skip that leaves the position alone cannot
  // pass.
  s.Save.ScriptPos = 50;
  s.Save.SkipArmed = 1;
  s.Save.SkipLabel = c.label;
  f.host.keys[static_cast<int>(Key::Space)] = true;
  KeySkipTest::RecordProperty("case", c.name);
  // CheckKeyPush has to run first: it turns the held Space into the AnyKey that KeySkip acts on.
  CheckKeyPush(*f.game);
  KeySkip(*f.game);
  EXPECT_EQ(s.Save.ScriptPos, c.wantPos) << c.name;
  EXPECT_EQ(s.TaskNo, 0);
  EXPECT_EQ(s.Save.SkipArmed, 0);
}

INSTANTIATE_TEST_SUITE_P(Labels, KeySkipTest,
                         ::testing::Values(SkipCase{"label in bank 1", 7, 4}, SkipCase{"first match wins", 3, 2},
                                           SkipCase{"label only in bank 2", 9, 0}, SkipCase{"no such label", 11, 0}));

// Each half withholds one of the two conditions: first armed without a key, then a key without
// arming. AnyKey is set directly, so no key reading is involved. A wrong jump would show as
// position 0, where label 7 stands.
TEST(KeySkip, DoesNothingWithoutAKeyOrWhenDisarmed) {
  GameFixture f({{1, {Cmd(281, 7)}}});
  GameState& s = f.st();
  s.TaskNo = 3011;
  s.Save.ScriptPos = 50;
  s.Save.SkipLabel = 7;
  s.Save.SkipArmed = 1;
  s.AnyKey = 0;
  KeySkip(*f.game);
  EXPECT_EQ(s.TaskNo, 3011);
  s.Save.SkipArmed = 0;
  s.AnyKey = 1;
  KeySkip(*f.game);
  EXPECT_EQ(s.Save.ScriptPos, 50);
}

}  // namespace
}  // namespace polmea
