// SPDX-License-Identifier: GPL-3.0-or-later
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
//
// SSE2 is part of every x86-64 processor, so its form is built here with the
// rest; the AVX2 and AVX-512 forms are in files of their own, each built for
// its set (pixel_kernels_forms.h).
#include "platform/pixel_kernels.h"

#include <cstring>
#include <vector>

#include "platform/pixel_kernels_forms.h"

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
    // A null mask is all zeros, which leaves the byte below as it is.
    unsigned v = in.bg[i];
    if (in.alpha1) v = OverByte(v, in.char1[i], in.alpha1[i]);
    if (in.alpha2) v = OverByte(v, in.char2[i], in.alpha2[i]);
    make[i] = make2[i] = static_cast<uint8_t>(v);
    make3[i] = static_cast<uint8_t>(in.textAlpha ? OverByte(v, in.text[i], in.textAlpha[i]) : v);
  }
}

void CrossFadePlain(const uint8_t* from, const uint8_t* to, uint8_t* out, uint8_t* screen, size_t start,
                    size_t count, int32_t steps, int32_t step) {
  for (size_t i = start; i < count; ++i) {
    const int64_t q = (int64_t{from[i]} * (steps - step) + int64_t{to[i]} * step) / steps;
    out[i] = screen[i] = static_cast<uint8_t>(q > 255 ? 255 : q < 0 ? 0 : q);
  }
}

PixelSpan DissolveRowPlain(const uint8_t* src, uint8_t* work, uint8_t* screen, int from, int width, int column,
                           PixelSpan span) {
  for (int x = from + column; x < width; x += 4) {
    const size_t at = static_cast<size_t>(x) * 3;
    if (work[at] == src[at] && work[at + 1] == src[at + 1] && work[at + 2] == src[at + 2]) continue;
    for (size_t k = at; k < at + 3; ++k) work[k] = src[k];
    if (screen)
      for (size_t k = at; k < at + 3; ++k) screen[k] = src[k];
    if (span.first == span.last) span.first = x;
    span.last = x + 1;
  }
  return span;
}

ByteSpan CopyChangedPlain(uint8_t* dst, const uint8_t* src, size_t from, size_t count, ByteSpan span) {
  bool any = span.first != span.last;
  for (size_t i = from; i < count; ++i) {
    if (dst[i] == src[i]) continue;
    dst[i] = src[i];
    if (!any) span.first = i;
    any = true;
    span.last = i + 1;
  }
  return span;
}

ByteSpan CopyChangedAll(uint8_t* dst, const uint8_t* src, size_t count) {
  return CopyChangedPlain(dst, src, 0, count, {});
}

PixelSpan DissolveRowAll(const uint8_t* src, uint8_t* work, uint8_t* screen, int width, int column) {
  return DissolveRowPlain(src, work, screen, 0, width, column, {});
}

#ifdef POLMEA_X86

// Sixteen pixels (48 bytes, four cells, three vectors) at a time: the
// column's pixel of each cell taken from `src` under a byte mask, the rest of
// `work` kept, and the vector stored to `work` and the screen, which held
// what `work` held, where one of its masked bytes differed.
PixelSpan DissolveRowSse2(const uint8_t* src, uint8_t* work, uint8_t* screen, int width, int column) {
  const auto* m = reinterpret_cast<const __m128i*>(kernel_forms::kDissolveMasks.bytes[column]);
  const __m128i mask[3] = {_mm_load_si128(m), _mm_load_si128(m + 1), _mm_load_si128(m + 2)};
  PixelSpan span;
  int x = 0;
  for (; x + 16 <= width; x += 16) {
    const size_t at = static_cast<size_t>(x) * 3;
    uint64_t differs = 0;
    for (int k = 0; k < 3; ++k) {
      auto* w = reinterpret_cast<__m128i*>(work + at + 16 * k);
      const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + at + 16 * k));
      const __m128i old = _mm_loadu_si128(w);
      const auto ne = static_cast<uint32_t>(_mm_movemask_epi8(_mm_andnot_si128(_mm_cmpeq_epi8(s, old), mask[k])));
      if (ne == 0) continue;
      const __m128i v = _mm_or_si128(_mm_and_si128(s, mask[k]), _mm_andnot_si128(mask[k], old));
      _mm_storeu_si128(w, v);
      if (screen) _mm_storeu_si128(reinterpret_cast<__m128i*>(screen + at + 16 * k), v);
      differs |= static_cast<uint64_t>(ne) << (16 * k);
    }
    kernel_forms::WidenSpan(span, x, &differs, 1);
  }
  return DissolveRowPlain(src, work, screen, x, width, column, span);
}

// Whether the 64 bytes at a and b are alike.
inline bool BlockEqualSse2(const uint8_t* a, const uint8_t* b) {
  auto eq = [&](int k) {
    return _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + 16 * k)),
                          _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + 16 * k)));
  };
  return _mm_movemask_epi8(_mm_and_si128(_mm_and_si128(eq(0), eq(1)), _mm_and_si128(eq(2), eq(3)))) == 0xFFFF;
}

