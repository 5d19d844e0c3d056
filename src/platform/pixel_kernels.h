// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The byte arithmetic of the scene composition and of the cross-fade, on runs
// of whole 24-bit rows. Every colour byte is handled alike, so a run is just
// bytes; the same position in every buffer belongs to the same pixel.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace polmea {

struct SceneLayers {
  const uint8_t* bg;
  const uint8_t* char1;
  const uint8_t* alpha1;
  const uint8_t* char2;
  const uint8_t* alpha2;
  const uint8_t* text;
  const uint8_t* textAlpha;
};

// For every byte: the background, then character 1 and character 2 each
// weighted by its mask byte a as v * (255 - a) / 255 + layer * a / 255 (each
// product divided on its own, truncating), into `make` and `make2`; the text
// window over that into `make3`. A null mask stands for one of zeros: its
// layer (which may be null too) is not read.
void ComposeBytes(const SceneLayers& in, uint8_t* make, uint8_t* make2, uint8_t* make3, size_t count);

// For every byte: min(255, (from * (steps - step) + to * step) / steps), one
// truncating division, into `out` and, unless it is null, `screen` too.
// Needs 0 < step < steps.
void CrossFadeBytes(const uint8_t* from, const uint8_t* to, uint8_t* out, uint8_t* screen, size_t count,
                    int32_t steps, int32_t step);

// Every fourth pixel of a row of `width` pixels, from pixel `column` (0 to
// 3) on, copied from `src` into `work` and `screen` where it differs from
// `work`; the other bytes stay as they are. Returns the pixels that differed
// as [first, last), first == last when none did. `screen` must hold the same
// bytes as `work` in the whole row: a form may store its blocks of `work` to
// the screen whole. A null `screen` is none: only `work` is written.
struct PixelSpan {
  int first = 0, last = 0;
};
PixelSpan DissolveRowPixels(const uint8_t* src, uint8_t* work, uint8_t* screen, int width, int column);

// `count` bytes copied from `src` to `dst` where they differ. Returns the
// bytes that differed as [first, last), first == last when none did.
struct ByteSpan {
  size_t first = 0, last = 0;
};
ByteSpan CopyChangedBytes(uint8_t* dst, const uint8_t* src, size_t count);
// The bytes of `a` and `b` that differ, as CopyChangedBytes gives them,
// with nothing written.
ByteSpan DifferingBytes(const uint8_t* a, const uint8_t* b, size_t count);

// The instruction sets the kernels have forms for. Every form gives the same
// bytes; the best one the processor has is used unless a test picks another
// to compare them.
enum class KernelSet { Plain, Sse2, Avx2, Avx512 };
std::vector<KernelSet> AvailableKernelSets();
void UseKernelSet(KernelSet set);

}  // namespace polmea
