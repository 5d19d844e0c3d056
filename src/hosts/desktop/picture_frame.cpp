// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/desktop/picture_frame.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace polmea {

namespace {

// The span [first, last) of pixels in which rows `a` and `b` of `n` pixels
// differ; first == last when they are the same.
void DiffSpan(const uint8_t* a, const uint8_t* b, int n, int& first, int& last) {
  const size_t bytes = static_cast<size_t>(n) * 3;
  if (std::memcmp(a, b, bytes) == 0) {
    first = last = 0;
    return;
  }
  size_t i = 0, j = bytes;
  while (a[i] == b[i]) ++i;
  while (a[j - 1] == b[j - 1]) --j;
  first = static_cast<int>(i / 3);
  last = static_cast<int>((j + 2) / 3);
}

}  // namespace

Rect Union(const Rect& a, const Rect& b) {
  int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

PictureFrame::PictureFrame() = default;

std::vector<Rect> PictureFrame::Take(Image& picture) {
  std::vector<Rect> rects;
  Rect touched = picture.Changed();
  picture.ClearChanged();
  if (touched.w <= 0 || touched.h <= 0 || picture.Width() != shown_.Width() || picture.Height() != shown_.Height())
    return rects;

  // Rows that changed, grouped into bands of consecutive rows.
  const Image& now = picture;
  bool open = false;
  Rect band;
  for (int y = touched.y; y < touched.y + touched.h; ++y) {
    int first = 0, last = 0;
    DiffSpan(now.Row(y) + touched.x * 3, static_cast<const Image&>(shown_).Row(y) + touched.x * 3, touched.w, first,
             last);
    if (first == last) {
      if (open) rects.push_back(band);
      open = false;
      continue;
    }
    Rect row{touched.x + first, y, last - first, 1};
    band = open ? Union(band, row) : row;
    open = true;
  }
  if (open) rects.push_back(band);

  // The changed pixels into the copy.
  for (const Rect& r : rects)
    for (int y = r.y; y < r.y + r.h; ++y)
      std::memcpy(shown_.Row(y) + r.x * 3, now.Row(y) + r.x * 3, static_cast<size_t>(r.w) * 3);
  shown_.ClearChanged();
  if (!rects.empty()) pixelsStale_ = true;
  return rects;
}

const QImage& PictureFrame::Pixels(int scale) {
  scale = std::clamp(scale, 1, 8);
  if (pixelsStale_ || scale != pixelsScale_) {
    if (scale != pixelsScale_)
      pixels_ = QImage(Image::kScreenWidth * scale, Image::kScreenHeight * scale, QImage::Format_RGB32);
    DrawInto(pixels_, {0, 0}, {0, 0, Image::kScreenWidth, Image::kScreenHeight}, scale);
    pixelsScale_ = scale;
    pixelsStale_ = false;
  }
  return pixels_;
}

namespace {

// A picture pixel's bytes, blue green red, are the low three bytes of the
// window's 32-bit pixel (0xffRRGGBB, little-endian): one load and the
// opaque alpha. The last pixel of a row is read byte by byte, since four
// bytes from it could lie past the picture's end.
inline QRgb PixelAt(const uint8_t* s) { return 0xFF000000u | s[0] | s[1] << 8 | s[2] << 16; }

// One picture row of `w` pixels, converted and each widened to N pixels
// (N fixed, so that the compiler unrolls the inner loop).
template <int N>
void WidenRowPlain(const uint8_t* s, int w, QRgb* d) {
  for (int x = 0; x < w; ++x, s += 3, d += N) {
    const QRgb c = PixelAt(s);
    for (int k = 0; k < N; ++k) d[k] = c;
  }
}

void WidenRowAny(const uint8_t* s, int w, QRgb* d, int n) {
  for (int x = 0; x < w; ++x, s += 3) {
    const QRgb c = PixelAt(s);
    for (int k = 0; k < n; ++k) *d++ = c;
  }
}

// The same for a whole block of scale 2: both device rows written from the
// same registers, so that the second is not copied from the first.
void WidenPairPlain(const uint8_t* s, int w, QRgb* d0, QRgb* d1) {
  for (int x = 0; x < w; ++x, s += 3) {
    const QRgb c = PixelAt(s);
    d0[2 * x] = d0[2 * x + 1] = d1[2 * x] = d1[2 * x + 1] = c;
  }
}

// Rows at least this wide are streamed at scale 2 (see WidenPairAvx2): in
// the window a streamed frame cost a tenth less of the game's time; a text
// cell or the cursor is better written through the cache.
constexpr int kStreamPixels = 256;

WideningForm chosenForm = WideningForm::Plain;
bool formChosen = false;

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define POLMEA_WIDEN_X86 1

// Four pixels a step: sixteen bytes loaded (the last four belong to the next
// pixels and are not used), shuffled into four or eight 32-bit pixels, the
// alpha or'ed in. Each form stops while its loads stay inside the row and
// returns the pixels it did; the plain loop does the rest.
__attribute__((target("ssse3"))) int WidenRowSsse3(const uint8_t* s, int w, QRgb* d) {
  const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
  int x = 0;
  for (; x + 6 <= w; x += 4) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 3 * x));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), _mm_or_si128(_mm_shuffle_epi8(v, spread), alpha));
  }
  return x;
}

