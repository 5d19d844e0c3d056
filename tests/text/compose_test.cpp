// SPDX-License-Identifier: GPL-3.0-or-later
// Laying a message out in the window layer: line state, where the text and
// its shadow go, the colours, and one golden picture of a composed message.

#include <cstdlib>
#include <filesystem>

#include "platform/image_io.h"
#include "platform/text_draw.h"
#include "text/message_compose.h"
#include "text/message_window.h"
#include "support/text_fixture.h"

namespace polmea::test {
namespace {

using ComposeTest = TextTest;

constexpr Color kWhite{255, 255, 255};
constexpr Color kSilver{192, 192, 192};

// The rows of line slot r across the text area.
Rect LineRow(int r) { return {0, MessageCell(r, 1).y, 640, 21}; }

TEST(TextFont, FullWidthCharactersAdvanceOneRevealCell) {
  EXPECT_EQ(GameTextFamily(), "IPAGothic") << "install fonts-ipafont-gothic";
  EXPECT_EQ(GameTextAdvance(u"あ"), 21);
  EXPECT_EQ(GameTextAdvance(u"ポルメアの街に雪が降る。"), 12 * 21);
}

TEST(TextFont, TextIsDrawnWithoutABackgroundBox) {
  Image image(80, 40);
  image.Fill({1, 2, 3});
  DrawGameText(image, 10, 10, u"田", kWhite);
  int ink = 0, other = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 80; ++x) {
      Color c = image.Pixel(x, y);
      if (c == Color{1, 2, 3}) continue;
      // Every changed pixel lies within the character's 21x21 cell.
      (x >= 10 && x < 31 && y >= 10 && y < 31 ? ink : other)++;
    }
  EXPECT_GT(ink, 40);
  EXPECT_EQ(other, 0);
}

TEST_F(ComposeTest, LineStateCountsUnitsOfEachLine) {
  WriteMessages({{u"一二三", u"ab", u"あいうえおかきくけこさしすせそたちつてとなにぬね"}});
  s().MsgLineLengths = {0, 7, 7, 7, 7, 7};
  MakeMessage(g(), 1);
  EXPECT_EQ(s().MsgLineCount, 3);
  EXPECT_EQ(s().MsgLineLengths, (std::array<int32_t, 6>{0, 3, 2, 24, 0, 0}));
}

TEST_F(ComposeTest, EmptyLineTakesItsSlotAndTheTextStaysInItsCells) {
  WriteMessages({{u"雪", u"", u"雨"}});
  MakeMessage(g(), 1);
  const Image& layer = img().WindowImage;
  EXPECT_GT(CountNot(layer, MessageCell(1, 1), kFrame), 0);
  EXPECT_EQ(CountNot(layer, LineRow(2), kFrame), 0) << "the empty line draws nothing";
  EXPECT_GT(CountNot(layer, MessageCell(3, 1), kFrame), 0) << "the third line sits in the third slot";
  // Nothing outside the first cell of lines 1 and 3, shadow included; the
  // rest of the band is the empty frame, and the layer outside it untouched.
  Rect band = kMessageBand;
  int inCells = CountNot(layer, MessageCell(1, 1), kFrame) + CountNot(layer, MessageCell(3, 1), kFrame);
  EXPECT_EQ(CountNot(layer, band, kFrame), inCells);
  EXPECT_EQ(CountNot(layer, {0, 0, 640, 320}, kLayer), 0);
  EXPECT_EQ(s().MsgLineLengths[2], 0);
}

TEST_F(ComposeTest, ShadowIsBlackOnePixelRightAndBelowTheText) {
  constexpr Color grey{128, 128, 128};
  img().FrameImage.Fill(grey);
  WriteMessages({{u"田田"}});
  MakeMessage(g(), 1);
  const Image& layer = img().WindowImage;
  auto bright = [](Color c) { return c.r > 200 && c.g > 200 && c.b > 200; };
  auto dark = [](Color c) { return c.r < 100 && c.g < 100 && c.b < 100; };
  int edges = 0, shadowed = 0, darkPixels = 0;
  for (int y = 372; y < 372 + 21; ++y)
    for (int x = 20; x < 20 + 42; ++x) {
      Color c = layer.Pixel(x, y), below = layer.Pixel(x + 1, y + 1);
      darkPixels += dark(c);
      if (bright(c) && !bright(below)) {
        ++edges;
        shadowed += below.r < 128 && below.g < 128 && below.b < 128;  // darker than the frame
      }
      // Nothing is drawn up or left of the text's cells.
      if (x == 20 || y == 372) {
        EXPECT_FALSE(dark(c)) << x << "," << y;
      }
    }
  // Where the white text ends towards the lower right, its black shadow
  // shows one pixel further on.
  EXPECT_GT(edges, 20);
  EXPECT_GE(shadowed * 10, edges * 9) << shadowed << " of " << edges;
  EXPECT_GT(darkPixels, 30);
}

TEST_F(ComposeTest, RecalledMessageDiffersOnlyInTheTextColour) {
  WriteMessages({{u"ポルメアの街", u"に雪が降る。"}});
  MakeMessage(g(), 1);
  Image white = img().WindowImage;
  s().ShowingLog = 1;
  MakeMessage(g(), 1);
  const Image& silver = img().WindowImage;
  int whiteText = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      Color a = white.Pixel(x, y), b = silver.Pixel(x, y);
      if (a == kWhite) {
        ++whiteText;
        EXPECT_EQ(b, kSilver) << x << "," << y;
      } else if (b == kSilver) {
        ADD_FAILURE() << "silver where the white text was not, at " << x << "," << y;
      }
      // Frame and fully black shadow pixels are the same in both.
      if (a == kFrame || a == kBlack) {
        EXPECT_EQ(a, b) << x << "," << y;
      }
    }
  EXPECT_GT(whiteText, 100);
}

