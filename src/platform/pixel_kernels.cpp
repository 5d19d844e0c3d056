// Both kernels have a plain form for any processor and, on x86-64, vector
// forms for SSE2 (always there), AVX2 and AVX-512, picked once by what the
// processor has. The vector forms give the same bytes as the plain ones.
//
// The composition works on 16-bit lanes holding every other byte (the even
// bytes masked out, the odd ones shifted down), so that whole vectors load and
// store without widening or packing. x / 255 for x <= 65535 is exactly
// (x * 0x8081) >> 23, one high multiplication and one shift.
//
// The cross-fade's sum is below 2^24 and so exact in a float; a correctly
// rounded float division then truncates to the integer quotient as long as
// 1 / steps is larger than half a float step at 255 (2^-17), which holds far
// beyond the 32767 steps a script can ask for. Larger counts take the plain
// form. AVX2 and AVX-512 replace the division by a multiplication where that
// is exact too (see CrossFadeAvx2).
#include "platform/pixel_kernels.h"

#include <vector>

// The vector helpers are inlined into the kernel of their instruction set, so
// that vectors pass differently between instruction sets does not concern them.
#pragma GCC diagnostic ignored "-Wpsabi"
// GCC 12's AVX-512 headers start some conversions from an undefined register
// on purpose and then warn about it.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define POLMEA_X86 1
#include <immintrin.h>
#endif

