// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/desktop/picture_layout.h"

#include <gtest/gtest.h>

namespace polmea {
namespace {

TEST(PictureLayout, LargestWholeScaleThatFitsCentredWithBlackAround) {
  struct Case {
    int w, h;
    PictureLayout want;
  } cases[] = {
      {640, 480, {0, 0, 640, 480, 1}},        // the window at 1x
      {1280, 960, {0, 0, 1280, 960, 2}},      // at 2x
      {1920, 1440, {0, 0, 1920, 1440, 3}},    // at 3x
      {1280, 1024, {0, 32, 1280, 960, 2}},    // twice, black above and below
      {2560, 1440, {320, 0, 1920, 1440, 3}},  // three times, black at the sides
      {1920, 1080, {320, 60, 1280, 960, 2}},  // 2.25 would fit: twice, crisp
      {1024, 768, {192, 144, 640, 480, 1}},   // a maximised window on a small screen
      {1366, 768, {363, 144, 640, 480, 1}},
      {3840, 2160, {640, 120, 2560, 1920, 4}},  // a 4K screen: four times
      {639, 480, {0, 0, 639, 479, 0}},        // smaller than the picture: shrunk, smoothed
      {320, 240, {0, 0, 320, 240, 0}},
      {400, 100, {133, 0, 133, 100, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(FitPicture(c.w, c.h), c.want) << c.w << "x" << c.h;
}

TEST(PictureLayout, WindowScalesAreWholeDevicePixelsOnAnyScreen) {
  struct Case {
    int scale;
    double dpr;
    int device;
  } cases[] = {
      {1, 1.0, 1}, {2, 1.0, 2}, {3, 1.0, 3},     // an ordinary screen
      {1, 2.0, 2}, {2, 2.0, 4}, {3, 2.0, 6},     // HiDPI at 200%: the same size on the desk, twice the pixels
      {1, 1.5, 2}, {2, 1.5, 3}, {3, 1.25, 4},    // fractional ratios round to whole pixels
      {0, 1.0, 1}, {9, 1.0, 3}, {1, 0.0, 1},     // out of range
  };
  for (const Case& c : cases) EXPECT_EQ(DeviceScale(c.scale, c.dpr), c.device) << c.scale << " at " << c.dpr;
}

TEST(PictureLayout, WindowPointsMapBackToPicturePoints) {
  struct Case {
    int areaW, areaH, wx, wy, px, py;
    bool over;
  } cases[] = {
      {640, 480, 0, 0, 0, 0, true},  // windowed: the same point
      {640, 480, 639, 479, 639, 479, true},
      {640, 480, -1, 480, -1, 480, false},  // outside stays outside
      {1280, 1024, 0, 32, 0, 0, true},      // twice, under the black band
      {1280, 1024, 3, 35, 1, 1, true},
      {1280, 1024, 1279, 991, 639, 479, true},
      {1280, 1024, 5, 31, 2, -1, false},     // on the band above the picture
      {1920, 1440, 5, 8, 1, 2, true},        // three times
      {1920, 1440, 1919, 1439, 639, 479, true},
      {1920, 1080, 319, 60, -1, 0, false},   // full screen at 2x: the bar left of the picture
      {1920, 1080, 320, 1019, 0, 479, true},
      {1920, 1080, 1599, 540, 639, 240, true},
      {1920, 1080, 1600, 540, 640, 240, false},
      {1000, 700, 180, 110, 0, 0, true},     // a maximised window at 1x, centred
      {1000, 700, 179, 110, -1, 0, false},
      {320, 240, 319, 239, 638, 478, true},  // shrunk: two picture pixels to each
  };
  for (const Case& c : cases) {
    PictureLayout l = FitPicture(c.areaW, c.areaH);
    int px = 0, py = 0;
    WindowToPicture(l, c.wx, c.wy, px, py);
    EXPECT_EQ(px, c.px) << c.areaW << "x" << c.areaH << " at " << c.wx << "," << c.wy;
    EXPECT_EQ(py, c.py) << c.areaW << "x" << c.areaH << " at " << c.wx << "," << c.wy;
    EXPECT_EQ(OverPicture(l, c.wx, c.wy), c.over) << c.wx << "," << c.wy;
  }
}

}  // namespace
}  // namespace polmea
