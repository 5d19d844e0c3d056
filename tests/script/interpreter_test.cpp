// SPDX-License-Identifier: GPL-3.0-or-later
// The interpreter core: fetch and decode, indirection, control flow across
// the banks, flag arithmetic, the random generator, the key skip, and the
// guards against scripts that point outside the banks or the flags.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "flow/tick.h"
#include "flow/command_set.h"
#include "script/interpreter.h"
#include "support/fixture.h"

namespace polmea::test {
namespace {

// Indirection bits: parameter n read through Flg, through SystemFlg.
constexpr uint16_t F(int n) { return static_cast<uint16_t>(1u << (2 * (n - 1))); }
constexpr uint16_t S(int n) { return static_cast<uint16_t>(2u << (2 * (n - 1))); }

ScriptCommand Set(int32_t flag, int16_t value) { return Cmd(501, flag, value, 0, 0, 0, 0, F(1)); }
ScriptCommand Add(int32_t flag, int16_t value) { return Cmd(502, flag, value, 0, 0, 0, 0, F(1)); }
ScriptCommand WaitKey() { return Cmd(251, 0, 2); }  // yields into task 2512

// A started game whose bank 1 holds `bank1`, about to run position 0.
struct ScriptRun : GameFixture {
  explicit ScriptRun(std::vector<ScriptCommand> bank1, std::map<int, std::vector<ScriptCommand>> others = {})
      : GameFixture(Scripts(std::move(bank1), std::move(others))) {
    st().TaskNo = 0;
    st().Save.ScriptPos = -1;
  }
  static std::map<int, std::vector<ScriptCommand>> Scripts(std::vector<ScriptCommand> bank1,
                                                            std::map<int, std::vector<ScriptCommand>> others) {
    others[1] = std::move(bank1);
    return others;
  }
  // Runs task 0 once, as the tick would; then the script may go on.
  void Run() {
    TaskScript(*game);
    if (st().TaskNo == 2512) st().TaskNo = 0;
  }
  int16_t Flg(int i) { return st().Flg(i); }
};

TEST(ScriptCompare, JumpsAndCallsOnSignedComparisons) {
  struct Case {
    int16_t code;
    int32_t p1;
    int16_t p2;
    bool taken;
  };
  const Case cases[] = {
      {202, 5, 5, true},        {202, 3, 5, false},     {203, 3, 5, true},      {203, 5, 5, false},
      {204, 3, 5, true},        {204, 5, 3, false},     {204, 5, 5, false},     {205, 5, 5, true},
      {205, 6, 5, false},       {206, 3, 5, false},     {206, 5, 3, true},      {206, 5, 5, false},
      {207, 5, 5, true},        {207, 4, 5, false},     {204, -1, 0, true},     {206, 0, -32768, true},
      // P1 keeps all 32 bits: 70000 is not the 16-bit 4464, and 2^31-1 is no -1.
      {202, 70000, 4464, false}, {206, 2147483647, -1, true},
      {212, 5, 5, true},        {213, 5, 5, false},     {214, 3, 5, true},      {215, 6, 5, false},
      {216, -1, -2, true},      {217, -3, -2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + " " + std::to_string(c.p1) + " " + std::to_string(c.p2));
    ScriptRun r({Cmd(c.code, c.p1, c.p2, 3), Set(1, 1), WaitKey(), Set(1, 2), WaitKey()});
    r.Run();
    EXPECT_EQ(r.Flg(1), c.taken ? 2 : 1);
    const bool call = c.code >= 212;
    EXPECT_EQ(r.st().Save.ReturnDepth, call && c.taken ? 1 : 0);
    if (call && c.taken) {
      EXPECT_EQ(r.st().Save.ReturnStack[0], 0);
    }
  }
}

TEST(ScriptIndirection, ParametersReadThroughFlgSystemFlgAndBoth) {
  // 191 yields, so the parameters stay as decoded.
  ScriptRun r({Cmd(191, 2, 3, 4, 5, 6, 600, F(1) | S(2) | F(3) | S(3) | F(4) | S(5) | F(6))});
  GameState& s = r.st();
  s.Flg(2) = -5;  // widened with its sign into the 32-bit P1
  s.SystemFlg(3) = 333;
  s.Flg(4) = 9;
  s.SystemFlg(9) = -99;  // P3 = SystemFlg[Flg[4]]
  s.Flg(5) = 55;
  s.SystemFlg(6) = 66;
  s.Flg(6) = 1;
  r.game->flagViewerShown = true;
  r.Run();
  EXPECT_EQ(s.CmdP1, -5);
  EXPECT_EQ(s.CmdP2, 333);
  EXPECT_EQ(s.CmdP3, -99);
  EXPECT_EQ(s.CmdP4, 55);
  EXPECT_EQ(s.CmdP5, 66);
  EXPECT_EQ(s.CmdP6, 0);  // Flg[600] does not exist
  EXPECT_EQ(r.host.messageBoxes, std::vector<std::string>{"flag index 600 out of range at script position 0"});
  // The flag viewer shows the command after indirection.
  EXPECT_EQ(r.host.debugLabels[1], "ST:0");
  EXPECT_EQ(r.host.debugLabels[2], "CD:191");
  EXPECT_EQ(r.host.debugLabels[3], "P1:-5");
  EXPECT_EQ(r.host.debugLabels[5], "P3:-99");
  EXPECT_EQ(r.host.debugLabels[8], "P6:0");
}

TEST(ScriptIndirection, OutOfRangeIndexesThroughP1) {
  // A 32-bit literal in P1, and a flag value that is no flag index.
  struct Case {
    uint16_t bits;
    int32_t p1;
    int16_t flg1;
    int64_t badIndex;
  };
  const Case cases[] = {{F(1), 100000, 0, 100000}, {S(1), 100000, 0, 100000}, {F(1) | S(1), 1, -3, -3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.badIndex);
    ScriptRun r({Cmd(191, c.p1, 0, 0, 0, 0, 0, c.bits)});
    r.st().Flg(1) = c.flg1;
    r.Run();
    EXPECT_EQ(r.st().CmdP1, 0);
    EXPECT_EQ(r.host.messageBoxes, std::vector<std::string>{"flag index " + std::to_string(c.badIndex) +
                                                            " out of range at script position 0"});
    EXPECT_EQ(r.st().TaskNo, 1910);  // play goes on: the command still ran
  }
}

TEST(ScriptArithmetic, ResultsStoresAndWrapAround) {
  struct Case {
    const char* what;
    int16_t code;
    uint16_t bits;
    int32_t p1;
    int16_t p2;
    int16_t flgBefore, sysBefore;  // Flg and SystemFlg at P1 (10) before
    int16_t flgAfter, sysAfter;
  };
  const int16_t kF11 = 1000, kS11 = 2000;  // Flg[11], SystemFlg[11]: operand sources
  const Case cases[] = {
      {"set literal", 501, F(1), 10, 42, 7, 8, 42, 8},
      {"set into both", 501, static_cast<uint16_t>(F(1) | S(1)), 10, 42, 7, 8, 42, 42},
      {"set into SystemFlg", 501, S(1), 10, -42, 7, 8, 7, -42},
      {"set from Flg", 501, static_cast<uint16_t>(F(1) | F(2)), 10, 11, 0, 0, kF11, 0},
      {"set from SystemFlg", 501, static_cast<uint16_t>(F(1) | S(2)), 10, 11, 0, 0, kS11, 0},
      {"Flg wins on P2", 501, static_cast<uint16_t>(F(1) | F(2) | S(2)), 10, 11, 0, 0, kF11, 0},
      {"add without destination", 502, 0, 10, 5, 7, 8, 7, 8},
      {"add", 502, F(1), 10, 5, 7, 8, 12, 8},
      {"add wraps", 502, F(1), 10, 30000, 30000, 0, -5536, 0},
      {"SystemFlg wins on P1", 502, static_cast<uint16_t>(F(1) | S(1)), 10, 1, 7, 100, 101, 101},
      {"sub wraps", 503, F(1), 10, 1, -32768, 0, 32767, 0},
      {"sub from SystemFlg", 503, S(1), 10, 3, 0, 10, 0, 7},
      {"mul wraps", 504, F(1), 10, 300, 300, 0, 24464, 0},
      {"mul negative", 504, F(1), 10, -3, 7, 0, -21, 0},
      {"div truncates", 505, F(1), 10, 2, -7, 0, -3, 0},
      {"div by zero", 505, F(1), 10, 0, 7, 0, 0, 0},
      {"div wraps", 505, F(1), 10, -1, -32768, 0, -32768, 0},
      {"mod takes the sign of L", 506, F(1), 10, 2, -7, 0, -1, 0},
      {"mod positive", 506, F(1), 10, -3, 7, 0, 1, 0},
      {"mod by zero", 506, F(1), 10, 0, 7, 0, 0, 0},
      {"random of 0", 507, F(1), 10, 0, 7, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptRun r({Cmd(c.code, c.p1, c.p2, 0, 0, 0, 0, c.bits), WaitKey()});
    GameState& s = r.st();
    s.Flg(10) = c.flgBefore;
    s.SystemFlg(10) = c.sysBefore;
    s.Flg(11) = kF11;
    s.SystemFlg(11) = kS11;
    r.Run();
    EXPECT_EQ(s.Flg(10), c.flgAfter);
    EXPECT_EQ(s.SystemFlg(10), c.sysAfter);
    EXPECT_EQ(s.TaskNo, 0) << "all of 501 to 507 continue to the wait";
    EXPECT_TRUE(r.host.messageBoxes.empty());
  }
}

TEST(ScriptArithmetic, FlagIndexesOutsideTheArraysAreReported) {
  struct Case {
    ScriptCommand cmd;
    int64_t index;
  };
  const Case cases[] = {
      {Cmd(501, 0, 5, 0, 0, 0, 0, F(1)), 0},
      {Cmd(501, 513, 5, 0, 0, 0, 0, static_cast<uint16_t>(F(1) | S(1))), 513},
      {Cmd(502, -1, 5, 0, 0, 0, 0, F(1)), -1},
      {Cmd(501, 10, 999, 0, 0, 0, 0, static_cast<uint16_t>(F(1) | F(2))), 999},
      {Cmd(501, 10, -4, 0, 0, 0, 0, static_cast<uint16_t>(F(1) | S(2))), -4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    ScriptRun r({Set(1, 1), c.cmd, Set(2, 2), WaitKey()});
    r.Run();
    EXPECT_EQ(r.host.messageBoxes,
              std::vector<std::string>{"flag index " + std::to_string(c.index) + " out of range at script position 1"});
    // A bad source reads 0; a bad destination is written nowhere; play goes on.
    EXPECT_EQ(r.Flg(1), 1);
    EXPECT_EQ(r.Flg(2), 2);
    for (int i = 3; i <= kFlagCount; ++i) ASSERT_EQ(r.Flg(i), 0) << i;
    for (int i = 1; i <= kFlagCount; ++i) ASSERT_EQ(r.st().SystemFlg(i), 0) << i;
  }
}

TEST(ScriptRandom, FirstTwentyNumbersBelowOneHundredFromAFreshStart) {
  std::vector<ScriptCommand> script;
  for (int i = 1; i <= 20; ++i) script.push_back(Cmd(507, 100 + i, 100, 0, 0, 0, 0, F(1)));
  script.push_back(WaitKey());
  ScriptRun r(script);
  r.Run();
  uint32_t state = 0;
  for (int i = 1; i <= 20; ++i) {
    state = state * 134775813u + 1u;
    const auto expected = static_cast<int16_t>((uint64_t{state} * 100u) >> 32);
    EXPECT_EQ(r.Flg(100 + i), expected) << "number " << i;
    EXPECT_GE(r.Flg(100 + i), 0);
    EXPECT_LT(r.Flg(100 + i), 100);
  }
}

TEST(ScriptCalls, ThirtyNestedCallsAndTheThirtyFirst) {
  // sub counts its entries in Flg[1] and calls itself until the 31st entry;
  // the returns count in Flg[2] on their way out.
  ScriptRun r({
      Set(1, 0),                       // 0
      Cmd(211, 3),                     // 1: first call
      WaitKey(),                       // 2
      Add(1, 1),                       // 3: sub
      Cmd(207, 1, 31, 8, 0, 0, 0, F(1)),  // 4: the 31st entry stops calling
      Cmd(211, 3),                     // 5
      Add(2, 1),                       // 6
      Cmd(291),                        // 7
      WaitKey(),                       // 8
      Cmd(291),                        // 9
  });
  r.Run();
  EXPECT_EQ(r.st().Save.ScriptPos, 8);
  EXPECT_EQ(r.Flg(1), 31);
  EXPECT_EQ(r.st().Save.ReturnDepth, 30);
  EXPECT_EQ(r.host.messageBoxes, std::vector<std::string>{"コールネストオーバー"});
  EXPECT_EQ(r.st().Save.ReturnStack[0], 1);
  for (int i = 1; i < 30; ++i) EXPECT_EQ(r.st().Save.ReturnStack[i], 5) << i;
  r.Run();
  // The first return resumes after the thirtieth call; the last after the first.
  EXPECT_EQ(r.Flg(2), 29);
  EXPECT_EQ(r.st().Save.ReturnDepth, 0);
  EXPECT_EQ(r.st().Save.ScriptPos, 2);
}

TEST(ScriptCalls, ReturnWithAnEmptyStackIsReportedAndGoesOnNextTick) {
  ScriptRun r({Cmd(291), Set(1, 1), WaitKey()});
  r.game->flagViewerShown = true;
  r.Run();
  EXPECT_EQ(r.host.messageBoxes, std::vector<std::string>{"不正リターン"});
  EXPECT_EQ(r.st().TaskNo, 0);
  EXPECT_EQ(r.st().Save.ScriptPos, 0);
  EXPECT_EQ(r.Flg(1), 0);
  EXPECT_EQ(r.host.debugLabels[1], "ST:0");
  EXPECT_EQ(r.host.debugLabels[2], "CD:291");
  r.Run();
  EXPECT_EQ(r.Flg(1), 1);
}

TEST(ScriptCalls, IntoBank2AndBank3AndBack) {
  std::vector<ScriptCommand> bank2(5, Set(3, 1));  // positions 10000..10004 must not run
  bank2.push_back(Set(2, 1));                      // 10005, the sixth command
  bank2.push_back(Cmd(291));
  ScriptRun r({Cmd(601, 2), Cmd(602, 3), Cmd(221, 5), Set(1, 1), Cmd(222), Set(1, 2), WaitKey()},
              {{2, bank2}, {3, {Set(4, 1), Cmd(291)}}});
  r.Run();
  EXPECT_EQ(r.st().Save.Bank2Script, 2);
  EXPECT_EQ(r.st().Save.Bank3Script, 3);
  EXPECT_EQ(r.Flg(2), 1);
  EXPECT_EQ(r.Flg(3), 0);
  EXPECT_EQ(r.Flg(4), 1);
  EXPECT_EQ(r.Flg(1), 2);
  EXPECT_EQ(r.st().Save.ReturnDepth, 0);
  EXPECT_TRUE(r.host.messageBoxes.empty());
}

TEST(ScriptCalls, ClearCallsEmptiesTheStack) {
  ScriptRun r({Cmd(211, 1), Cmd(211, 2), Cmd(609), Cmd(291), WaitKey()});
  r.Run();
  EXPECT_EQ(r.st().Save.ReturnDepth, 0);
  EXPECT_EQ(r.st().Save.ReturnStack[0], 0);
  EXPECT_EQ(r.st().Save.ReturnStack[1], 0);
  EXPECT_EQ(r.host.messageBoxes, std::vector<std::string>{"不正リターン"});
}

TEST(ScriptFlow, RestartRunsPositionOneNext) {
  ScriptRun r({Add(1, 1), Add(2, 1), Cmd(-1)});
  r.Run();
  EXPECT_EQ(r.st().Save.ScriptPos, 0);
  EXPECT_EQ(r.st().TaskNo, 0);
  r.Run();
  EXPECT_EQ(r.Flg(1), 1);
  EXPECT_EQ(r.Flg(2), 2);
}

TEST(ScriptFlow, WhichCodesYieldAndWhichContinue) {
  // Each command is followed by Set(1, 1): it ran in the same call only if
  // the command continued.
  struct Case {
    ScriptCommand cmd;
    bool yields;
  };
  const Case cases[] = {
      {Cmd(-1), true}, {Cmd(101, 0, 1, 2, 3), false}, {Cmd(111, 1), false}, {Cmd(151, 3), true},
      {Cmd(191), true}, {Cmd(201, 1), false}, {Cmd(202, 0, 0, 1), false}, {Cmd(207, 0, 1, 1), false},
      {Cmd(211, 1), false}, {Cmd(217, 0, 0, 1), false}, {Cmd(221, -9999), false}, {Cmd(251, 0, -1), true},
      {Cmd(251, 0, 0), true}, {Cmd(251, 0, 7), true}, {Cmd(271, 4), false}, {Cmd(281, 1), false},
      {Cmd(301, 0), true}, {Cmd(311, 1), true}, {Cmd(401, 0), false}, {Cmd(405, 0), false},
      {Cmd(411, 1), false}, {Cmd(501, 20, 1, 0, 0, 0, 0, F(1)), false}, {Cmd(507, 20, 5), false},
      {Cmd(601, 1), false}, {Cmd(602, 1), false}, {Cmd(609), false}, {Cmd(619), false},
      {Cmd(901), true}, {Cmd(911), true}, {Cmd(921, 1), true}, {Cmd(931, 1), true}, {Cmd(941, 1), true},
      {Cmd(951, 1), false}, {Cmd(961, 1), false}, {Cmd(999), true},
      {Cmd(0), false}, {Cmd(777, 1, 2), false}, {Cmd(550, 20, 1, 0, 0, 0, 0, F(1)), false}, {Cmd(-5), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cmd.code);
    ScriptRun r({c.cmd, Set(1, 1), WaitKey()});
    r.Run();
    EXPECT_EQ(r.Flg(1), c.yields ? 0 : 1);
    EXPECT_EQ(r.Flg(20), c.cmd.code == 501 ? 1 : 0) << "only 501 to 507 touch flags";
  }
  {
    // 291 continues when it has somewhere to return to.
    ScriptRun r({Cmd(291), Set(1, 1), WaitKey()});
    r.st().Save.ReturnDepth = 1;
    r.st().Save.ReturnStack[0] = 0;
    r.Run();
    EXPECT_EQ(r.Flg(1), 1);
  }
  {
    // 222 continues at the first command of bank 3.
    ScriptRun r({Cmd(602, 3), Cmd(222)}, {{3, {Set(1, 1), WaitKey()}}});
    r.Run();
    EXPECT_EQ(r.Flg(1), 1);
  }
}

TEST(ScriptFlow, PositionsOutsideTheBanksStopTheScript) {
  struct Case {
    const char* what;
    std::vector<ScriptCommand> script;
    int32_t startPos;  // ScriptPos before the run
    int32_t returnTo;  // ReturnStack[0] with depth 1, or -2 for an empty stack
    int32_t stoppedAt;
    int64_t bad;
  };
  const Case cases[] = {
      {"jump beyond bank 3", {Cmd(201, 30000)}, -1, -2, 0, 30000},
      {"jump below 0", {Set(1, 1), Cmd(201, -1)}, -1, -2, 1, -1},
      {"compare and jump", {Cmd(202, 0, 0, -7)}, -1, -2, 0, -7},
      {"call", {Cmd(211, 2000000000)}, -1, -2, 0, 2000000000},
      {"compare and call", {Cmd(216, 1, 0, 30001)}, -1, -2, 0, 30001},
      {"call into bank 2", {Cmd(221, 20000)}, -1, -2, 0, 30000},
      {"call into bank 2 below it", {Cmd(221, -10001)}, -1, -2, 0, -1},
      {"return", {Cmd(291)}, -1, 29999, 0, 30000},
      {"run off the end of bank 3", {}, 29999, -2, 29999, 30000},
      {"a save's position", {}, -5, -2, -5, -4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptRun r(c.script);
    GameState& s = r.st();
    s.Save.ScriptPos = c.startPos;
    if (c.returnTo != -2) {
      s.Save.ReturnDepth = 1;
      s.Save.ReturnStack[0] = c.returnTo;
    }
    const int32_t depth = s.Save.ReturnDepth;
    r.host.popupAttached = true;
    r.Run();
    EXPECT_EQ(r.host.messageBoxes,
              std::vector<std::string>{"script position " + std::to_string(c.bad) + " out of range at script position " +
                                       std::to_string(c.stoppedAt)});
    EXPECT_EQ(s.TaskNo, kTaskScriptStopped);
    EXPECT_EQ(s.Save.ScriptPos, c.stoppedAt);
    EXPECT_EQ(s.Save.ReturnDepth, depth) << "a stopped call or return leaves the stack";
    // The game idles: ticks run nothing of the script and report nothing more.
    for (int i = 0; i < 5; ++i) MainTick(*r.game);
    EXPECT_EQ(s.TaskNo, kTaskScriptStopped);
    EXPECT_EQ(s.Save.ScriptPos, c.stoppedAt);
    EXPECT_EQ(r.host.messageBoxes.size(), 1u);
    EXPECT_TRUE(r.host.popupAttached);
    EXPECT_TRUE(r.host.timers[static_cast<int>(Timer::MainTick)]);
  }
}

TEST(ScriptFlow, DamagedCallStackDepthNeverReachesBesideTheStack) {
  {
    ScriptRun r({Cmd(291)});
    r.st().Save.ReturnDepth = 40;
    r.Run();
    EXPECT_EQ(r.host.messageBoxes, std::vector<std::string>{"call stack depth 40 out of range at script position 0"});
    EXPECT_EQ(r.st().TaskNo, kTaskScriptStopped);
  }
  {
    ScriptRun r({Cmd(211, 1), Set(1, 1), WaitKey()});
    r.st().Save.ReturnDepth = -3;
    r.Run();
    EXPECT_EQ(r.host.messageBoxes, std::vector<std::string>{"call stack depth -3 out of range at script position 0"});
    EXPECT_EQ(r.st().Save.ReturnDepth, -3);
    EXPECT_EQ(r.Flg(1), 1) << "the call still jumps";
  }
}

TEST(ScriptFlow, AnEndlessLoopOfContinuingCommandsGivesBackEachTick) {
  ScriptRun r({Add(1, 1), Cmd(201, 0)});
  r.game->flagViewerShown = true;
  r.Run();
  EXPECT_EQ(r.st().TaskNo, 0);
  EXPECT_EQ(r.Flg(1), static_cast<int16_t>(kContinueBound / 2));
  // The flag viewer shows where the loop was left.
  EXPECT_EQ(r.host.debugLabels[1], "ST:1");
  EXPECT_EQ(r.host.debugLabels[2], "CD:201");
  r.Run();
  EXPECT_EQ(r.Flg(1), static_cast<int16_t>(kContinueBound));
  EXPECT_TRUE(r.host.messageBoxes.empty());
}

// While the flag viewer is hidden, a runaway loop builds none of its label
// texts: not per command, not per slice, not per tick.
TEST(ScriptFlow, ARunawayLoopBuildsNoLabelsWhileTheViewerIsHidden) {
  // add F[1] 1; fadeout 0 (a command of the command set); jump 0.
  ScriptRun r({Add(1, 1), Cmd(405, 0), Cmd(201, 0)});
  for (int tick = 0; tick < 3; ++tick) MainTick(*r.game);
  EXPECT_EQ(r.st().TaskNo, 0);
  EXPECT_NE(r.Flg(1), 0);
  EXPECT_TRUE(r.host.debugLabels.empty());
}

// A host whose clock moves on by a millisecond at every reading, as a real
// one does while costly commands run.
struct BusyClockHost : FakeHost {
  uint32_t TickCount() override { return ++clock; }
};

// A loop of costly commands gives the tick back after kSliceWorkMs by the
// host's clock (the fixture's clock, which stands still, is the headless
// case: the count bound above).
TEST(ScriptFlow, ASliceOfCostlyCommandsEndsAfterItsTime) {
  ScriptRun r({Add(1, 1), Cmd(405, 0), Cmd(201, 0)});
  BusyClockHost busy;
  Game g(busy);
  g.st = r.st();
  TaskScript(g);
  EXPECT_EQ(g.st.TaskNo, 0);
  EXPECT_GE(g.st.Flg(1), 10);
  EXPECT_LE(g.st.Flg(1), static_cast<int16_t>(kSliceWorkMs + 1)) << "one clock reading per costly command";
  TaskScript(g);
  EXPECT_GE(g.st.Flg(1), 20) << "the next tick goes on where the slice stopped";
}

TEST(ScriptFlow, EachFetchDropsAPendingClick) {
  ScriptRun r({Set(1, 1), WaitKey()});
  r.st().Clicked = 1;
  r.Run();
  EXPECT_EQ(r.st().Clicked, 0);
}

// The key skip of the main tick, with the script parked in a task that does
// not end by itself (1910 runs nothing until the effects exist, like any
// task a key does not end).
struct SkipRun : ScriptRun {
  explicit SkipRun(int32_t label)
      : ScriptRun({Cmd(271, label), Add(3, 1), Cmd(191), Cmd(281, 7), Set(1, 1), WaitKey()}) {
    st().TaskNo = -1;  // InitGame first, as after start-up
    GameState& s = st();
    s.ScriptBanks[10000] = Cmd(281, 8);  // a label in bank 2 is not looked at
    Tick();
    Tick();
  }
  void Tick() { MainTick(*game); }
};

TEST(KeySkip, JumpsToTheCommandAfterTheLabel) {
  SkipRun r(7);
  EXPECT_EQ(r.st().TaskNo, 1910);
  EXPECT_EQ(r.st().Save.SkipArmed, 1);
  r.Tick();
  EXPECT_EQ(r.st().TaskNo, 1910) << "no key, no skip";
  r.host.keys[static_cast<int>(Key::Space)] = true;
  r.Tick();
  EXPECT_EQ(r.st().TaskNo, 0);
  EXPECT_EQ(r.st().Save.ScriptPos, 3);
  EXPECT_EQ(r.st().Save.SkipArmed, 0);
  r.host.keys[static_cast<int>(Key::Space)] = false;
  r.Tick();
  EXPECT_EQ(r.Flg(1), 1);
  EXPECT_EQ(r.Flg(3), 1);
  EXPECT_EQ(r.st().TaskNo, 2512);
}

TEST(KeySkip, WithoutTheLabelRestartsAtPositionOne) {
  SkipRun r(8);
  r.st().Clicked = 1;  // a click counts as a key
  r.Tick();
  EXPECT_EQ(r.st().Save.ScriptPos, 0);
  EXPECT_EQ(r.st().Save.SkipArmed, 0);
  r.Tick();
  EXPECT_EQ(r.Flg(3), 2) << "position 1 ran again, position 0 did not re-arm";
  EXPECT_EQ(r.st().TaskNo, 1910);
  EXPECT_EQ(r.st().Save.SkipArmed, 0);
  EXPECT_EQ(r.Flg(1), 0);
}

TEST(KeySkip, DisarmedSkipIgnoresKeys) {
  ScriptRun r({Cmd(271, 7), Cmd(271, 0), Cmd(191), Cmd(281, 7), Set(1, 1)});
  r.Run();
  EXPECT_EQ(r.st().Save.SkipArmed, 0);
  EXPECT_EQ(r.st().Save.SkipLabel, 7);
  r.host.keys[static_cast<int>(Key::Space)] = true;
  MainTick(*r.game);
  EXPECT_EQ(r.st().TaskNo, 1910);
  EXPECT_EQ(r.st().Save.ScriptPos, 2);
}

}  // namespace
}  // namespace polmea::test
