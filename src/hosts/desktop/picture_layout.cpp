// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/desktop/picture_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace polmea {

namespace {

constexpr int kW = 640;
constexpr int kH = 480;

// Rounds toward minus infinity, so that a point left of the picture never
// maps onto its first column.
int FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return static_cast<int>(q);
}

}  // namespace

PictureLayout FitPicture(int width, int height) {
  if (width <= 0 || height <= 0) return {0, 0, 0, 0, 0};
  PictureLayout l;
  l.scale = std::min(width / kW, height / kH);
  if (l.scale >= 1) {
    l.w = kW * l.scale;
    l.h = kH * l.scale;
  } else if (int64_t{width} * kH <= int64_t{height} * kW) {
    l.w = width;
    l.h = static_cast<int>(int64_t{width} * kH / kW);
  } else {
    l.h = height;
    l.w = static_cast<int>(int64_t{height} * kW / kH);
  }
  l.x = (width - l.w) / 2;
  l.y = (height - l.h) / 2;
  return l;
}

int DeviceScale(int scale, double devicePixelRatio) {
  scale = std::clamp(scale, kMinWindowScale, kMaxWindowScale);
  if (!(devicePixelRatio > 0)) devicePixelRatio = 1;
  return std::max(1, static_cast<int>(std::lround(scale * devicePixelRatio)));
}

void WindowToPicture(const PictureLayout& l, int wx, int wy, int& px, int& py) {
  if (l.w <= 0 || l.h <= 0) {
    px = py = -1;
    return;
  }
  px = FloorDiv(int64_t{wx - l.x} * kW, l.w);
  py = FloorDiv(int64_t{wy - l.y} * kH, l.h);
}

void PictureToWindow(const PictureLayout& l, int px, int py, int& wx, int& wy) {
  // Rounded up, so that the point maps back onto the picture point itself.
  wx = l.x + static_cast<int>((int64_t{px} * l.w + kW - 1) / kW);
  wy = l.y + static_cast<int>((int64_t{py} * l.h + kH - 1) / kH);
}

bool OverPicture(const PictureLayout& l, int wx, int wy) {
  return wx >= l.x && wx < l.x + l.w && wy >= l.y && wy < l.y + l.h;
}

}  // namespace polmea