namespace polmea {

namespace {

inline unsigned OverByte(unsigned below, unsigned layer, unsigned a) {
  return below * (255 - a) / 255 + layer * a / 255;
}

void ComposePlain(const SceneLayers& in, uint8_t* make, uint8_t* make2, uint8_t* make3, size_t from, size_t count) {
  for (size_t i = from; i < count; ++i) {
    unsigned v = in.bg[i];
    v = OverByte(v, in.char1[i], in.alpha1[i]);
    v = OverByte(v, in.char2[i], in.alpha2[i]);
    make[i] = make2[i] = static_cast<uint8_t>(v);
    make3[i] = static_cast<uint8_t>(OverByte(v, in.text[i], in.textAlpha[i]));
  }
}

void CrossFadePlain(const uint8_t* from, const uint8_t* to, uint8_t* out, uint8_t* screen, size_t start,
                    size_t count, int32_t steps, int32_t step) {
  for (size_t i = start; i < count; ++i) {
    const int64_t q = (int64_t{from[i]} * (steps - step) + int64_t{to[i]} * step) / steps;
    out[i] = screen[i] = static_cast<uint8_t>(q > 255 ? 255 : q < 0 ? 0 : q);
  }
}

#ifdef POLMEA_X86

// One composition body for every vector width: V is the register type, and
// the Ops give its load, store and 16-bit lane operations.
template <class Ops>
inline void ComposeVectors(const SceneLayers& in, uint8_t* make, uint8_t* make2, uint8_t* make3, size_t i) {
  using V = typename Ops::V;
  const V lowBytes = Ops::Set16(0x00FF), full = Ops::Set16(255), k = Ops::Set16(static_cast<short>(0x8081));
  auto div255 = [&](V x) { return Ops::Srl16(Ops::MulHi16(x, k), 7); };
  auto over = [&](V below, V layer, V a) {
    return Ops::Add16(div255(Ops::MulLo16(below, Ops::Sub16(full, a))), div255(Ops::MulLo16(layer, a)));
  };
  auto even = [&](const uint8_t* p) { return Ops::And(Ops::Load(p + i), lowBytes); };
  auto odd = [&](const uint8_t* p) { return Ops::Srl16(Ops::Load(p + i), 8); };
  V ve = even(in.bg), vo = odd(in.bg);
  ve = over(ve, even(in.char1), even(in.alpha1));
  vo = over(vo, odd(in.char1), odd(in.alpha1));
  ve = over(ve, even(in.char2), even(in.alpha2));
  vo = over(vo, odd(in.char2), odd(in.alpha2));
  const V scene = Ops::Or(ve, Ops::Sll16(vo, 8));
  Ops::Store(make + i, scene);
  Ops::Store(make2 + i, scene);
  const V te = over(ve, even(in.text), even(in.textAlpha));
  const V to = over(vo, odd(in.text), odd(in.textAlpha));
  Ops::Store(make3 + i, Ops::Or(te, Ops::Sll16(to, 8)));
}

struct Sse2 {
  using V = __m128i;
  static constexpr size_t kBytes = 16;
  static V Load(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const V*>(p)); }
  static void Store(uint8_t* p, V v) { _mm_storeu_si128(reinterpret_cast<V*>(p), v); }
  static V Set16(short v) { return _mm_set1_epi16(v); }
  static V And(V a, V b) { return _mm_and_si128(a, b); }
  static V Or(V a, V b) { return _mm_or_si128(a, b); }
  static V Add16(V a, V b) { return _mm_add_epi16(a, b); }
  static V Sub16(V a, V b) { return _mm_sub_epi16(a, b); }
  static V MulLo16(V a, V b) { return _mm_mullo_epi16(a, b); }
  static V MulHi16(V a, V b) { return _mm_mulhi_epu16(a, b); }
  static V Srl16(V a, int n) { return _mm_srli_epi16(a, n); }
  static V Sll16(V a, int n) { return _mm_slli_epi16(a, n); }
};

__attribute__((flatten)) void ComposeSse2(const SceneLayers& in, uint8_t* make, uint8_t* make2, uint8_t* make3, size_t count) {
  size_t i = 0;
  for (; i + Sse2::kBytes <= count; i += Sse2::kBytes) ComposeVectors<Sse2>(in, make, make2, make3, i);
  ComposePlain(in, make, make2, make3, i, count);
}

#define POLMEA_AVX2 __attribute__((target("avx2,fma")))
struct Avx2 {
  using V = __m256i;
  static constexpr size_t kBytes = 32;
  POLMEA_AVX2 static V Load(const uint8_t* p) { return _mm256_loadu_si256(reinterpret_cast<const V*>(p)); }
  POLMEA_AVX2 static void Store(uint8_t* p, V v) { _mm256_storeu_si256(reinterpret_cast<V*>(p), v); }
  POLMEA_AVX2 static V Set16(short v) { return _mm256_set1_epi16(v); }
  POLMEA_AVX2 static V And(V a, V b) { return _mm256_and_si256(a, b); }
  POLMEA_AVX2 static V Or(V a, V b) { return _mm256_or_si256(a, b); }
  POLMEA_AVX2 static V Add16(V a, V b) { return _mm256_add_epi16(a, b); }
  POLMEA_AVX2 static V Sub16(V a, V b) { return _mm256_sub_epi16(a, b); }
  POLMEA_AVX2 static V MulLo16(V a, V b) { return _mm256_mullo_epi16(a, b); }
  POLMEA_AVX2 static V MulHi16(V a, V b) { return _mm256_mulhi_epu16(a, b); }
  POLMEA_AVX2 static V Srl16(V a, int n) { return _mm256_srli_epi16(a, n); }
  POLMEA_AVX2 static V Sll16(V a, int n) { return _mm256_slli_epi16(a, n); }
};

__attribute__((flatten)) POLMEA_AVX2 void ComposeAvx2(const SceneLayers& in, uint8_t* make, uint8_t* make2, uint8_t* make3, size_t count) {
  size_t i = 0;
  for (; i + Avx2::kBytes <= count; i += Avx2::kBytes) ComposeVectors<Avx2>(in, make, make2, make3, i);
  ComposePlain(in, make, make2, make3, i, count);
}

#define POLMEA_AVX512 __attribute__((target("avx512f,avx512bw")))
struct Avx512 {
  using V = __m512i;
  static constexpr size_t kBytes = 64;
  POLMEA_AVX512 static V Load(const uint8_t* p) { return _mm512_loadu_si512(p); }
  POLMEA_AVX512 static void Store(uint8_t* p, V v) { _mm512_storeu_si512(p, v); }
  POLMEA_AVX512 static V Set16(short v) { return _mm512_set1_epi16(v); }
  POLMEA_AVX512 static V And(V a, V b) { return _mm512_and_si512(a, b); }
  POLMEA_AVX512 static V Or(V a, V b) { return _mm512_or_si512(a, b); }
  POLMEA_AVX512 static V Add16(V a, V b) { return _mm512_add_epi16(a, b); }
  POLMEA_AVX512 static V Sub16(V a, V b) { return _mm512_sub_epi16(a, b); }
  POLMEA_AVX512 static V MulLo16(V a, V b) { return _mm512_mullo_epi16(a, b); }
  POLMEA_AVX512 static V MulHi16(V a, V b) { return _mm512_mulhi_epu16(a, b); }
  POLMEA_AVX512 static V Srl16(V a, int n) { return _mm512_srli_epi16(a, static_cast<unsigned>(n)); }
  POLMEA_AVX512 static V Sll16(V a, int n) { return _mm512_slli_epi16(a, static_cast<unsigned>(n)); }
};

__attribute__((flatten)) POLMEA_AVX512 void ComposeAvx512(const SceneLayers& in, uint8_t* make, uint8_t* make2, uint8_t* make3,
                                 size_t count) {
  size_t i = 0;
  for (; i + Avx512::kBytes <= count; i += Avx512::kBytes) ComposeVectors<Avx512>(in, make, make2, make3, i);
  ComposePlain(in, make, make2, make3, i, count);
}

void CrossFadeSse2(const uint8_t* from, const uint8_t* to, uint8_t* out, uint8_t* screen, size_t count,
                   int32_t steps, int32_t step) {
  const __m128 fromWeight = _mm_set1_ps(static_cast<float>(steps - step));
  const __m128 toWeight = _mm_set1_ps(static_cast<float>(step));
  const __m128 divisor = _mm_set1_ps(static_cast<float>(steps));
  const __m128i zero = _mm_setzero_si128();
  // Four quotients of four bytes each, from the bytes widened to 16 bits.
  auto quarter = [&](__m128i a16, __m128i b16, bool high) {
    __m128i a = high ? _mm_unpackhi_epi16(a16, zero) : _mm_unpacklo_epi16(a16, zero);
    __m128i b = high ? _mm_unpackhi_epi16(b16, zero) : _mm_unpacklo_epi16(b16, zero);
    __m128 sum = _mm_add_ps(_mm_mul_ps(_mm_cvtepi32_ps(a), fromWeight), _mm_mul_ps(_mm_cvtepi32_ps(b), toWeight));
    return _mm_cvttps_epi32(_mm_div_ps(sum, divisor));
  };
  size_t i = 0;
  for (; i + 16 <= count; i += 16) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + i));
    const __m128i alo = _mm_unpacklo_epi8(a, zero), ahi = _mm_unpackhi_epi8(a, zero);
    const __m128i blo = _mm_unpacklo_epi8(b, zero), bhi = _mm_unpackhi_epi8(b, zero);
    const __m128i lo = _mm_packs_epi32(quarter(alo, blo, false), quarter(alo, blo, true));
    const __m128i hi = _mm_packs_epi32(quarter(ahi, bhi, false), quarter(ahi, bhi, true));
    const __m128i bytes = _mm_packus_epi16(lo, hi);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), bytes);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(screen + i), bytes);
  }
  CrossFadePlain(from, to, out, screen, i, count, steps, step);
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
SmallDivisor SmallDivisorFor(int32_t steps) {
  int l = 0;
  while ((1 << l) < steps) ++l;
  return {static_cast<uint16_t>((65536u * ((1u << l) - static_cast<uint32_t>(steps))) / static_cast<uint32_t>(steps) + 1u),
          l - 1};
}
constexpr int32_t kSmallStepsMax = 257;
constexpr int32_t kByteWeightStepsMax = 127;

