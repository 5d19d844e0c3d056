// SPDX-License-Identifier: GPL-3.0-or-later
// The composition and the effect steps against their plain references and
// against memcpy, and ReadGraphic of a 640x480 JPEG and bitmap.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>

#include "graphics/effects.h"
#include "graphics/graphics.h"
#include "graphics/picture_samples.h"
#include "platform/pixel_kernels.h"
#include "graphics/reference.h"
#include "platform/files.h"
#include "support/fixture.h"

namespace {

using namespace polmea;
using namespace polmea::test;

constexpr size_t kImageBytes = 640 * 480 * 3;

struct Bench {
  FakeHost host;
  Game g{host};
  Images& im = g.img;
  explicit Bench(bool random) {
    if (random) {
      std::mt19937 rng(1);
      for (Image* layer : {&im.BgImage, &im.CharImage1, &im.CharAlpha1, &im.CharImage2, &im.CharAlpha2,
                           &im.TextImage, &im.TextAlpha, &im.DispImage, &im.NextImage, &im.BeforeImage})
        FillRandom(*layer, rng);
    } else {
      FillScene(im);
      std::mt19937 rng(2);
      for (Image* layer : {&im.DispImage, &im.NextImage, &im.BeforeImage}) FillRandom(*layer, rng);
    }
  }
};

void Bytes(benchmark::State& state, size_t perIteration) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * perIteration));
}

// Scene layers (range 0) or random bytes in every layer and mask (range 1).
void BM_DrawMakeImage(benchmark::State& state) {
  Bench b(state.range(0) == 1);
  for (auto _ : state) {
    DrawMakeImage(b.g);
    benchmark::ClobberMemory();
  }
  Bytes(state, kImageBytes);
}
BENCHMARK(BM_DrawMakeImage)->Arg(0)->Arg(1);

void BM_DrawMakeImageReference(benchmark::State& state) {
  Bench b(state.range(0) == 1);
  for (auto _ : state) {
    ReferenceDrawMakeImage(b.im);
    benchmark::ClobberMemory();
  }
  Bytes(state, kImageBytes);
}
BENCHMARK(BM_DrawMakeImageReference)->Arg(0)->Arg(1);

// Five whole-image copies between ten distinct buffers: about the bytes the
// composition reads (seven images) and writes (three).
void BM_FiveMemcpy(benchmark::State& state) {
  std::vector<std::vector<uint8_t>> from(5, std::vector<uint8_t>(kImageBytes, 1)),
      to(5, std::vector<uint8_t>(kImageBytes, 2));
  for (auto _ : state) {
    for (int i = 0; i < 5; ++i) std::memcpy(to[i].data(), from[i].data(), kImageBytes);
    benchmark::ClobberMemory();
  }
  Bytes(state, kImageBytes);
}
BENCHMARK(BM_FiveMemcpy);

void BM_OneMemcpy(benchmark::State& state) {
  std::vector<uint8_t> from(kImageBytes, 1), to(kImageBytes, 2);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), kImageBytes);
    benchmark::ClobberMemory();
  }
  Bytes(state, kImageBytes);
}
BENCHMARK(BM_OneMemcpy);

// The blend of one cross-fade step (step 5 of 16) into BlendImage.
void BM_CrossFadeBlend(benchmark::State& state) {
  Bench b(true);
  for (auto _ : state) {
    CrossFadeBytes(std::as_const(b.im.BeforeImage).Data(), std::as_const(b.im.NextImage).Data(), b.im.BlendImage.Data(),
                   nullptr, kImageBytes, 16, 5);
    benchmark::ClobberMemory();
  }
  Bytes(state, kImageBytes);
}
BENCHMARK(BM_CrossFadeBlend);

// The step count comes from the script: the reference must not see it as a
// constant (a division by 16 would become a shift).
void BM_CrossFadeBlendReference(benchmark::State& state) {
  Bench b(true);
  int32_t steps = 16;
  for (auto _ : state) {
    benchmark::DoNotOptimize(steps);
    ReferenceCrossFadeStep(b.im, steps, 5);
    benchmark::ClobberMemory();
  }
  Bytes(state, kImageBytes);
}
BENCHMARK(BM_CrossFadeBlendReference);