__attribute__((target("ssse3"))) int WidenPairSsse3(const uint8_t* s, int w, QRgb* d0, QRgb* d1) {
  const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  const __m128i low = _mm_setr_epi8(0, 1, 2, -1, 0, 1, 2, -1, 3, 4, 5, -1, 3, 4, 5, -1);
  const __m128i high = _mm_setr_epi8(6, 7, 8, -1, 6, 7, 8, -1, 9, 10, 11, -1, 9, 10, 11, -1);
  int x = 0;
  for (; x + 6 <= w; x += 4) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 3 * x));
    const __m128i a = _mm_or_si128(_mm_shuffle_epi8(v, low), alpha);
    const __m128i b = _mm_or_si128(_mm_shuffle_epi8(v, high), alpha);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d0 + 2 * x), a);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d0 + 2 * x + 4), b);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d1 + 2 * x), a);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d1 + 2 * x + 4), b);
  }
  return x;
}

// Eight pixels a step: two loads of sixteen bytes, one in each lane.
__attribute__((target("avx2"))) inline __m256i LoadEight(const uint8_t* s) {
  return _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s))),
                                 _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 12)), 1);
}

__attribute__((target("avx2"))) int WidenRowAvx2(const uint8_t* s, int w, QRgb* d) {
  const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  const __m256i spread = _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1,  //
                                          0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
  int x = 0;
  for (; x + 10 <= w; x += 8)
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x),
                        _mm256_or_si256(_mm256_shuffle_epi8(LoadEight(s + 3 * x), spread), alpha));
  return x;
}

// Plain stores, or (Stream) stores streamed past the caches: a wide repaint
// at scale 2 writes megabytes that this thread never reads again, and a
// plain store would first fetch every line it writes. Streaming needs both
// rows on the same 32-byte boundaries; the first pixels up to the boundary
// are written plainly.
template <bool Stream>
__attribute__((target("avx2"))) int WidenPairAvx2(const uint8_t* s, int w, QRgb* d0, QRgb* d1) {
  int x = 0;
  if constexpr (Stream) {
    if (((reinterpret_cast<uintptr_t>(d0) ^ reinterpret_cast<uintptr_t>(d1)) & 31) != 0 ||
        (reinterpret_cast<uintptr_t>(d0) & 7) != 0)
      return 0;
    for (; x < w && (reinterpret_cast<uintptr_t>(d0 + 2 * x) & 31) != 0; ++x) {
      const QRgb c = PixelAt(s + 3 * x);
      d0[2 * x] = d0[2 * x + 1] = d1[2 * x] = d1[2 * x + 1] = c;
    }
  }
  const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  const __m256i low = _mm256_setr_epi8(0, 1, 2, -1, 0, 1, 2, -1, 3, 4, 5, -1, 3, 4, 5, -1,  //
                                       0, 1, 2, -1, 0, 1, 2, -1, 3, 4, 5, -1, 3, 4, 5, -1);
  const __m256i high = _mm256_setr_epi8(6, 7, 8, -1, 6, 7, 8, -1, 9, 10, 11, -1, 9, 10, 11, -1,  //
                                        6, 7, 8, -1, 6, 7, 8, -1, 9, 10, 11, -1, 9, 10, 11, -1);
  for (; x + 10 <= w; x += 8) {
    const __m256i v = LoadEight(s + 3 * x);
    // Lane by lane: pixels 0 1 | 4 5 and 2 3 | 6 7, each twice; put back in
    // order across the lanes.
    const __m256i a = _mm256_or_si256(_mm256_shuffle_epi8(v, low), alpha);
    const __m256i b = _mm256_or_si256(_mm256_shuffle_epi8(v, high), alpha);
    const __m256i first = _mm256_permute2x128_si256(a, b, 0x20), second = _mm256_permute2x128_si256(a, b, 0x31);
    for (QRgb* d : {d0 + 2 * x, d1 + 2 * x}) {
      if constexpr (Stream) {
        _mm256_stream_si256(reinterpret_cast<__m256i*>(d), first);
        _mm256_stream_si256(reinterpret_cast<__m256i*>(d + 8), second);
      } else {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), first);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + 8), second);
      }
    }
  }
  return x;
}
#endif

