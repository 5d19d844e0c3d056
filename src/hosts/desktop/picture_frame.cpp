// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/desktop/picture_frame.h"

#include <algorithm>
#include <cstring>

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

// One picture row of `w` pixels, converted and each widened to N pixels
// (N fixed, so that the compiler unrolls the inner loop).
template <int N>
void WidenRow(const uint8_t* s, int w, QRgb* d) {
  for (int x = 0; x < w; ++x, s += 3, d += N) {
    const QRgb c = qRgb(s[2], s[1], s[0]);
    for (int k = 0; k < N; ++k) d[k] = c;
  }
}

void WidenRowAny(const uint8_t* s, int w, QRgb* d, int n) {
  for (int x = 0; x < w; ++x, s += 3) {
    const QRgb c = qRgb(s[2], s[1], s[0]);
    for (int k = 0; k < n; ++k) *d++ = c;
  }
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