POLMEA_AVX2 inline __m256i SumAvx2(__m256i a16, __m256i b16, __m256i fromWeight, __m256i toWeight) {
  return _mm256_add_epi16(_mm256_mullo_epi16(a16, fromWeight), _mm256_mullo_epi16(b16, toWeight));
}

POLMEA_AVX2 inline __m256i DivideAvx2(__m256i x, __m256i magic, __m128i shift) {
  const __m256i t = _mm256_mulhi_epu16(x, magic);
  return _mm256_srl_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(_mm256_sub_epi16(x, t), 1)), shift);
}

__attribute__((flatten)) POLMEA_AVX2 void CrossFadeAvx2Small(const uint8_t* from, const uint8_t* to, uint8_t* out,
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
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(screen + i), bytes);
    }
    return CrossFadePlain(from, to, out, screen, i, count, steps, step);
  }
  const __m256i weights = _mm256_set1_epi16(static_cast<int16_t>((steps - step) | step << 8));
  for (; i + 32 <= count; i += 32) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(to + i));
    const __m256i lo = DivideAvx2(_mm256_maddubs_epi16(_mm256_unpacklo_epi8(a, b), weights), magic, shift);
    const __m256i hi = DivideAvx2(_mm256_maddubs_epi16(_mm256_unpackhi_epi8(a, b), weights), magic, shift);
    const __m256i bytes = _mm256_packus_epi16(lo, hi);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), bytes);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(screen + i), bytes);
  }
  CrossFadePlain(from, to, out, screen, i, count, steps, step);
}

POLMEA_AVX512 inline __m512i SumAvx512(__m512i a16, __m512i b16, __m512i fromWeight, __m512i toWeight) {
  return _mm512_add_epi16(_mm512_mullo_epi16(a16, fromWeight), _mm512_mullo_epi16(b16, toWeight));
}

POLMEA_AVX512 inline __m512i DivideAvx512(__m512i x, __m512i magic, __m128i shift) {
  const __m512i t = _mm512_mulhi_epu16(x, magic);
  return _mm512_srl_epi16(_mm512_add_epi16(t, _mm512_srli_epi16(_mm512_sub_epi16(x, t), 1)), shift);
}

