// SPDX-License-Identifier: GPL-3.0-or-later
// The AVX2 forms of the pixel kernels. This whole file is built for that
// instruction set (-mavx2 -mfma); the program calls it only on processors
// that have it.
#include "platform/pixel_kernels_forms.h"

#if defined(__x86_64__)
#include <immintrin.h>

namespace polmea::kernel_forms {

namespace {

struct Avx2 {
  using V = __m256i;
  static constexpr size_t kBytes = 32;
  static V Load(const uint8_t* p) { return _mm256_loadu_si256(reinterpret_cast<const V*>(p)); }
  static void Store(uint8_t* p, V v) { _mm256_storeu_si256(reinterpret_cast<V*>(p), v); }
  static V Set16(short v) { return _mm256_set1_epi16(v); }
  static V And(V a, V b) { return _mm256_and_si256(a, b); }
  static V Or(V a, V b) { return _mm256_or_si256(a, b); }
  static V Add16(V a, V b) { return _mm256_add_epi16(a, b); }
  static V Sub16(V a, V b) { return _mm256_sub_epi16(a, b); }
  static V MulLo16(V a, V b) { return _mm256_mullo_epi16(a, b); }
  static V MulHi16(V a, V b) { return _mm256_mulhi_epu16(a, b); }
  static V Srl16(V a, int n) { return _mm256_srli_epi16(a, n); }
  static V Sll16(V a, int n) { return _mm256_slli_epi16(a, n); }
  static bool Zero(V v) { return _mm256_testz_si256(v, v) != 0; }
};

}  // namespace

size_t ComposeAvx2(const SceneLayers& in, uint8_t* make, uint8_t* make2, uint8_t* make3, size_t count) {
  using Ops = Avx2;
  size_t i = 0;
  for (; i + Ops::kBytes <= count; i += Ops::kBytes) ComposeVectors<Ops>(in, make, make2, make3, i);
  return i;
}

namespace {

inline __m256i SumAvx2(__m256i a16, __m256i b16, __m256i fromWeight, __m256i toWeight) {
  return _mm256_add_epi16(_mm256_mullo_epi16(a16, fromWeight), _mm256_mullo_epi16(b16, toWeight));
}

inline __m256i DivideAvx2(__m256i x, __m256i magic, __m128i shift) {
  const __m256i t = _mm256_mulhi_epu16(x, magic);
  return _mm256_srl_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(_mm256_sub_epi16(x, t), 1)), shift);
}

size_t CrossFadeAvx2Small(const uint8_t* from, const uint8_t* to, uint8_t* out,
                                                             uint8_t* screen, size_t count, int32_t steps,
                                                             int32_t step) {
  const SmallDivisor d = SmallDivisorFor(steps);
  const __m256i magic = _mm256_set1_epi16(static_cast<int16_t>(d.magic));
  const __m128i shift = _mm_cvtsi32_si128(d.shift);
  size_t i = 0;
  if (steps > kByteWeightStepsMax) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i fromWeight = _mm256_set1_epi16(static_cast<int16_t>(steps - step));
    const __m256i toWeight = _mm256_set1_epi16(static_cast<int16_t>(step));
    for (; i + 32 <= count; i += 32) {
      const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i));
      const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(to + i));
      const __m256i lo = DivideAvx2(SumAvx2(_mm256_unpacklo_epi8(a, zero), _mm256_unpacklo_epi8(b, zero), fromWeight, toWeight), magic, shift);
      const __m256i hi = DivideAvx2(SumAvx2(_mm256_unpackhi_epi8(a, zero), _mm256_unpackhi_epi8(b, zero), fromWeight, toWeight), magic, shift);
      const __m256i bytes = _mm256_packus_epi16(lo, hi);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), bytes);
      if (screen != out) _mm256_storeu_si256(reinterpret_cast<__m256i*>(screen + i), bytes);
    }
    return i;
  }
  const __m256i weights = _mm256_set1_epi16(static_cast<int16_t>((steps - step) | step << 8));
  for (; i + 32 <= count; i += 32) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(to + i));
    const __m256i lo = DivideAvx2(_mm256_maddubs_epi16(_mm256_unpacklo_epi8(a, b), weights), magic, shift);
    const __m256i hi = DivideAvx2(_mm256_maddubs_epi16(_mm256_unpackhi_epi8(a, b), weights), magic, shift);
    const __m256i bytes = _mm256_packus_epi16(lo, hi);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), bytes);
    if (screen != out) _mm256_storeu_si256(reinterpret_cast<__m256i*>(screen + i), bytes);
  }
  return i;
}

