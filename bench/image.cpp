// SPDX-License-Identifier: GPL-3.0-or-later
// The pixel operations every screen change is made of.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/image.h"
#include "platform/image_io.h"

namespace polmea {
namespace {

// Writes compare before they write: the colours alternate, so that every
// fill changes every byte (a fill with the colour already there costs only
// the comparison; the "Unchanged" form measures that).
void BM_FillWholeImage(benchmark::State& state) {
  Image img;
  uint8_t v = 0;
  for (auto _ : state) {
    img.Fill(Color{10, 20, ++v});
    benchmark::DoNotOptimize(img.Data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(img.Size()));
}
BENCHMARK(BM_FillWholeImage);

void BM_FillWholeImageUnchanged(benchmark::State& state) {
  Image img;
  for (auto _ : state) {
    img.Fill(Color{10, 20, 30});
    benchmark::DoNotOptimize(img.Data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(img.Size()));
}
BENCHMARK(BM_FillWholeImageUnchanged);

void BM_CopyMessageBand(benchmark::State& state) {
  Image src, dst;
  for (auto _ : state) {
    dst.CopyRect(src, {0, 320, 640, 160});
    benchmark::DoNotOptimize(dst.Data());
  }
}
BENCHMARK(BM_CopyMessageBand);

void BM_CopyWholeImage(benchmark::State& state) {
  Image a, b, dst;
  b.Fill(Color{1, 2, 3});
  bool odd = false;
  for (auto _ : state) {
    dst.CopyFrom((odd = !odd) ? a : b);
    benchmark::DoNotOptimize(dst.Data());
  }
  const Image& src = a;
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(src.Size()));
}
BENCHMARK(BM_CopyWholeImage);

void BM_DrawClippedQuakeStep(benchmark::State& state) {
  Image src, dst;
  for (auto _ : state) {
    dst.Fill(kBlack);
    dst.Draw(src, -16, 16);
    benchmark::DoNotOptimize(dst.Data());
  }
}
BENCHMARK(BM_DrawClippedQuakeStep);

void BM_DrawTransparentCursor(benchmark::State& state) {
  Image sheet, dst;
  sheet.Fill({32, 0, 32, 32}, Color{255, 0, 255});
  sheet.Fill({40, 8, 16, 16}, Color{255, 255, 255});
  for (auto _ : state) {
    dst.DrawTransparent(sheet, {32, 0, 32, 32}, 542, 446);
    benchmark::DoNotOptimize(dst.Data());
  }
}
BENCHMARK(BM_DrawTransparentCursor);

// A shot of a scene: the demo's fountain when the build has drawn it.
void BM_WriteShot(benchmark::State& state) {
  std::optional<Image> scene = ReadPng(POLMEA_BINARY_DIR "/demo-work/pictures/p0203.jpg");
  if (!scene || scene->Width() != Image::kScreenWidth) {
    state.SkipWithError("the demo's pictures are not built");
    return;
  }
  const std::string path = (std::filesystem::temp_directory_path() / "polmea-bench-shot.png").string();
  for (auto _ : state) benchmark::DoNotOptimize(WritePng(*scene, path));
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
  std::filesystem::remove(path);
}
BENCHMARK(BM_WriteShot)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace polmea
