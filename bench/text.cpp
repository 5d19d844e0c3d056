// SPDX-License-Identifier: GPL-3.0-or-later
// Cost of laying a message out: both archive files read anew and five lines
// drawn twice (shadow and text) into the window layer, as every message
// command and every rewind step does within one tick.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "core/game.h"
#include "platform/text_draw.h"
#include "support/fixture.h"
#include "text/message_compose.h"

namespace {

namespace fs = std::filesystem;

void Put32(std::ofstream& out, int32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); }

void BM_MakeMessage(benchmark::State& state) {
  fs::path dir = fs::temp_directory_path() / "polmea-bench-text";
  fs::create_directories(dir);
  {
    std::ofstream hed(dir / "MESSAGE.HED", std::ios::binary);
    Put32(hed, 1);
    Put32(hed, 5);
    std::ofstream dat(dir / "MESSAGE.DAT", std::ios::binary);
    std::u16string line = u"ポルメアの街に、今年も雪が降る。「ねえ、聞い";
    for (int r = 0; r < 5; ++r) {
      dat.write(reinterpret_cast<const char*>(line.data()), static_cast<std::streamsize>(2 * line.size()));
      std::string pad(52 - 2 * line.size(), '\0');
      dat.write(pad.data(), static_cast<std::streamsize>(pad.size()));
    }
  }
  polmea::test::FakeHost host;
  polmea::Game g(host);
  g.st.ExeDir = dir.string() + "/";
  for (auto _ : state) {
    polmea::MakeMessage(g, 1);
    benchmark::DoNotOptimize(g.img.WindowImage.Data());
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_MakeMessage)->Unit(benchmark::kMicrosecond);

void BM_DrawShadowedLine(benchmark::State& state) {
  polmea::Image image;
  std::u16string line = u"あいうえおかきくけこさしすせそたちつてとなにぬね";
  for (auto _ : state) {
    polmea::DrawShadowedText(image, 20, 372, line, {255, 255, 255});
    benchmark::DoNotOptimize(image.Data());
  }
}
BENCHMARK(BM_DrawShadowedLine)->Unit(benchmark::kMicrosecond);

}  // namespace