WideningForm Form() {
  if (!formChosen) {
    const std::vector<WideningForm> forms = AvailableWideningForms();
    chosenForm = forms.back();
    formChosen = true;
  }
  return chosenForm;
}

void WidenRow(const uint8_t* s, int w, QRgb* d) {
  int done = 0;
#ifdef POLMEA_WIDEN_X86
  switch (Form()) {
    case WideningForm::Avx2: done = WidenRowAvx2(s, w, d); break;
    case WideningForm::Ssse3: done = WidenRowSsse3(s, w, d); break;
    case WideningForm::Plain: break;
  }
#endif
  WidenRowPlain<1>(s + 3 * done, w - done, d + done);
}

void WidenPair(const uint8_t* s, int w, QRgb* d0, QRgb* d1) {
  int done = 0;
#ifdef POLMEA_WIDEN_X86
  switch (Form()) {
    case WideningForm::Avx2:
      done = w >= kStreamPixels ? WidenPairAvx2<true>(s, w, d0, d1) : WidenPairAvx2<false>(s, w, d0, d1);
      break;
    case WideningForm::Ssse3: done = WidenPairSsse3(s, w, d0, d1); break;
    case WideningForm::Plain: break;
  }
#endif
  WidenPairPlain(s + 3 * done, w - done, d0 + 2 * done, d1 + 2 * done);
}

}  // namespace

std::vector<WideningForm> AvailableWideningForms() {
  std::vector<WideningForm> forms{WideningForm::Plain};
#ifdef POLMEA_WIDEN_X86
  __builtin_cpu_init();
  if (__builtin_cpu_supports("ssse3")) forms.push_back(WideningForm::Ssse3);
  if (__builtin_cpu_supports("avx2")) forms.push_back(WideningForm::Avx2);
#endif
  return forms;
}

void UseWideningForm(WideningForm form) {
  chosenForm = form;
  formChosen = true;
}

void PictureFrame::DrawInto(QImage& target, QPoint at, const Rect& r, int scale) const {
  const int n = scale;
  const size_t rowBytes = static_cast<size_t>(r.w) * n * sizeof(QRgb);
  // Asked once: every scanLine() of a writable image checks whether it must
  // detach first.
  uint8_t* bits = target.bits();
  const qsizetype stride = target.bytesPerLine();
  auto line = [&](int y) { return reinterpret_cast<QRgb*>(bits + (at.y() + y) * stride) + at.x(); };
  for (int y = r.y; y < r.y + r.h; ++y) {
    // One row converted and widened, then copied to the other rows of its
    // block.
    const uint8_t* s = shown_.Row(y) + r.x * 3;
    QRgb* first = line(y * n) + r.x * n;
    switch (n) {
      case 1: WidenRow(s, r.w, first); continue;
      case 2: WidenPair(s, r.w, first, line(y * n + 1) + r.x * n); continue;
      case 3: WidenRowPlain<3>(s, r.w, first); break;
      default: WidenRowAny(s, r.w, first, n); break;
    }
    for (int k = 1; k < n; ++k) std::memcpy(line(y * n + k) + r.x * n, first, rowBytes);
  }
#ifdef POLMEA_WIDEN_X86
  // Streamed stores are seen by others (the window system) only after this.
  _mm_sfence();
#endif
}

}  // namespace polmea
