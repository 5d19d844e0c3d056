// SPDX-License-Identifier: GPL-3.0-or-later
// The window's painting of a whole changed frame into a full-screen buffer
// (1920x1080, the picture at 2x in the middle), and of one text cell, in
// each instruction-set form of the widening.
#include <benchmark/benchmark.h>

#include <QImage>
#include <random>

#include "hosts/desktop/picture_frame.h"

namespace polmea {
namespace {

void Paint(benchmark::State& state, Rect r) {
  const std::vector<WideningForm> forms = AvailableWideningForms();
  const auto form = static_cast<size_t>(state.range(0));
  const int scale = static_cast<int>(state.range(1));
  if (form >= forms.size()) {
    state.SkipWithError("form not available here");
    return;
  }
  UseWideningForm(forms[form]);
  std::mt19937 rng(3);
  Image picture;
  for (int y = 0; y < picture.Height(); ++y)
    for (int i = 0; i < picture.Stride(); ++i) picture.Row(y)[i] = static_cast<uint8_t>(rng());
  PictureFrame frame;
  frame.Take(picture);
  QImage screen(1920, 1080, QImage::Format_RGB32);
  screen.fill(0);
  const QPoint at((1920 - 640 * scale) / 2, (1080 - 480 * scale) / 2);
  for (auto _ : state) {
    frame.DrawInto(screen, at, r, scale);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * r.w * r.h * scale * scale * 4);
  UseWideningForm(forms.back());
}

// Forms 0 plain, 1 SSSE3, 2 AVX2 (where the processor has them); scale 1 and 2.
void BM_PaintFrame(benchmark::State& state) { Paint(state, {0, 0, 640, 480}); }
BENCHMARK(BM_PaintFrame)->ArgsProduct({{0, 1, 2}, {1, 2}});

void BM_PaintCell(benchmark::State& state) { Paint(state, {20, 372, 21, 21}); }
BENCHMARK(BM_PaintCell)->ArgsProduct({{0, 1, 2}, {2}});

}  // namespace
}  // namespace polmea
