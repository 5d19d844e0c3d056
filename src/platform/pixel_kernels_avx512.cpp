// SPDX-License-Identifier: GPL-3.0-or-later
// The AVX-512 forms of the pixel kernels. This whole file is built for that
// instruction set (-mavx512f -mavx512bw); the program calls it only on
// processors that have it.
#include "platform/pixel_kernels_forms.h"

#if defined(__x86_64__)
// GCC 12's AVX-512 headers start some conversions from an undefined register
// on purpose and then warn about it.
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#endif
#include <immintrin.h>

namespace polmea::kernel_forms {

namespace {

struct Avx512 {
  using V = __m512i;
  static constexpr size_t kBytes = 64;
  static V Load(const uint8_t* p) { return _mm512_loadu_si512(p); }
  static void Store(uint8_t* p, V v) { _mm512_storeu_si512(p, v); }
  static V Set16(short v) { return _mm512_set1_epi16(v); }
  static V And(V a, V b) { return _mm512_and_si512(a, b); }
  static V Or(V a, V b) { return _mm512_or_si512(a, b); }
  static V Add16(V a, V b) { return _mm512_add_epi16(a, b); }
  static V Sub16(V a, V b) { return _mm512_sub_epi16(a, b); }
  static V MulLo16(V a, V b) { return _mm512_mullo_epi16(a, b); }
  static V MulHi16(V a, V b) { return _mm512_mulhi_epu16(a, b); }
  static V Srl16(V a, int n) { return _mm512_srli_epi16(a, static_cast<unsigned>(n)); }
  static V Sll16(V a, int n) { return _mm512_slli_epi16(a, static_cast<unsigned>(n)); }
  static bool Zero(V v) { return _mm512_test_epi8_mask(v, v) == 0; }
};

}  // namespace

size_t ComposeAvx512(const SceneLayers& in, uint8_t* make, uint8_t* make2, uint8_t* make3, size_t count) {
  using Ops = Avx512;
  size_t i = 0;
  for (; i + Ops::kBytes <= count; i += Ops::kBytes) ComposeVectors<Ops>(in, make, make2, make3, i);
  return i;
}

namespace {

inline __m512i SumAvx512(__m512i a16, __m512i b16, __m512i fromWeight, __m512i toWeight) {
  return _mm512_add_epi16(_mm512_mullo_epi16(a16, fromWeight), _mm512_mullo_epi16(b16, toWeight));
}

inline __m512i DivideAvx512(__m512i x, __m512i magic, __m128i shift) {
  const __m512i t = _mm512_mulhi_epu16(x, magic);
  return _mm512_srl_epi16(_mm512_add_epi16(t, _mm512_srli_epi16(_mm512_sub_epi16(x, t), 1)), shift);
}

size_t CrossFadeAvx512Small(const uint8_t* from, const uint8_t* to,
                                                                 uint8_t* out, uint8_t* screen, size_t count,
                                                                 int32_t steps, int32_t step) {
  const SmallDivisor d = SmallDivisorFor(steps);
  const __m512i magic = _mm512_set1_epi16(static_cast<int16_t>(d.magic));
  const __m128i shift = _mm_cvtsi32_si128(d.shift);
  size_t i = 0;
  if (steps > kByteWeightStepsMax) {
    const __m512i zero = _mm512_setzero_si512();
    const __m512i fromWeight = _mm512_set1_epi16(static_cast<int16_t>(steps - step));
    const __m512i toWeight = _mm512_set1_epi16(static_cast<int16_t>(step));
    for (; i + 64 <= count; i += 64) {
      const __m512i a = _mm512_loadu_si512(from + i);
      const __m512i b = _mm512_loadu_si512(to + i);
      const __m512i lo = DivideAvx512(SumAvx512(_mm512_unpacklo_epi8(a, zero), _mm512_unpacklo_epi8(b, zero), fromWeight, toWeight), magic, shift);
      const __m512i hi = DivideAvx512(SumAvx512(_mm512_unpackhi_epi8(a, zero), _mm512_unpackhi_epi8(b, zero), fromWeight, toWeight), magic, shift);
      const __m512i bytes = _mm512_packus_epi16(lo, hi);
      _mm512_storeu_si512(out + i, bytes);
      if (screen != out) _mm512_storeu_si512(screen + i, bytes);
    }
    return i;
  }
  const __m512i weights = _mm512_set1_epi16(static_cast<int16_t>((steps - step) | step << 8));
  for (; i + 64 <= count; i += 64) {
    const __m512i a = _mm512_loadu_si512(from + i);
    const __m512i b = _mm512_loadu_si512(to + i);
    const __m512i lo = DivideAvx512(_mm512_maddubs_epi16(_mm512_unpacklo_epi8(a, b), weights), magic, shift);
    const __m512i hi = DivideAvx512(_mm512_maddubs_epi16(_mm512_unpackhi_epi8(a, b), weights), magic, shift);
    const __m512i bytes = _mm512_packus_epi16(lo, hi);
    _mm512_storeu_si512(out + i, bytes);
    if (screen != out) _mm512_storeu_si512(screen + i, bytes);
  }
  return i;
}

// The same with 512-bit registers: every step still works within 128-bit
// halves, so the byte order comes back the same way.
inline void CrossFadeAvx512Body(const uint8_t* from, const uint8_t* to, uint8_t* out, uint8_t* screen,
                                              size_t i,
                                              __m512i weights, bool byReciprocal, __m512 divisor,
                                              __m512 reciprocal, __m512 halfReciprocal) {
  const __m512i zero = _mm512_setzero_si512();
  const __m512i a = _mm512_loadu_si512(from + i);
  const __m512i b = _mm512_loadu_si512(to + i);
  const __m512i alo = _mm512_unpacklo_epi8(a, zero), ahi = _mm512_unpackhi_epi8(a, zero);
  const __m512i blo = _mm512_unpacklo_epi8(b, zero), bhi = _mm512_unpackhi_epi8(b, zero);
  __m512i q[4];
  const __m512i pairs[4] = {_mm512_unpacklo_epi16(alo, blo), _mm512_unpackhi_epi16(alo, blo),
                            _mm512_unpacklo_epi16(ahi, bhi), _mm512_unpackhi_epi16(ahi, bhi)};
  for (int k = 0; k < 4; ++k) {
    const __m512 sum = _mm512_cvtepi32_ps(_mm512_madd_epi16(pairs[k], weights));
    q[k] = _mm512_cvttps_epi32(byReciprocal ? _mm512_fmadd_ps(sum, reciprocal, halfReciprocal)
                                            : _mm512_div_ps(sum, divisor));
  }
  const __m512i lo = _mm512_packs_epi32(q[0], q[1]), hi = _mm512_packs_epi32(q[2], q[3]);
  const __m512i bytes = _mm512_packus_epi16(lo, hi);
  _mm512_storeu_si512(out + i, bytes);
  if (screen != out) _mm512_storeu_si512(screen + i, bytes);
}

}  // namespace

size_t CrossFadeAvx512(const uint8_t* from, const uint8_t* to, uint8_t* out,
                                                            uint8_t* screen, size_t count, int32_t steps,
                                                            int32_t step) {
  if (steps <= kSmallStepsMax) return CrossFadeAvx512Small(from, to, out, screen, count, steps, step);
  const __m512i weights = _mm512_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(steps - step) |
                                                                 static_cast<uint32_t>(step) << 16));
  const float inverse = 1.0f / static_cast<float>(steps);
  const __m512 divisor = _mm512_set1_ps(static_cast<float>(steps));
  const __m512 reciprocal = _mm512_set1_ps(inverse), halfReciprocal = _mm512_set1_ps(0.5f * inverse);
  const bool byReciprocal = steps <= 9999;
  size_t i = 0;
  for (; i + 64 <= count; i += 64)
    CrossFadeAvx512Body(from, to, out, screen, i, weights, byReciprocal, divisor, reciprocal, halfReciprocal);
  return i;
}

