// SPDX-License-Identifier: GPL-3.0-or-later
// Commands per second of the interpreter on a long run of continuing
// commands: flag arithmetic, random numbers, jumps, calls and labels, as a
// script's bookkeeping between two messages runs them.
#include <benchmark/benchmark.h>

#include "core/game.h"
#include "flow/command_set.h"
#include "flow/tick.h"
#include "script/interpreter.h"
#include "support/fixture.h"

namespace {

using polmea::ScriptCommand;
using polmea::test::Cmd;

void BM_ContinuingCommands(benchmark::State& state) {
  polmea::test::FakeHost host;
  polmea::Game g(host);
  constexpr uint16_t kF1 = 1, kF2 = 4;
  const ScriptCommand loop[] = {
      Cmd(502, 1, 1, 0, 0, 0, 0, kF1),                  // 0 add F[1] 1
      Cmd(503, 2, 1, 0, 0, 0, 0, kF1 | kF2),            // 1 sub F[2] F[1]
      Cmd(507, 3, 100, 0, 0, 0, 0, kF1),                // 2 random F[3] 100
      Cmd(207, 3, 0, 4, 0, 0, 0, kF1),                  // 3 jumpge F[3] 0 @4
      Cmd(281, 5),                                      // 4 label 5
      Cmd(211, 7),                                      // 5 call @7
      Cmd(201, 0),                                      // 6 jump @0
      Cmd(291),                                         // 7 return
  };
  for (size_t i = 0; i < std::size(loop); ++i) g.st.ScriptBanks[i] = loop[i];
  g.st.Save.ScriptPos = -1;
  for (auto _ : state) {
    g.st.TaskNo = 0;
    polmea::TaskScript(g);  // runs the bound of continuing commands, then gives the tick back
    benchmark::DoNotOptimize(g.st.Save.Flg[0]);
  }
  state.SetItemsProcessed(state.iterations() * polmea::kContinueBound);
}
BENCHMARK(BM_ContinuingCommands)->Unit(benchmark::kMillisecond);

}  // namespace

// One tick of a damaged script that loops without a waiting command, one of
// its commands going to the command set (a music fade-out): with the flag
// viewer hidden (0) and shown (1), whose labels are then refreshed before
// every such command.
void BM_RunawayLoopTick(benchmark::State& state) {
  polmea::test::FakeHost host;
  polmea::Game g(host);
  g.flagViewerShown = state.range(0) != 0;
  const ScriptCommand loop[] = {
      Cmd(502, 1, 1, 0, 0, 0, 0, 1),  // 0 add F[1] 1
      Cmd(405, 0),                    // 1 fadeout 0
      Cmd(201, 0),                    // 2 jump @0
  };
  for (size_t i = 0; i < std::size(loop); ++i) g.st.ScriptBanks[i] = loop[i];
  g.st.Save.ScriptPos = -1;
  for (auto _ : state) {
    g.st.TaskNo = 0;
    polmea::MainTick(g);
    benchmark::DoNotOptimize(g.st.Save.Flg[0]);
  }
}
BENCHMARK(BM_RunawayLoopTick)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
