#include "hosts/desktop/picture_layout.h"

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
  PictureLayout l;
  if (width <= 0 || height <= 0) return {0, 0, 0, 0, false};
  bool integer = false;
  if (int64_t{width} * kH <= int64_t{height} * kW) {
    l.w = width;
    l.h = static_cast<int>(int64_t{width} * kH / kW);
    integer = width % kW == 0;
  } else {
    l.h = height;
    l.w = static_cast<int>(int64_t{height} * kW / kH);
    integer = height % kH == 0;
  }
  l.x = (width - l.w) / 2;
  l.y = (height - l.h) / 2;
  l.smooth = !integer;
  return l;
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
