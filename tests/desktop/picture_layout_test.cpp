#include "hosts/desktop/picture_layout.h"

#include <gtest/gtest.h>

namespace polmea {
namespace {

TEST(PictureLayout, LargestSizeThatKeepsTheAspectCentredCrispOnlyAtWholeScales) {
  struct Case {
    int w, h;
    PictureLayout want;
  } cases[] = {
      {640, 480, {0, 0, 640, 480, false}},        // the framed window
      {1280, 960, {0, 0, 1280, 960, false}},      // exactly twice
      {1280, 1024, {0, 32, 1280, 960, false}},    // twice, black above and below
      {2560, 1440, {320, 0, 1920, 1440, false}},  // three times, black at the sides
      {1920, 1080, {240, 0, 1440, 1080, true}},   // 2.25 times
      {1024, 768, {0, 0, 1024, 768, true}},
      {1366, 768, {171, 0, 1024, 768, true}},
      {800, 600, {0, 0, 800, 600, true}},
      {320, 240, {0, 0, 320, 240, true}},  // smaller than the picture
  };
  for (const Case& c : cases) EXPECT_EQ(FitPicture(c.w, c.h), c.want) << c.w << "x" << c.h;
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
      {1920, 1080, 239, 0, -1, 0, false},    // the border left of the picture
      {1920, 1080, 240, 1079, 0, 479, true},
      {1920, 1080, 1679, 540, 639, 240, true},
      {1920, 1080, 1680, 540, 640, 240, false},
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