// The golden picture: the message band of a composed message over a flat
// frame. Glyph rendering may move a pixel's shade between FreeType versions,
// so the frame must match exactly and the glyph pixels within a tolerance.
TEST_F(ComposeTest, ComposedMessageMatchesTheGoldenPicture) {
  img().FrameImage.Fill({24, 32, 96});
  WriteMessages({{u"ポルメアの街に、今年も雪が降る。", u"", u"「ねえ、聞いてる？」", u"Return, 1234 ABC xyz."}});
  MakeMessage(g(), 1);
  Image band(640, 160);
  for (int y = 0; y < 160; ++y)
    std::copy(img().WindowImage.Row(320 + y), img().WindowImage.Row(320 + y) + 1920, band.Row(y));

  const std::string golden = std::string(POLMEA_SOURCE_DIR) + "/tests/text/golden/message_band.png";
  if (std::getenv("POLMEA_UPDATE_GOLDEN")) {
    ASSERT_EQ(WritePng(band, golden), "");
  }
  std::optional<Image> want = ReadPng(golden);
  ASSERT_TRUE(want) << golden;
  ASSERT_EQ(want->Width(), 640);
  ASSERT_EQ(want->Height(), 160);

  const Color frame{24, 32, 96};
  int glyph = 0, off = 0;
  for (int y = 0; y < 160; ++y)
    for (int x = 0; x < 640; ++x) {
      Color a = band.Pixel(x, y), b = want->Pixel(x, y);
      if (a == frame && b == frame) continue;
      ++glyph;
      int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
      if (d > 64) ++off;
    }
  EXPECT_GT(glyph, 1000);
  EXPECT_LE(off, glyph / 50) << off << " of " << glyph << " glyph pixels differ; look at " << golden;
  if (off > glyph / 50) WritePng(band, ::testing::TempDir() + "message_band_actual.png");
}

}  // namespace
}  // namespace polmea::test