// Sixty-four pixels (sixteen cells, three vectors) at a time: the bytes of
// the column's pixel of every cell that differ from `work` are stored from
// `src` under a byte mask, and no other byte is written, so the screen need
// not be read.
int DissolveRowAvx512(const uint8_t* src, uint8_t* work, uint8_t* screen, int width, int column, PixelSpan& span) {
  __mmask64 mask[3];
  for (int k = 0; k < 3; ++k) {
    const __m512i bytes = _mm512_load_si512(kDissolveMasks.bytes[column] + 64 * k);
    mask[k] = _mm512_test_epi8_mask(bytes, bytes);
  }
  int x = 0;
  for (; x + 64 <= width; x += 64) {
    const size_t at = static_cast<size_t>(x) * 3;
    uint64_t differs[3];
    for (int k = 0; k < 3; ++k) {
      const __m512i s = _mm512_loadu_si512(src + at + 64 * k);
      const __m512i w = _mm512_loadu_si512(work + at + 64 * k);
      const __mmask64 ne = _mm512_mask_cmpneq_epu8_mask(mask[k], s, w);
      differs[k] = ne;
      if (!ne) continue;
      const __m512i v = _mm512_mask_blend_epi8(mask[k], w, s);
      _mm512_storeu_si512(work + at + 64 * k, v);
      if (screen) _mm512_storeu_si512(screen + at + 64 * k, v);
    }
    WidenSpan(span, x, differs, 3);
  }
  return x;
}

// Four vectors (256 bytes) compared at a time, and of a vector that differs
// only the bytes that differ stored: one pass that reads every byte once.
// The last bytes short of a vector go under a mask, so this form does all.
size_t CopyChangedAvx512(uint8_t* dst, const uint8_t* src, size_t count, ByteSpan& span) {
  bool any = span.first != span.last;
  // One vector at i, of the bytes in `lanes`.
  auto one = [&](size_t i, __mmask64 lanes) {
    const __m512i from = _mm512_maskz_loadu_epi8(lanes, src + i);
    const __mmask64 ne = _mm512_mask_cmpneq_epu8_mask(lanes, from, _mm512_maskz_loadu_epi8(lanes, dst + i));
    if (!ne) return;
    _mm512_mask_storeu_epi8(dst + i, ne, from);
    if (!any) span.first = i + static_cast<size_t>(__builtin_ctzll(ne));
    any = true;
    span.last = i + 64 - static_cast<size_t>(__builtin_clzll(ne));
  };
  size_t i = 0;
  for (; i + 256 <= count; i += 256) {
    __mmask64 ne = 0;
    for (int k = 0; k < 4; ++k)
      ne |= _mm512_cmpneq_epu8_mask(_mm512_loadu_si512(src + i + 64 * k), _mm512_loadu_si512(dst + i + 64 * k));
    if (ne == 0) continue;
    for (int k = 0; k < 4; ++k) one(i + 64 * k, ~__mmask64{0});
  }
  for (; i + 64 <= count; i += 64) one(i, ~__mmask64{0});
  if (i < count) one(i, (__mmask64{1} << (count - i)) - 1);
  return count;
}

}  // namespace polmea::kernel_forms

#endif  // __x86_64__
