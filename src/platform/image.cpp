#include "platform/image.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace polmea {

namespace {

// Intersection of `r` with the rectangle (0, 0, w, h).
Rect Clip(Rect r, int w, int h) {
  int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
  int x1 = std::min(r.x + r.w, w), y1 = std::min(r.y + r.h, h);
  if (x1 <= x0 || y1 <= y0) return {0, 0, 0, 0};
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

Image::Image(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height * 3, 0) {
  if (width < 0 || height < 0) throw std::invalid_argument("negative image size");
}

Color Image::Pixel(int x, int y) const {
  const uint8_t* p = Row(y) + x * 3;
  return {p[2], p[1], p[0]};
}

void Image::SetPixel(int x, int y, Color c) {
  uint8_t* p = Row(y) + x * 3;
  p[0] = c.b;
  p[1] = c.g;
  p[2] = c.r;
}

void Image::Fill(Rect r, Color c) {
  r = Clip(r, width_, height_);
  if (r.w == 0) return;
  ++version_;
  uint8_t* row0 = pixels_.data() + static_cast<size_t>(r.y) * Stride() + r.x * 3;
  for (int i = 0; i < r.w; ++i) {
    row0[i * 3] = c.b;
    row0[i * 3 + 1] = c.g;
    row0[i * 3 + 2] = c.r;
  }
  for (int y = 1; y < r.h; ++y) std::memcpy(row0 + static_cast<size_t>(y) * Stride(), row0, r.w * 3);
}

void Image::CopyRect(const Image& src, Rect r) {
  r = Clip(Clip(r, width_, height_), src.width_, src.height_);
  if (r.w == 0) return;
  ++version_;
  for (int y = r.y; y < r.y + r.h; ++y)
    std::memcpy(pixels_.data() + static_cast<size_t>(y) * Stride() + r.x * 3,
                src.pixels_.data() + static_cast<size_t>(y) * src.Stride() + r.x * 3, r.w * 3);
}

void Image::CopyFrom(const Image& src) {
  if (src.width_ != width_ || src.height_ != height_) throw std::invalid_argument("image sizes differ");
  ++version_;
  pixels_ = src.pixels_;
}

void Image::Draw(const Image& src, int x, int y) {
  Rect target = Clip({x, y, src.width_, src.height_}, width_, height_);
  if (target.w == 0) return;
  ++version_;
  for (int ty = target.y; ty < target.y + target.h; ++ty)
    std::memcpy(pixels_.data() + static_cast<size_t>(ty) * Stride() + target.x * 3,
                src.pixels_.data() + static_cast<size_t>(ty - y) * src.Stride() + (target.x - x) * 3,
                target.w * 3);
}

void Image::DrawTransparent(const Image& sheet, Rect from, int x, int y) {
  from = Clip(from, sheet.width_, sheet.height_);
  if (from.w == 0) return;
  const uint8_t* key = sheet.Row(from.y + from.h - 1) + from.x * 3;
  const uint8_t kb = key[0], kg = key[1], kr = key[2];
  Rect target = Clip({x, y, from.w, from.h}, width_, height_);
  if (target.w == 0) return;
  ++version_;
  for (int ty = target.y; ty < target.y + target.h; ++ty) {
    const uint8_t* s = sheet.Row(from.y + ty - y) + (from.x + target.x - x) * 3;
    uint8_t* d = pixels_.data() + static_cast<size_t>(ty) * Stride() + target.x * 3;
    for (int i = 0; i < target.w; ++i, s += 3, d += 3) {
      if (s[0] == kb && s[1] == kg && s[2] == kr) continue;
      d[0] = s[0];
      d[1] = s[1];
      d[2] = s[2];
    }
  }
}

}  // namespace polmea
