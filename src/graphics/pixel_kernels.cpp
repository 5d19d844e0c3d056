// Both kernels run on vectors of bytes widened to 16-bit (composition) or
// 32-bit (cross-fade) lanes, written with the compiler's vector types so that
// they stay portable; on x86-64 each is built for AVX-512, AVX2 and the
// baseline, and the loader picks the best the processor has.
#include "graphics/pixel_kernels.h"

#include <cstring>

// The vector helpers are always inlined into each build of a kernel, so the
// warning that vector arguments pass differently per instruction set does not
// concern them.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace polmea {

namespace {

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(__SANITIZE_ADDRESS__)
#define POLMEA_CLONES __attribute__((target_clones("arch=x86-64-v4", "arch=x86-64-v3", "default")))
#else
#define POLMEA_CLONES
#endif

constexpr size_t kLanes = 32;
using Bytes = uint8_t __attribute__((vector_size(kLanes)));
using Words = uint16_t __attribute__((vector_size(kLanes * 2)));

[[gnu::always_inline]] inline Words Load(const uint8_t* p) {
  Bytes b;
  std::memcpy(&b, p, sizeof b);
  return __builtin_convertvector(b, Words);
}

[[gnu::always_inline]] inline void Store(uint8_t* p, Words w) {
  Bytes b = __builtin_convertvector(w, Bytes);
  std::memcpy(p, &b, sizeof b);
}

// x / 255 for 0 <= x <= 65025, exact, in 16-bit lanes.
[[gnu::always_inline]] inline Words Div255(Words x) { return (x + 1 + (x >> 8)) >> 8; }

// A layer byte over what lies below, weighted by the mask byte. With a = 0 the
// result is `below` and with a = 255 it is `layer`, so no lane needs a test.
[[gnu::always_inline]] inline Words Over(Words below, Words layer, Words a) {
  return Div255(below * (255 - a)) + Div255(layer * a);
}

inline unsigned OverByte(unsigned below, unsigned layer, unsigned a) {
  return below * (255 - a) / 255 + layer * a / 255;
}

}  // namespace

POLMEA_CLONES
void ComposeBytes(const SceneLayers& in, uint8_t* __restrict make, uint8_t* __restrict make2,
                  uint8_t* __restrict make3, size_t count) {
  size_t i = 0;
  for (; i + kLanes <= count; i += kLanes) {
    Words v = Load(in.bg + i);
    v = Over(v, Load(in.char1 + i), Load(in.alpha1 + i));
    v = Over(v, Load(in.char2 + i), Load(in.alpha2 + i));
    Store(make + i, v);
    Store(make2 + i, v);
    Store(make3 + i, Over(v, Load(in.text + i), Load(in.textAlpha + i)));
  }
  for (; i < count; ++i) {
    unsigned v = in.bg[i];
    v = OverByte(v, in.char1[i], in.alpha1[i]);
    v = OverByte(v, in.char2[i], in.alpha2[i]);
    make[i] = make2[i] = static_cast<uint8_t>(v);
    make3[i] = static_cast<uint8_t>(OverByte(v, in.text[i], in.textAlpha[i]));
  }
}

namespace {

constexpr size_t kFadeLanes = 16;
using FadeBytes = uint8_t __attribute__((vector_size(kFadeLanes)));
using Floats = float __attribute__((vector_size(kFadeLanes * 4)));
using Ints = int32_t __attribute__((vector_size(kFadeLanes * 4)));

}  // namespace

// The sum is below 2^24 and so exact in a float; a correctly rounded float
// division then truncates to the integer quotient as long as 1 / steps is
// larger than half a float step at 255 (2^-17), which holds up to 65535 steps.
POLMEA_CLONES
void CrossFadeBytes(const uint8_t* __restrict from, const uint8_t* __restrict to, uint8_t* __restrict out,
                    size_t count, int32_t steps, int32_t step) {
  size_t i = 0;
  if (steps <= 65535) {
    const float fromWeight = static_cast<float>(steps - step), toWeight = static_cast<float>(step);
    const float divisor = static_cast<float>(steps);
    for (; i + kFadeLanes <= count; i += kFadeLanes) {
      FadeBytes a, b;
      std::memcpy(&a, from + i, sizeof a);
      std::memcpy(&b, to + i, sizeof b);
      Floats sum = __builtin_convertvector(a, Floats) * fromWeight + __builtin_convertvector(b, Floats) * toWeight;
      Ints q = __builtin_convertvector(sum / divisor, Ints);
      q = q > 255 ? 255 : q;
      FadeBytes r = __builtin_convertvector(q, FadeBytes);
      std::memcpy(out + i, &r, sizeof r);
    }
  }
  for (; i < count; ++i) {
    int64_t sum = int64_t{from[i]} * (steps - step) + int64_t{to[i]} * step;
    int64_t q = sum / steps;
    out[i] = static_cast<uint8_t>(q > 255 ? 255 : q);
  }
}

}  // namespace polmea
