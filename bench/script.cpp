// Commands per second of the interpreter on a long run of continuing
// commands: flag arithmetic, random numbers, jumps, calls and labels, as a
// script's bookkeeping between two messages runs them.
#include <benchmark/benchmark.h>

#include "core/game.h"
#include "flow/command_set.h"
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
