// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Inside the pixel kernels: what their instruction-set forms share. Each
// vector form lives in a file of its own that is built for its instruction
// set as a whole, so that no vector value ever passes between code built for
// different sets, at any optimisation level. The entry points take and give
// only pointers and integers, and return how many bytes they did; the plain
// form does the rest.

#include <cstddef>
#include <cstdint>

#include "platform/pixel_kernels.h"

namespace polmea::kernel_forms {

size_t ComposeAvx2(const SceneLayers& in, uint8_t* make, uint8_t* make2, uint8_t* make3, size_t count);
size_t CrossFadeAvx2(const uint8_t* from, const uint8_t* to, uint8_t* out, uint8_t* screen, size_t count,
                     int32_t steps, int32_t step);
size_t ComposeAvx512(const SceneLayers& in, uint8_t* make, uint8_t* make2, uint8_t* make3, size_t count);
size_t CrossFadeAvx512(const uint8_t* from, const uint8_t* to, uint8_t* out, uint8_t* screen, size_t count,
                       int32_t steps, int32_t step);
// The dissolve's row (DissolveRowPixels) over whole blocks from the row's
// start; returns how many pixels it did and widens `span` by what changed.
// `screen` may be null: then only `work` is written.
int DissolveRowAvx2(const uint8_t* src, uint8_t* work, uint8_t* screen, int width, int column, PixelSpan& span);
int DissolveRowAvx512(const uint8_t* src, uint8_t* work, uint8_t* screen, int width, int column, PixelSpan& span);
// CopyChangedBytes over whole blocks from the start; returns how many bytes
// it did and widens `span` by what differed.
size_t CopyChangedAvx2(uint8_t* dst, const uint8_t* src, size_t count, ByteSpan& span);
size_t CopyChangedAvx512(uint8_t* dst, const uint8_t* src, size_t count, ByteSpan& span);

// Internal to every file that includes this, so that each instruction set's
// file has its own copy built for its own set, and the linker never picks one
// of them for another.
namespace {

// One composition body for every vector width: V is the register type, and
// the Ops give its load, store and 16-bit lane operations. A layer whose mask
// is all zero here leaves the value as it is (v * 255 / 255 + 0), so it is
// not computed; where both characters' masks are zero the scene is the
// background's bytes as they are.
template <class Ops>
inline void ComposeVectors(const SceneLayers& in, uint8_t* make, uint8_t* make2, uint8_t* make3, size_t i) {
  using V = typename Ops::V;
  const V lowBytes = Ops::Set16(0x00FF), full = Ops::Set16(255), k = Ops::Set16(static_cast<short>(0x8081));
  auto div255 = [&](V x) { return Ops::Srl16(Ops::MulHi16(x, k), 7); };
  auto over = [&](V below, V layer, V a) {
    return Ops::Add16(div255(Ops::MulLo16(below, Ops::Sub16(full, a))), div255(Ops::MulLo16(layer, a)));
  };
  auto even = [&](V v) { return Ops::And(v, lowBytes); };
  auto odd = [&](V v) { return Ops::Srl16(v, 8); };
  // A mask that is null is all zeros: its layer is not read.
  const V none = Ops::Set16(0);
  const V bg = Ops::Load(in.bg + i);
  const V a1 = in.alpha1 ? Ops::Load(in.alpha1 + i) : none, a2 = in.alpha2 ? Ops::Load(in.alpha2 + i) : none;
  V scene = bg, ve = even(bg), vo = odd(bg);
  const bool first = in.alpha1 && !Ops::Zero(a1), second = in.alpha2 && !Ops::Zero(a2);
  if (first) {
    const V c1 = Ops::Load(in.char1 + i);
    ve = over(ve, even(c1), even(a1));
    vo = over(vo, odd(c1), odd(a1));
  }
  if (second) {
    const V c2 = Ops::Load(in.char2 + i);
    ve = over(ve, even(c2), even(a2));
    vo = over(vo, odd(c2), odd(a2));
  }
  if (first || second) scene = Ops::Or(ve, Ops::Sll16(vo, 8));
  Ops::Store(make + i, scene);
  Ops::Store(make2 + i, scene);
  const V ta = in.textAlpha ? Ops::Load(in.textAlpha + i) : none;
  if (!in.textAlpha || Ops::Zero(ta)) {
    Ops::Store(make3 + i, scene);
    return;
  }
  const V text = Ops::Load(in.text + i);
  const V te = over(ve, even(text), even(ta));
  const V to = over(vo, odd(text), odd(ta));
  Ops::Store(make3 + i, Ops::Or(te, Ops::Sll16(to, 8)));
}

// Step counts up to 257 keep the sum from * (steps - step) + to * step within
// 16 bits (at most 255 * 257), and the quotient comes from the round-up
// multiply of Granlund and Montgomery, exact for every 16-bit dividend:
// t = mulhi(x, m), q = (t + (x - t) / 2) >> (l - 1). Up to 127 steps both
// weights also fit a signed byte, so one multiply-add of unsigned bytes by
// signed bytes makes the sum (at most 255 * 126, no saturation).
struct SmallDivisor {
  uint16_t magic;
  int shift;  // l - 1
};
inline SmallDivisor SmallDivisorFor(int32_t steps) {
  int l = 0;
  while ((1 << l) < steps) ++l;
  return {static_cast<uint16_t>((65536u * ((1u << l) - static_cast<uint32_t>(steps))) / static_cast<uint32_t>(steps) + 1u),
          l - 1};
}
constexpr int32_t kSmallStepsMax = 257;
constexpr int32_t kByteWeightStepsMax = 127;

// Whether byte `i` of a run of pixels from a cell's start belongs to the
// pixel at `column` (0 to 3) of its 4-pixel cell.
constexpr bool DissolveByte(int i, int column) { return (i / 3) % 4 == column; }

// For each column, 0xFF at the bytes of 64 pixels (sixteen cells) that
// belong to it; the pattern repeats every 48 bytes.
struct DissolveMasks {
  alignas(64) uint8_t bytes[4][192];
};
constexpr DissolveMasks MakeDissolveMasks() {
  DissolveMasks m{};
  for (int column = 0; column < 4; ++column)
    for (int i = 0; i < 192; ++i) m.bytes[column][i] = DissolveByte(i, column) ? 0xFF : 0;
  return m;
}
inline constexpr DissolveMasks kDissolveMasks = MakeDissolveMasks();

// `span` widened by the pixels of a block starting at pixel `x` whose bytes
// differ: `bits` has a bit for every byte of the block, 64 to a word, in byte
// order.
inline void WidenSpan(PixelSpan& span, int x, const uint64_t* bits, int words) {
  int lo = -1, hi = -1;
  for (int k = 0; k < words; ++k)
    if (bits[k]) {
      if (lo < 0) lo = 64 * k + __builtin_ctzll(bits[k]);
      hi = 64 * k + 63 - __builtin_clzll(bits[k]);
    }
  if (lo < 0) return;
  if (span.first == span.last) span.first = x + lo / 3;
  span.last = x + hi / 3 + 1;
}

}  // namespace

}  // namespace polmea::kernel_forms
