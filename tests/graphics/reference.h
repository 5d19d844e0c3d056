// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Plain, byte-at-a-time versions of the composition and the effect steps,
// written the way the game describes them. The tests hold the real ones to
// these; the benchmarks measure against them.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>

#include "core/game.h"

namespace polmea::test {

inline void ReferenceDrawMakeImage(Images& im) {
  for (int y = 0; y < 480; ++y) {
    const uint8_t* bg = std::as_const(im.BgImage).Row(y);
    const uint8_t* c1 = std::as_const(im.CharImage1).Row(y);
    const uint8_t* a1 = std::as_const(im.CharAlpha1).Row(y);
    const uint8_t* c2 = std::as_const(im.CharImage2).Row(y);
    const uint8_t* a2 = std::as_const(im.CharAlpha2).Row(y);
    const uint8_t* ti = std::as_const(im.TextImage).Row(y);
    const uint8_t* ta = std::as_const(im.TextAlpha).Row(y);
    uint8_t* make = im.NextImage.Row(y);
    uint8_t* make3 = im.FrameImage.Row(y);
    for (int i = 0; i < 1920; ++i) {
      int v = bg[i];
      int a = a1[i];
      if (a != 0) v = (v * (255 - a)) / 255 + (c1[i] * a) / 255;
      a = a2[i];
      if (a != 0) v = (v * (255 - a)) / 255 + (c2[i] * a) / 255;
      v = std::clamp(v, 0, 255);
      make[i] = static_cast<uint8_t>(v);
      a = ta[i];
      int w = a == 0 ? v : (v * (255 - a)) / 255 + (ti[i] * a) / 255;
      make3[i] = static_cast<uint8_t>(std::clamp(w, 0, 255));
    }
  }
  im.SceneImage.CopyRect(im.NextImage, {0, 0, 640, 480});
}

// One cross-fade step s of N: BeforeImage and NextImage into BlendImage.
inline void ReferenceCrossFadeStep(Images& im, int32_t n, int32_t s) {
  for (int y = 0; y < 480; ++y) {
    const uint8_t* from = std::as_const(im.BeforeImage).Row(y);
    const uint8_t* to = std::as_const(im.NextImage).Row(y);
    uint8_t* out = im.BlendImage.Row(y);
    for (int i = 0; i < 1920; ++i) out[i] = static_cast<uint8_t>(std::min(255, (from[i] * (n - s) + to[i] * s) / n));
  }
}

// The whole of `from` onto `to`, byte for byte, as a plain copy does it:
// no compare, the whole picture a change.
inline void ReferenceCopy(Image& to, const Image& from) { std::memcpy(to.Data(), from.Data(), to.Size()); }

// Dissolve step 1..7: cell by cell, the two pixels of the step's table row
// into the work image, then the work image copied to the screen.
inline void ReferenceDissolveStep(Images& im, int step) {
  static constexpr int kCells[7][2][2] = {
      {{0, 0}, {2, 2}}, {{0, 2}, {2, 0}}, {{1, 3}, {3, 1}}, {{1, 1}, {3, 3}},
      {{0, 3}, {2, 1}}, {{0, 1}, {2, 3}}, {{1, 0}, {3, 2}},
  };
  uint8_t* work = im.BeforeImage.Data();
  const uint8_t* make = std::as_const(im.NextImage).Data();
  for (int cy = 0; cy < 480; cy += 4)
    for (int cx = 0; cx < 640; cx += 4)
      for (const auto& p : kCells[step - 1]) {
        const size_t at = (static_cast<size_t>(cy + p[0]) * 640 + static_cast<size_t>(cx + p[1])) * 3;
        for (int c = 0; c < 3; ++c) work[at + c] = make[at + c];
      }
  ReferenceCopy(im.DispImage, im.BeforeImage);
}

// Random bytes everywhere.
inline void FillRandom(Image& image, std::mt19937& rng) {
  uint8_t* p = image.Data();
  for (size_t i = 0; i < image.Size(); ++i) p[i] = static_cast<uint8_t>(rng());
}

// A scene as the game builds them: a textured background, two characters
// with masks that are 255 inside, soft at their edges and 0 elsewhere, and a
// translucent text window at the bottom.
inline void FillScene(Images& im, uint32_t seed = 1) {
  std::mt19937 rng(seed);
  for (Image* layer : {&im.BgImage, &im.CharImage1, &im.CharImage2, &im.TextImage}) FillRandom(*layer, rng);
  auto mask = [](Image& m, int cx, int cy, int rx, int ry) {
    for (int y = 0; y < 480; ++y) {
      uint8_t* row = m.Row(y);
      for (int x = 0; x < 640; ++x) {
        double dx = double(x - cx) / rx, dy = double(y - cy) / ry;
        double d = 1.0 - (dx * dx + dy * dy);  // > 0 inside the ellipse
        int a = std::clamp(static_cast<int>(d * 255 * 8), 0, 255);
        row[3 * x] = row[3 * x + 1] = row[3 * x + 2] = static_cast<uint8_t>(a);
      }
    }
  };
  mask(im.CharAlpha1, 200, 300, 120, 220);
  mask(im.CharAlpha2, 440, 300, 120, 220);
  im.TextAlpha.Fill(kBlack);
  im.TextAlpha.Fill({20, 340, 600, 130}, {160, 160, 160});
}

}  // namespace polmea::test