__attribute__((flatten)) POLMEA_AVX512 void CrossFadeAvx512Small(const uint8_t* from, const uint8_t* to,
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
      _mm512_storeu_si512(screen + i, bytes);
    }
    return CrossFadePlain(from, to, out, screen, i, count, steps, step);
  }
  const __m512i weights = _mm512_set1_epi16(static_cast<int16_t>((steps - step) | step << 8));
  for (; i + 64 <= count; i += 64) {
    const __m512i a = _mm512_loadu_si512(from + i);
    const __m512i b = _mm512_loadu_si512(to + i);
    const __m512i lo = DivideAvx512(_mm512_maddubs_epi16(_mm512_unpacklo_epi8(a, b), weights), magic, shift);
    const __m512i hi = DivideAvx512(_mm512_maddubs_epi16(_mm512_unpackhi_epi8(a, b), weights), magic, shift);
    const __m512i bytes = _mm512_packus_epi16(lo, hi);
    _mm512_storeu_si512(out + i, bytes);
    _mm512_storeu_si512(screen + i, bytes);
  }
  CrossFadePlain(from, to, out, screen, i, count, steps, step);
}

// Per 128-bit half: the bytes widened to 16 bits and paired (from, to), so
// that one multiply-add gives the sum from * (steps - step) + to * step in 32
// bits. Every step stays within its 128-bit half, so the packs at the end
// restore the byte order.
POLMEA_AVX2 inline void CrossFadeAvx2Body(const uint8_t* from, const uint8_t* to, uint8_t* out, uint8_t* screen,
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
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(screen + i), bytes);
}

// Up to 9999 steps the quotient is (sum + 1/2) times the reciprocal, with no
// division: the exact value lies at least 1 / (2 * steps) >= 5e-5 away from
// the integers around it, and the two roundings (of the reciprocal and of the
// fused multiply-add) move it by at most 256 * 2^-23 = 3.1e-5. Beyond, a
// division.
__attribute__((flatten)) POLMEA_AVX2 void CrossFadeAvx2(const uint8_t* from, const uint8_t* to, uint8_t* out,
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
  CrossFadePlain(from, to, out, screen, i, count, steps, step);
}

// The same with 512-bit registers: every step still works within 128-bit
// halves, so the byte order comes back the same way.
POLMEA_AVX512 inline void CrossFadeAvx512Body(const uint8_t* from, const uint8_t* to, uint8_t* out, uint8_t* screen,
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
  _mm512_storeu_si512(screen + i, bytes);
}

__attribute__((flatten)) POLMEA_AVX512 void CrossFadeAvx512(const uint8_t* from, const uint8_t* to, uint8_t* out,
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
  CrossFadePlain(from, to, out, screen, i, count, steps, step);
}

#endif  // POLMEA_X86

void ComposeAll(const SceneLayers& in, uint8_t* make, uint8_t* make2, uint8_t* make3, size_t count) {
  ComposePlain(in, make, make2, make3, 0, count);
}

void CrossFadeAll(const uint8_t* from, const uint8_t* to, uint8_t* out, uint8_t* screen, size_t count,
                  int32_t steps, int32_t step) {
  CrossFadePlain(from, to, out, screen, 0, count, steps, step);
}

struct Kernels {
  KernelSet set;
  void (*compose)(const SceneLayers&, uint8_t*, uint8_t*, uint8_t*, size_t);
  void (*crossFade)(const uint8_t*, const uint8_t*, uint8_t*, uint8_t*, size_t, int32_t, int32_t);
};

std::vector<Kernels> Available() {
  std::vector<Kernels> all{{KernelSet::Plain, ComposeAll, CrossFadeAll}};
#ifdef POLMEA_X86
  __builtin_cpu_init();
  all.push_back({KernelSet::Sse2, ComposeSse2, CrossFadeSse2});
  if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma"))
    all.push_back({KernelSet::Avx2, ComposeAvx2, CrossFadeAvx2});
  if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw"))
    all.push_back({KernelSet::Avx512, ComposeAvx512, CrossFadeAvx512});
#endif
  return all;
}

// The best set the processor has, unless a test chose another.
Kernels& Current() {
  static Kernels current = Available().back();
  return current;
}

}  // namespace

std::vector<KernelSet> AvailableKernelSets() {
  std::vector<KernelSet> sets;
  for (const Kernels& k : Available()) sets.push_back(k.set);
  return sets;
}

void UseKernelSet(KernelSet set) {
  for (const Kernels& k : Available())
    if (k.set == set) Current() = k;
}

void ComposeBytes(const SceneLayers& in, uint8_t* make, uint8_t* make2, uint8_t* make3, size_t count) {
  Current().compose(in, make, make2, make3, count);
}

void CrossFadeBytes(const uint8_t* from, const uint8_t* to, uint8_t* out, uint8_t* screen, size_t count,
                    int32_t steps, int32_t step) {
  if (!screen) screen = out;
  if (steps <= 32767 && step > 0 && step < steps) Current().crossFade(from, to, out, screen, count, steps, step);
  else CrossFadePlain(from, to, out, screen, 0, count, steps, step);
}

}  // namespace polmea
