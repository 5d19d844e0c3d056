// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/desktop/picture_frame.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace polmea {

namespace {

// More separate rectangles than this cost more in repaint requests than
// they save: they are merged into one.
constexpr size_t kMaxRects = 16;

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

Rect Union(const Rect& a, const Rect& b) {
  int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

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
  if (rects.size() > kMaxRects) {
    Rect all = rects.front();
    for (const Rect& r : rects) all = Union(all, r);
    rects.assign(1, all);
  }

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

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define POLMEA_WIDEN_SSSE3 1

// Four pixels a step: sixteen bytes loaded (the last four belong to the next
// pixels and are not used), shuffled into four or eight 32-bit pixels, the
// alpha or'ed in. Stops while sixteen bytes remain readable; the plain loop
// does the rest.
template <int N>
__attribute__((target("ssse3"))) int WidenRowSsse3(const uint8_t* s, int w, QRgb* d) {
  static_assert(N == 1 || N == 2);
  const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  int x = 0;
  if constexpr (N == 1) {
    const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    for (; x + 6 <= w; x += 4) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 3 * x));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), _mm_or_si128(_mm_shuffle_epi8(v, spread), alpha));
    }
  } else {
    const __m128i low = _mm_setr_epi8(0, 1, 2, -1, 0, 1, 2, -1, 3, 4, 5, -1, 3, 4, 5, -1);
    const __m128i high = _mm_setr_epi8(6, 7, 8, -1, 6, 7, 8, -1, 9, 10, 11, -1, 9, 10, 11, -1);
    for (; x + 6 <= w; x += 4) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 3 * x));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 2 * x), _mm_or_si128(_mm_shuffle_epi8(v, low), alpha));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 2 * x + 4), _mm_or_si128(_mm_shuffle_epi8(v, high), alpha));
    }
  }
  return x;
}

bool HasSsse3() {
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("ssse3") != 0;
  }();
  return has;
}
#endif

template <int N>
void WidenRow(const uint8_t* s, int w, QRgb* d) {
  int done = 0;
#ifdef POLMEA_WIDEN_SSSE3
  if constexpr (N <= 2)
    if (HasSsse3()) done = WidenRowSsse3<N>(s, w, d);
#endif
  WidenRowPlain<N>(s + 3 * done, w - done, d + N * done);
}

}  // namespace

void PictureFrame::DrawInto(QImage& target, QPoint at, const Rect& r, int scale) const {
  const int n = scale;
  const size_t rowBytes = static_cast<size_t>(r.w) * n * sizeof(QRgb);
  auto line = [&](int y) { return reinterpret_cast<QRgb*>(target.scanLine(at.y() + y)) + at.x(); };
  for (int y = r.y; y < r.y + r.h; ++y) {
    // One row converted and widened, then copied to the other rows of its
    // block.
    const uint8_t* s = shown_.Row(y) + r.x * 3;
    QRgb* first = line(y * n) + r.x * n;
    switch (n) {
      case 1: WidenRow<1>(s, r.w, first); break;
      case 2: WidenRow<2>(s, r.w, first); break;
      case 3: WidenRow<3>(s, r.w, first); break;
      default: WidenRowAny(s, r.w, first, n); break;
    }
    for (int k = 1; k < n; ++k) std::memcpy(line(y * n + k) + r.x * n, first, rowBytes);
  }
}

}  // namespace polmea