// Per 128-bit half: the bytes widened to 16 bits and paired (from, to), so
// that one multiply-add gives the sum from * (steps - step) + to * step in 32
// bits. Every step stays within its 128-bit half, so the packs at the end
// restore the byte order.
inline void CrossFadeAvx2Body(const uint8_t* from, const uint8_t* to, uint8_t* out, uint8_t* screen,
                                          size_t i,
                                          __m256i weights, bool byReciprocal, __m256 divisor, __m256 reciprocal,
                                          __m256 halfReciprocal) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i));
  const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(to + i));
  const __m256i alo = _mm256_unpacklo_epi8(a, zero), ahi = _mm256_unpackhi_epi8(a, zero);
  const __m256i blo = _mm256_unpacklo_epi8(b, zero), bhi = _mm256_unpackhi_epi8(b, zero);
  __m256i q[4];
  const __m256i pairs[4] = {_mm256_unpacklo_epi16(alo, blo), _mm256_unpackhi_epi16(alo, blo),
                            _mm256_unpacklo_epi16(ahi, bhi), _mm256_unpackhi_epi16(ahi, bhi)};
  for (int k = 0; k < 4; ++k) {
    const __m256 sum = _mm256_cvtepi32_ps(_mm256_madd_epi16(pairs[k], weights));
    q[k] = _mm256_cvttps_epi32(byReciprocal ? _mm256_fmadd_ps(sum, reciprocal, halfReciprocal)
                                            : _mm256_div_ps(sum, divisor));
  }
  const __m256i lo = _mm256_packs_epi32(q[0], q[1]), hi = _mm256_packs_epi32(q[2], q[3]);
  const __m256i bytes = _mm256_packus_epi16(lo, hi);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), bytes);
  if (screen != out) _mm256_storeu_si256(reinterpret_cast<__m256i*>(screen + i), bytes);
}

}  // namespace

// Up to 9999 steps the quotient is (sum + 1/2) times the reciprocal, with no
// division: the exact value lies at least 1 / (2 * steps) >= 5e-5 away from
// the integers around it, and the two roundings (of the reciprocal and of the
// fused multiply-add) move it by at most 256 * 2^-23 = 3.1e-5. Beyond, a
// division.
size_t CrossFadeAvx2(const uint8_t* from, const uint8_t* to, uint8_t* out,
                                                        uint8_t* screen, size_t count, int32_t steps, int32_t step) {
  if (steps <= kSmallStepsMax) return CrossFadeAvx2Small(from, to, out, screen, count, steps, step);
  const __m256i weights = _mm256_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(steps - step) |
                                                                 static_cast<uint32_t>(step) << 16));
  const float inverse = 1.0f / static_cast<float>(steps);
  const __m256 divisor = _mm256_set1_ps(static_cast<float>(steps));
  const __m256 reciprocal = _mm256_set1_ps(inverse), halfReciprocal = _mm256_set1_ps(0.5f * inverse);
  const bool byReciprocal = steps <= 9999;
  size_t i = 0;
  for (; i + 32 <= count; i += 32)
    CrossFadeAvx2Body(from, to, out, screen, i, weights, byReciprocal, divisor, reciprocal, halfReciprocal);
  return i;
}

// Thirty-two pixels (eight cells, three vectors) at a time: the column's
// pixel of every cell blended in from `src` under a byte mask, the rest of
// `work` kept, and the vector stored to `work` and the screen, which held
// what `work` held, where one of its masked bytes differed.
int DissolveRowAvx2(const uint8_t* src, uint8_t* work, uint8_t* screen, int width, int column, PixelSpan& span) {
  const uint8_t* maskBytes = kDissolveMasks.bytes[column];
  __m256i mask[3];
  for (int k = 0; k < 3; ++k) mask[k] = _mm256_load_si256(reinterpret_cast<const __m256i*>(maskBytes + 32 * k));
  int x = 0;
  for (; x + 32 <= width; x += 32) {
    const size_t at = static_cast<size_t>(x) * 3;
    uint64_t differs[2] = {};
    for (int k = 0; k < 3; ++k) {
      auto* w = reinterpret_cast<__m256i*>(work + at + 32 * k);
      const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + at + 32 * k));
      const __m256i old = _mm256_loadu_si256(w);
      const __m256i differing = _mm256_andnot_si256(_mm256_cmpeq_epi8(s, old), mask[k]);
      const auto ne = static_cast<uint32_t>(_mm256_movemask_epi8(differing));
      if (ne == 0) continue;
      const __m256i v = _mm256_blendv_epi8(old, s, mask[k]);
      _mm256_storeu_si256(w, v);
      if (screen) _mm256_storeu_si256(reinterpret_cast<__m256i*>(screen + at + 32 * k), v);
      // Bytes 32k .. 32k + 31 of the block's 96.
      differs[k / 2] |= static_cast<uint64_t>(ne) << (32 * (k % 2));
    }
    WidenSpan(span, x, differs, 2);
  }
  return x;
}

// Four vectors (128 bytes) compared at a time, and the vectors that differ
// stored: one pass that reads every byte once.
size_t CopyChangedAvx2(uint8_t* dst, const uint8_t* src, size_t count, ByteSpan& span) {
  bool any = span.first != span.last;
  auto load = [](const uint8_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); };
  auto one = [&](size_t i) {
    const __m256i from = load(src + i);
    const uint32_t ne = ~static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(from, load(dst + i))));
    if (!ne) return;
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), from);
    if (!any) span.first = i + static_cast<size_t>(__builtin_ctz(ne));
    any = true;
    span.last = i + 32 - static_cast<size_t>(__builtin_clz(ne));
  };
  size_t i = 0;
  for (; i + 128 <= count; i += 128) {
    __m256i eq = _mm256_set1_epi8(-1);
    for (int k = 0; k < 4; ++k)
      eq = _mm256_and_si256(eq, _mm256_cmpeq_epi8(load(src + i + 32 * k), load(dst + i + 32 * k)));
    if (static_cast<uint32_t>(_mm256_movemask_epi8(eq)) == 0xFFFFFFFFu) continue;
    for (int k = 0; k < 4; ++k) one(i + 32 * k);
  }
  for (; i + 32 <= count; i += 32) one(i);
  return i;
}

}  // namespace polmea::kernel_forms

#endif  // __x86_64__
