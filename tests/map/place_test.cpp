// SPDX-License-Identifier: GPL-3.0-or-later
// The place-name table and the place label in the window layer.

#include "map/place_name.h"
#include "text/message_window.h"
#include "support/text_fixture.h"

namespace polmea::test {
namespace {

TEST(PlaceName, TableGivesTheNamesOfPlacesAndSpots) {
  const std::pair<int32_t, std::u16string> cases[] = {
      {1, u"自宅"},           {3, u"ヴェルダ邸"},     {4, u"大学"},   {9, u"住宅街"},
      {103, u"自宅リビング"}, {104, u"ルッカの部屋"}, {204, u"廊下"}, {102, u"廊下"},
      {301, u"ペトラの部屋"}, {503, u"噴水"},         {601, u"ネリスの部屋"}, {901, u"住宅街"},
      // Codes without a name: no place 6, "no place", and neighbours of names.
      {0, u""}, {6, u""}, {10, u""}, {999, u""}, {105, u""}, {-1, u""}, {602, u""},
  };
  for (const auto& [code, name] : cases) EXPECT_EQ(GetPlaceName(code), name) << code;
}

using PlaceLabelTest = TextTest;

TEST_F(PlaceLabelTest, LabelIsDrawnOverTheEmptyFrameInsideItsRegionOnly) {
  constexpr Color grey{128, 128, 128};
  img().FrameImage.Fill(grey);
  s().Flg(11) = 3;
  MakePlace(g());
  const Image& layer = img().WindowImage;
  EXPECT_GT(CountNot(layer, kPlaceLabel, grey), 100) << "ヴェルダ邸 is drawn";
  // White text starts at (480, 22), its shadow at (481, 23).
  EXPECT_EQ(CountNot(layer, {448, 15, 32, 32}, grey), 0);
  EXPECT_EQ(CountNot(layer, {448, 15, 192, 7}, grey), 0);
  int white = 0, dark = 0;
  for (int y = kPlaceLabel.y; y < kPlaceLabel.y + kPlaceLabel.h; ++y)
    for (int x = kPlaceLabel.x; x < kPlaceLabel.x + kPlaceLabel.w; ++x) {
      Color c = layer.Pixel(x, y);
      white += c.r > 200 && c.g > 200 && c.b > 200;
      dark += c.r < 80 && c.g < 80 && c.b < 80;
    }
  EXPECT_GT(white, 60);
  EXPECT_GT(dark, 30);
  // Outside the region the layer is untouched.
  EXPECT_EQ(CountNot(layer, {0, 0, 640, 15}, kLayer), 0);
  EXPECT_EQ(CountNot(layer, {0, 47, 640, 433}, kLayer), 0);
  EXPECT_EQ(CountNot(layer, {0, 15, 448, 32}, kLayer), 0);
}

TEST_F(PlaceLabelTest, CodeWithoutANameLeavesTheEmptyRegion) {
  s().Flg(11) = 3;
  MakePlace(g());
  ASSERT_GT(CountNot(img().WindowImage, kPlaceLabel, kFrame), 0);
  s().Flg(11) = 999;
  MakePlace(g());
  EXPECT_EQ(CountNot(img().WindowImage, kPlaceLabel, kFrame), 0);
}

}  // namespace
}  // namespace polmea::test
