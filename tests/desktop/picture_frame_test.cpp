// SPDX-License-Identifier: GPL-3.0-or-later
// What the window paints of the picture: every pixel of the rectangle asked
// for, at its scale, in the window system's format, and nothing around it.
#include <gtest/gtest.h>

#include <QImage>
#include <random>

#include "hosts/desktop/picture_frame.h"

namespace polmea {
namespace {

// Every instruction-set form of the widening, each held to the pixels the
// plain definition gives.
class PictureFrameForms : public testing::TestWithParam<WideningForm> {
 protected:
  void SetUp() override { UseWideningForm(GetParam()); }
  void TearDown() override { UseWideningForm(AvailableWideningForms().back()); }
};

TEST_P(PictureFrameForms, PaintsEveryPixelOfTheRectangleAtEveryScale) {
  std::mt19937 rng(8);
  Image picture;
  for (int y = 0; y < picture.Height(); ++y)
    for (int i = 0; i < picture.Stride(); ++i) picture.Row(y)[i] = static_cast<uint8_t>(rng());
  PictureFrame frame;
  frame.Take(picture);
  // Whole rows (to the picture's last byte), narrow and odd rectangles.
  const Rect rects[] = {{0, 0, 640, 480}, {0, 479, 640, 1}, {633, 470, 7, 10}, {1, 2, 5, 3}, {17, 40, 1, 1},
                        {100, 100, 37, 9}, {3, 5, 10, 2}, {11, 7, 17, 1}, {600, 478, 40, 2}};
  // Targets whose rows lie on different boundaries (a width of 6 more
  // pixels) and on the same ones (8 more), for the forms that stream.
  const std::pair<int, int> margins[] = {{6, 3}, {8, 4}};
  for (int scale : {1, 2, 3, 4})
    for (auto [extra, left] : margins)
      for (const Rect& r : rects) {
        SCOPED_TRACE(std::to_string(scale) + "x at " + std::to_string(r.x) + "," + std::to_string(r.y) + " in " +
                     std::to_string(extra));
        const QRgb around = 0xFF345678;
        QImage target(640 * scale + extra, 480 * scale + 4, QImage::Format_RGB32);
        target.fill(around);
        frame.DrawInto(target, {left, 2}, r, scale);
        int wrong = 0;
        for (int y = 0; y < target.height(); ++y)
          for (int x = 0; x < target.width(); ++x) {
            const int px = (x - left) / scale, py = (y - 2) / scale;
            const bool inside = x >= left && y >= 2 && px >= r.x && px < r.x + r.w && py >= r.y && py < r.y + r.h;
            QRgb want = around;
            if (inside) {
              const Color c = picture.Pixel(px, py);
              want = qRgb(c.r, c.g, c.b);
            }
            if (reinterpret_cast<const QRgb*>(target.constScanLine(y))[x] != want && ++wrong <= 3)
              ADD_FAILURE() << "device pixel (" << x << ", " << y << ")";
          }
        EXPECT_EQ(wrong, 0);
      }
}

INSTANTIATE_TEST_SUITE_P(Forms, PictureFrameForms, testing::ValuesIn(AvailableWideningForms()),
                         [](const testing::TestParamInfo<WideningForm>& p) {
                           switch (p.param) {
                             case WideningForm::Plain: return "Plain";
                             case WideningForm::Ssse3: return "Ssse3";
                             case WideningForm::Avx2: return "Avx2";
                           }
                           return "Unknown";
                         });

}  // namespace
}  // namespace polmea