// A whole task-1512 step: the blend and the copy to the screen. The argument
// is the step count: up to 127 steps take the byte-weight path, up to 257 the
// 16-bit one, more the 32-bit one.
void BM_CrossFadeStep(benchmark::State& state) {
  Bench b(true);
  b.g.st.EffectSteps = static_cast<int32_t>(state.range(0));
  b.g.st.TaskNo = 1512;
  for (auto _ : state) {
    b.g.st.EffectStep = 5;
    CrossFadeEffect(b.g);
    benchmark::ClobberMemory();
  }
  Bytes(state, kImageBytes);
}
BENCHMARK(BM_CrossFadeStep)->Arg(16)->Arg(200)->Arg(1000);

void BM_CrossFadeStepReference(benchmark::State& state) {
  Bench b(true);
  auto steps = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    benchmark::DoNotOptimize(steps);
    ReferenceCrossFadeStep(b.im, steps, 5);
    b.im.DispImage.CopyFrom(b.im.BlendImage);
    benchmark::ClobberMemory();
  }
  Bytes(state, kImageBytes);
}
BENCHMARK(BM_CrossFadeStepReference)->Arg(16)->Arg(200)->Arg(1000);

// The dissolve's benchmarks: the target alternates between two random
// pictures, so that every step changes its pixels (a step repeated on the
// same pictures would find them in place already). `body` is one run.
template <class Body>
void DissolveRuns(benchmark::State& state, Body body) {
  Bench b(true);
  Image other;
  std::mt19937 rng(3);
  FillRandom(other, rng);
  b.g.st.TaskNo = kTaskDissolve;
  b.g.st.EffectStep = 0;
  DissolveEffect(b.g);
  for (auto _ : state) {
    std::swap(b.im.NextImage, other);
    body(b);
    benchmark::ClobberMemory();
  }
  Bytes(state, kImageBytes);
}

// A whole task-1510 step (step 3): two pixels of every cell and the screen
// made the same.
void BM_DissolveStep(benchmark::State& state) {
  DissolveRuns(state, [](Bench& b) {
    b.g.st.EffectStep = 3;
    DissolveEffect(b.g);
  });
}
BENCHMARK(BM_DissolveStep);

void BM_DissolveStepReference(benchmark::State& state) {
  DissolveRuns(state, [](Bench& b) { ReferenceDissolveStep(b.im, 3); });
}
BENCHMARK(BM_DissolveStepReference);

// A whole-image copy onto a picture that already shows the source (0), that
// differs in every byte (1), in the last pixel of every row (2), or in one
// pixel of every 4x4 cell (3, a dissolve's last step).
void BM_CopyFrom(benchmark::State& state) {
  std::mt19937 rng(4);
  Image src, base;
  FillRandom(src, rng);
  base.CopyFrom(src);
  uint8_t* p = base.Data();
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      const bool differs = state.range(0) == 1 || (state.range(0) == 2 && x == 639) ||
                           (state.range(0) == 3 && x % 4 == 1 && y % 4 == 2);
      if (differs) p[(y * 640 + x) * 3] ^= 0x5A;
    }
  Image to[2] = {base, base};
  int turn = 0;
  for (auto _ : state) {
    // Two targets in turn, both put back as they were outside the timing,
    // so that each copy finds the same differences.
    Image& dst = to[turn ^= 1];
    dst.CopyFrom(src);
    benchmark::ClobberMemory();
    state.PauseTiming();
    dst.CopyFrom(base);
    state.ResumeTiming();
  }
  Bytes(state, kImageBytes);
}
BENCHMARK(BM_CopyFrom)->DenseRange(0, 3);

// The row kernel of a dissolve step alone, in each instruction set's form
// (the argument: 0 plain, 1 SSE2, 2 AVX2, 3 AVX-512), over the half of the
// rows that step 3 writes, into the work image and the screen (range 1 = 1)
// or the work image alone (0).
void BM_DissolveRows(benchmark::State& state) {
  const auto set = static_cast<KernelSet>(state.range(0));
  const std::vector<KernelSet> sets = AvailableKernelSets();
  if (std::find(sets.begin(), sets.end(), set) == sets.end()) {
    state.SkipWithError("not on this processor");
    return;
  }
  UseKernelSet(set);
  std::mt19937 rng(3);
  Image to[2], work, screen;
  for (Image* i : {&to[0], &to[1], &work}) FillRandom(*i, rng);
  screen.CopyFrom(work);
  int turn = 0;
  for (auto _ : state) {
    const Image& src = to[turn ^= 1];
    for (int y = 1; y < 480; y += 2)
      DissolveRowPixels(src.Row(y), work.Untracked() + y * 1920,
                        state.range(1) ? screen.Untracked() + y * 1920 : nullptr, 640, y % 4 == 1 ? 3 : 1);
    benchmark::ClobberMemory();
  }
  UseKernelSet(sets.back());
  Bytes(state, kImageBytes);
}
BENCHMARK(BM_DissolveRows)->ArgsProduct({{0, 1, 2, 3}, {0, 1}});