// The library's compare first, the fastest way to the common answer "alike";
// where it is not, a walk of 64-byte blocks from both ends to the first and
// last difference, and a copy of what lies between without comparing. (One
// pass of 16-byte vectors that compares and stores measured slower than the
// library's wider compare and copy.)
ByteSpan DifferingSse2(const uint8_t* dst, const uint8_t* src, size_t count) {
  constexpr size_t kBlock = 64;
  if (std::memcmp(dst, src, count) == 0) return {};
  size_t a = 0;
  while (a + kBlock <= count && BlockEqualSse2(dst + a, src + a)) a += kBlock;
  while (dst[a] == src[a]) ++a;
  size_t b = count;
  while (b >= a + kBlock && BlockEqualSse2(dst + b - kBlock, src + b - kBlock)) b -= kBlock;
  while (dst[b - 1] == src[b - 1]) --b;
  return {a, b};
}

ByteSpan CopyChangedSse2(uint8_t* dst, const uint8_t* src, size_t count) {
  const ByteSpan span = DifferingSse2(dst, src, count);
  std::memcpy(dst + span.first, src + span.first, span.last - span.first);
  return span;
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
  static bool Zero(V v) { return _mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_setzero_si128())) == 0xFFFF; }
};

void ComposeSse2(const SceneLayers& in, uint8_t* make, uint8_t* make2, uint8_t* make3, size_t count) {
  size_t i = 0;
  for (; i + Sse2::kBytes <= count; i += Sse2::kBytes) kernel_forms::ComposeVectors<Sse2>(in, make, make2, make3, i);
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
    if (screen != out) _mm_storeu_si128(reinterpret_cast<__m128i*>(screen + i), bytes);
  }
  CrossFadePlain(from, to, out, screen, i, count, steps, step);
}

// The AVX forms do whole vectors; the plain form does what is left.
template <size_t (*Form)(const SceneLayers&, uint8_t*, uint8_t*, uint8_t*, size_t)>
void ComposeWith(const SceneLayers& in, uint8_t* make, uint8_t* make2, uint8_t* make3, size_t count) {
  ComposePlain(in, make, make2, make3, Form(in, make, make2, make3, count), count);
}

template <int (*Form)(const uint8_t*, uint8_t*, uint8_t*, int, int, PixelSpan&)>
PixelSpan DissolveRowWith(const uint8_t* src, uint8_t* work, uint8_t* screen, int width, int column) {
  PixelSpan span;
  const int done = Form(src, work, screen, width, column, span);
  return DissolveRowPlain(src, work, screen, done, width, column, span);
}

template <size_t (*Form)(uint8_t*, const uint8_t*, size_t, ByteSpan&)>
ByteSpan CopyChangedWith(uint8_t* dst, const uint8_t* src, size_t count) {
  ByteSpan span;
  const size_t done = Form(dst, src, count, span);
  return CopyChangedPlain(dst, src, done, count, span);
}

template <size_t (*Form)(const uint8_t*, const uint8_t*, uint8_t*, uint8_t*, size_t, int32_t, int32_t)>
void CrossFadeWith(const uint8_t* from, const uint8_t* to, uint8_t* out, uint8_t* screen, size_t count,
                   int32_t steps, int32_t step) {
  CrossFadePlain(from, to, out, screen, Form(from, to, out, screen, count, steps, step), count, steps, step);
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
  PixelSpan (*dissolveRow)(const uint8_t*, uint8_t*, uint8_t*, int, int) = DissolveRowAll;
  ByteSpan (*copyChanged)(uint8_t*, const uint8_t*, size_t) = CopyChangedAll;
};

std::vector<Kernels> Available() {
  std::vector<Kernels> all{{KernelSet::Plain, ComposeAll, CrossFadeAll, DissolveRowAll, CopyChangedAll}};
#ifdef POLMEA_X86
  __builtin_cpu_init();
  all.push_back({KernelSet::Sse2, ComposeSse2, CrossFadeSse2, DissolveRowSse2, CopyChangedSse2});
  if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma"))
    all.push_back({KernelSet::Avx2, ComposeWith<kernel_forms::ComposeAvx2>, CrossFadeWith<kernel_forms::CrossFadeAvx2>,
                   DissolveRowWith<kernel_forms::DissolveRowAvx2>, CopyChangedWith<kernel_forms::CopyChangedAvx2>});
  if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw"))
    all.push_back({KernelSet::Avx512, ComposeWith<kernel_forms::ComposeAvx512>,
                   CrossFadeWith<kernel_forms::CrossFadeAvx512>, DissolveRowWith<kernel_forms::DissolveRowAvx512>,
                   CopyChangedWith<kernel_forms::CopyChangedAvx512>});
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

ByteSpan CopyChangedBytes(uint8_t* dst, const uint8_t* src, size_t count) {
  return Current().copyChanged(dst, src, count);
}

ByteSpan DifferingBytes(const uint8_t* a, const uint8_t* b, size_t count) {
#ifdef POLMEA_X86
  return DifferingSse2(a, b, count);
#else
  ByteSpan span;
  for (size_t i = 0; i < count; ++i) {
    if (a[i] == b[i]) continue;
    if (span.first == span.last) span.first = i;
    span.last = i + 1;
  }
  return span;
#endif
}

PixelSpan DissolveRowPixels(const uint8_t* src, uint8_t* work, uint8_t* screen, int width, int column) {
  return Current().dissolveRow(src, work, screen, width, column);
}

void CrossFadeBytes(const uint8_t* from, const uint8_t* to, uint8_t* out, uint8_t* screen, size_t count,
                    int32_t steps, int32_t step) {
  if (!screen) screen = out;
  if (steps <= 32767 && step > 0 && step < steps) Current().crossFade(from, to, out, screen, count, steps, step);
  else CrossFadePlain(from, to, out, screen, 0, count, steps, step);
}

}  // namespace polmea