// A whole dissolve, steps 0 to 8.
void BM_Dissolve(benchmark::State& state) {
  DissolveRuns(state, [](Bench& b) {
    b.g.st.TaskNo = kTaskDissolve;
    b.g.st.EffectStep = 0;
    while (b.g.st.TaskNo == kTaskDissolve) DissolveEffect(b.g);
  });
}
BENCHMARK(BM_Dissolve);

void BM_DissolveReference(benchmark::State& state) {
  DissolveRuns(state, [](Bench& b) {
    ReferenceCopy(b.im.BeforeImage, b.im.DispImage);
    for (int step = 1; step <= 7; ++step) ReferenceDissolveStep(b.im, step);
    ReferenceCopy(b.im.DispImage, b.im.NextImage);
  });
}
BENCHMARK(BM_DissolveReference);

// A whole cross-fade of 16 steps (the snapshot, 15 blends, the target
// shown) and a whole quake (17 steps), between two pictures in turn.
void BM_CrossFade(benchmark::State& state) {
  DissolveRuns(state, [](Bench& b) {
    b.g.st.TaskNo = kTaskCrossFade;
    b.g.st.EffectSteps = 16;
    b.g.st.EffectStep = 0;
    while (b.g.st.TaskNo == kTaskCrossFade) CrossFadeEffect(b.g);
  });
}
BENCHMARK(BM_CrossFade);

void BM_Quake(benchmark::State& state) {
  DissolveRuns(state, [](Bench& b) {
    b.g.st.TaskNo = kTaskQuake;
    b.g.st.EffectStep = 0;
    b.g.st.System.EffectOn = 1;  // a quake with effects off is skipped
    b.im.DispImage.CopyFrom(b.im.NextImage);
    while (b.g.st.TaskNo == kTaskQuake) QuakeEffect(b.g);
  });
}
BENCHMARK(BM_Quake);

// A game folder with a 640x480 picture as bitmap (1) and as JPEG (2).
struct ArchiveFolder {
  std::filesystem::path dir;
  ArchiveFolder() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "polmea-bench-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    dir = tmpl;
    Image picture = Pattern(640, 480, 3);
    std::vector<uint8_t> archive(kGraphicIndexBytes, 0);
    auto add = [&](int number, int16_t kind, const std::vector<uint8_t>& bytes) {
      GraphicEntry e{kind, 0, static_cast<uint32_t>(archive.size()), static_cast<uint32_t>(bytes.size()), 0};
      std::memcpy(archive.data() + 16 * number, &e, sizeof e);
      archive.insert(archive.end(), bytes.begin(), bytes.end());
    };
    add(1, kGraphicBitmap, BitmapFile(picture));
    add(2, kGraphicJpeg, JpegFile(picture, 90));
    WriteFileSafely(dir / "Data.ifc", archive.data(), archive.size());
  }
  ~ArchiveFolder() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

void BM_ReadGraphic(benchmark::State& state) {
  ArchiveFolder folder;
  Bench b(false);
  b.g.st.ExeDir = folder.dir.string() + "/";
  FileBytes index = ReadFileRange(folder.dir / "Data.ifc", 0, kGraphicIndexBytes);
  std::memcpy(b.g.st.GraphicIndex.data(), index.bytes.data(), kGraphicIndexBytes);
  const int picture = static_cast<int>(state.range(0));
  for (auto _ : state) {
    ReadGraphic(b.g, 0, picture, 0, 0);
    benchmark::ClobberMemory();
  }
  if (!b.host.messageBoxes.empty()) state.SkipWithError(b.host.messageBoxes[0].c_str());
  state.SetLabel(picture == 1 ? "24-bit bitmap" : "JPEG");
}
BENCHMARK(BM_ReadGraphic)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
