// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures from the archive into the layers: placement and clipping, the
// seen marks of the album, and archives and pictures that are damaged.
#include <gtest/gtest.h>

#include <climits>

#include "graphics/graphics.h"
#include "graphics/picture_samples.h"
#include "platform/picture_decoder.h"
#include "support/fixture.h"

namespace polmea::test {
namespace {

using Pictures = std::map<int, std::pair<int16_t, std::vector<uint8_t>>>;

// The picture smaller than the screen, used where placement and clipping matter. Its seed differs
// from that of kFull, so the two can be told apart where they overlap.
const Image kSmall = Pattern(200, 300, 1);
const Image kFull = Pattern(640, 480, 9);

// Maps a picture number to its kind, 2 for a bitmap and 3 for a JPEG, and the bytes of its file.
// Pictures 10 and 11 are one image in both formats, and 11 also serves as the mask of 10. Numbers
// 851, 1099 and 1100 lie at the ends of the album range. Tests rely on some numbers, such as 0,
// 1000 and 1999, having no entry.
Pictures SamplePictures() {
  Pictures p;
  p[10] = {2, BitmapFile(kSmall)};
  p[11] = {3, JpegFile(kSmall, 97)};
  p[12] = {2, BitmapFile(kFull)};
  p[13] = {3, JpegFile(kFull, 90)};
  p[14] = {3, JpegFile(Pattern(640, 480, 4), 90)};
  p[851] = {2, BitmapFile(Pattern(8, 8))};
  p[1099] = {3, JpegFile(Pattern(8, 8))};
  p[1100] = {2, BitmapFile(Pattern(8, 8))};
  p[30] = {3, BitmapFile(kSmall)};           // a bitmap filed as a JPEG
  p[31] = {2, BitmapFile(Pattern(20, 20))};  // its header made huge below
  p[32] = {7, BitmapFile(kSmall)};           // a kind that is no picture
  return p;
}

// Fixture with a game whose archive holds the sample pictures. The member f must come first, since
// g and im refer to the game it owns.
struct ReadGraphicTest : testing::Test {
  GameFixture f{{}, SamplePictures()};
  Game& g = *f.game;
  Images& im = g.img;

  ReadGraphicTest() {
    // Picture 31 claims 20000 x 20 pixels: patch its width in the archive.
    std::vector<uint8_t> data = ReadBytes(f.dir / "Data.ifc");
    // The index gives the place of the picture's file within the archive.
    const GraphicEntry& e = g.st.GraphicIndex[31];
    // The width field of a bitmap header starts at byte 18, low byte first. 20000 is 0x4E20, so
    // 0x20 and 0x4E are written; the upper two bytes are already 0 because the true width is 20.
    data[e.offset + 18] = 20000 & 255;
    data[e.offset + 19] = 20000 >> 8;
    WriteBytes(f.dir / "Data.ifc", data);
    // Starts each test with an empty list, so that a count of messages covers only its own calls.
    f.host.messageBoxes.clear();
  }
  uint8_t Seen(int picture) const { return g.st.System.CgSeen[picture - kCgFirst]; }
};

TEST_F(ReadGraphicTest, DrawsAtItsPlaceAndKeepsWhatItDoesNotCover) {
  ReadGraphic(g, 0, 12, 0, 0);
  // The picture of 200 x 300 covers columns 100 to 299 and rows 50 to 349. The points below lie on
  // its corners and one pixel outside them.
  ReadGraphic(g, 0, 10, 100, 50);
  for (auto [x, y] : {std::pair{99, 50}, {100, 49}, {300, 349}, {299, 350}, {639, 479}, {0, 0}})
    EXPECT_EQ(im.BgImage.Pixel(x, y), kFull.Pixel(x, y)) << x << ", " << y;
  for (auto [x, y] : {std::pair{100, 50}, {299, 349}, {150, 200}})
    EXPECT_EQ(im.BgImage.Pixel(x, y), kSmall.Pixel(x - 100, y - 50)) << x << ", " << y;
  EXPECT_TRUE(f.host.messageBoxes.empty());
}

TEST_F(ReadGraphicTest, ClipsAtEveryEdgeOfTheBuffer) {
  struct Case {
    int x, y;
  } cases[] = {{-50, -60}, {500, 400}, {-199, 0}, {639, 479}, {640, 0}, {0, -300}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    im.BgImage.Fill({1, 2, 3});
    ReadGraphic(g, 0, 10, c.x, c.y);
    Image expected(640, 480);
    expected.Fill({1, 2, 3});
    expected.Draw(kSmall, c.x, c.y);
    EXPECT_TRUE(im.BgImage == expected);
  }
}

TEST_F(ReadGraphicTest, PlacesFarOutsideDrawNothing) {
  const Image before = im.BgImage;
  // At these places the far edge of the picture does not fit an int: INT_MAX + 200 would overflow
  // if it were computed before clipping.
  for (auto [x, y] : {std::pair{INT_MAX, 0}, {0, INT_MAX}, {INT_MIN, 0}, {0, INT_MIN}, {INT_MIN, INT_MAX}})
    ReadGraphic(g, 0, 10, x, y);
  EXPECT_TRUE(im.BgImage == before);
}

TEST_F(ReadGraphicTest, EveryLayerNumberDrawsIntoItsImage) {
  // Pairs a layer number with a pointer to the member of Images it has to draw into. The numbers 7
  // and 8 are left out because they name no image.
  const std::pair<int, Image Images::*> layers[] = {
      {0, &Images::BgImage},    {1, &Images::CharImage1}, {2, &Images::CharAlpha1}, {3, &Images::CharImage2},
      {4, &Images::CharAlpha2}, {5, &Images::TextImage},  {6, &Images::TextAlpha},  {9, &Images::PartsImage},
  };
  for (auto [layer, image] : layers) {
    ReadGraphic(g, layer, 12, 0, 0);
    EXPECT_TRUE(im.*image == kFull) << layer;
  }
}

TEST_F(ReadGraphicTest, OtherLayerNumbersDrawNothingButStillMarkThePictureSeen) {
  ReadGraphic(g, 0, 12, 0, 0);
  // Picture 851 exists and can be decoded, so it is the layer number alone that keeps it from
  // being drawn.
  for (int layer : {7, 8, -1, 10, INT_MIN}) ReadGraphic(g, layer, 851, 0, 0);
  EXPECT_EQ(Seen(851), 1);
  EXPECT_TRUE(im.BgImage == kFull);
  const Image black;
  for (const Image* image : {&im.CharImage1, &im.CharAlpha1, &im.CharImage2, &im.CharAlpha2, &im.TextImage,
                             &im.TextAlpha, &im.PartsImage, &im.DispImage, &im.NextImage})
    EXPECT_TRUE(*image == black);
}

TEST_F(ReadGraphicTest, SeenMarksCoverPictures851To1099Only) {
  struct Case {
    int picture;
    int index;  // CgSeen byte set, -1 for none
  } cases[] = {{851, 0}, {1099, 248}, {850, -1}, {1100, -1}, {1000, 149}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picture);
    // Cleared for each case, since a mark stays set once made and the loop below expects no more
    // than one.
    std::fill(std::begin(g.st.System.CgSeen), std::end(g.st.System.CgSeen), 0);
    // Layer 7 draws nothing; 1000 has no picture at all: both still count.
    ReadGraphic(g, 7, c.picture, 0, 0);
    for (int k = 0; k < kCgCount; ++k) ASSERT_EQ(g.st.System.CgSeen[k], k == c.index ? 1 : 0) << k;
  }
}

TEST_F(ReadGraphicTest, BitmapAndJpegOfOnePictureGiveTheSameLayerApartFromLoss) {
  ReadGraphic(g, 1, 10, 0, 0);
  ReadGraphic(g, 3, 11, 0, 0);
  int worst = 0;
  // Compares the raw bytes of both layers. They were drawn from one image, so what remains is the
  // loss of the JPEG; std::as_const takes the read-only form of Data().
  for (size_t i = 0; i < im.CharImage1.Size(); ++i)
    worst = std::max(worst, std::abs(int{std::as_const(im.CharImage1).Data()[i]} -
                                     int{std::as_const(im.CharImage2).Data()[i]}));
  EXPECT_LE(worst, 12);
  EXPECT_EQ(im.CharImage2.Pixel(200, 0), kBlack) << "outside the picture";
}

// Whole-screen JPEG pictures, one after another into several layers, at the
// corner and off it: each layer holds its own picture as a lone decoding
// gives it, whatever is read after it, and a refused file changes nothing.
TEST_F(ReadGraphicTest, FullScreenJpegPicturesEachKeepTheirOwnBytes) {
  // Finds the file through the index and decodes it without ReadGraphic, which gives an expected
  // picture that no layer handling has touched.
  auto decoded = [&](int picture) {
    const GraphicEntry& e = g.st.GraphicIndex[picture];
    const std::vector<uint8_t> data = ReadBytes(f.dir / "Data.ifc");
    return DecodeJpeg(data.data() + e.offset, e.size).image;
  };
  const Image first = decoded(13), second = decoded(14);
  ReadGraphic(g, 0, 13, 0, 0);
  ReadGraphic(g, 1, 14, 0, 0);
  ReadGraphic(g, 3, 13, 0, 0);
  ReadGraphic(g, 5, 14, 0, 0);
  // Picture 30 is a bitmap filed as a JPEG and is refused, so layer 5 has to keep picture 14 from
  // the call before.
  ReadGraphic(g, 5, 30, 0, 0);
  Image shifted(640, 480);
  shifted.Fill({1, 2, 3});
  im.CharAlpha1.Fill({1, 2, 3});
  // At (-5, 7) the picture leaves rows 0 to 6 and columns 635 to 639 uncovered. They must keep the
  // fill colour, which rules out simply replacing the layer with the decoded image.
  ReadGraphic(g, 2, 14, -5, 7);
  shifted.Draw(second, -5, 7);
  EXPECT_TRUE(im.BgImage == first);
  EXPECT_TRUE(im.CharImage1 == second);
  EXPECT_TRUE(im.CharImage2 == first);
  EXPECT_TRUE(im.TextImage == second) << "a refused picture leaves the layer";
  EXPECT_TRUE(im.CharAlpha1 == shifted);
}

TEST_F(ReadGraphicTest, EntriesWithoutAPictureDrawNothingAndSayNothing) {
  ReadGraphic(g, 0, 12, 0, 0);
  // Mixes numbers far outside the index with 0 and 1999, which have no picture, and 32, whose kind
  // is unknown. All of them count as no picture and not as damage, so no message appears.
  for (int picture : {-1, 2000, INT_MAX, INT_MIN, 0, 32, 1999}) ReadGraphic(g, 0, picture, 0, 0);
  EXPECT_TRUE(im.BgImage == kFull);
  EXPECT_TRUE(f.host.messageBoxes.empty());
}

TEST_F(ReadGraphicTest, DamagedEntriesAndPicturesAreReportedAndPlayGoesOn) {
  const uint32_t archiveSize = static_cast<uint32_t>(ReadBytes(f.dir / "Data.ifc").size());
  // Overwrites an entry of the index in memory only; the archive on disk stays as it is.
  auto entry = [&](int n, int16_t kind, uint32_t offset, uint32_t size) {
    g.st.GraphicIndex[n] = GraphicEntry{kind, 0, offset, size, 0};
  };
  // In 32 bits the sum is 0x10, which would pass for a place inside the file. The end has to be
  // computed in a wider type or checked by subtraction.
  entry(40, 2, 0xFFFFFFF0u, 0x20);              // offset + size wraps around 32 bits
  entry(41, 3, archiveSize - 10, 11);           // one byte past the end
  // This sum wraps too, to 31999, so neither offset nor sum looks wrong in 32 bits.
  entry(42, 2, 32000, 0xFFFFFFFFu);             // a size larger than the file
  struct Case {
    int picture;
    const char* reason;
  } cases[] = {
      {40, "Picture 40 cannot be shown: its data lies past the end of the picture archive Data.ifc."},
      {41, "Picture 41 cannot be shown: its data lies past the end of the picture archive Data.ifc."},
      {42, "Picture 42 cannot be shown: its data lies past the end of the picture archive Data.ifc."},
      {30, "Picture 30 cannot be shown: not a JPEG file"},
      {31, "Picture 31 cannot be shown: the picture is 20000 x 20 pixels, larger than 16384 a side."},
  };
  ReadGraphic(g, 0, 12, 0, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picture);
    f.host.messageBoxes.clear();
    ReadGraphic(g, 0, c.picture, 0, 0);
    ASSERT_EQ(f.host.messageBoxes.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test:
    // the message may go on after the expected reason.
    EXPECT_EQ(f.host.messageBoxes[0].rfind(c.reason, 0), 0u) << f.host.messageBoxes[0];
    EXPECT_TRUE(im.BgImage == kFull) << "nothing is drawn";
  }
}

TEST_F(ReadGraphicTest, AMissingArchiveIsReported) {
  // Removed after the game has been set up, so the failure happens when the picture is read and
  // not at the start.
  std::filesystem::remove(f.dir / "Data.ifc");
  ReadGraphic(g, 0, 12, 0, 0);
  ASSERT_EQ(f.host.messageBoxes.size(), 1u);
  EXPECT_EQ(f.host.messageBoxes[0], "Picture 12 cannot be shown: the picture archive Data.ifc cannot be opened.");
}

TEST_F(ReadGraphicTest, TheArchiveIsFoundWhateverTheLetterCaseOfItsName) {
  std::filesystem::rename(f.dir / "Data.ifc", f.dir / "DATA.IFC");
  ReadGraphic(g, 0, 12, 0, 0);
  EXPECT_TRUE(im.BgImage == kFull);
  EXPECT_TRUE(f.host.messageBoxes.empty());
}

TEST_F(ReadGraphicTest, RestoreGraphicRebuildsTheSceneFromTheSavedFields) {
  SaveRecord& r = g.st.Save;
  // Picture 0 stands for a plain colour, and the next three fields are its red, green and blue.
  r.BgPicture = 0;
  r.BgArg2 = 255;
  r.BgArg3 = 255;
  r.BgArg4 = 255;
  r.Char1Picture = 0;
  r.Char2Picture = 10;  // its mask is picture 11
  r.Char2X = 300;
  r.Char2Y = 100;
  // A marker in the first character's layer. Its picture number is 0, so RestoreGraphic must pass
  // the layer by and leave the colour there.
  im.CharImage1.Fill({5, 5, 5});
  RestoreGraphic(g);
  EXPECT_EQ(im.BgImage.Pixel(0, 0), (Color{255, 255, 255}));
  EXPECT_EQ(im.BgImage.Pixel(639, 479), (Color{255, 255, 255}));
  EXPECT_EQ(im.CharImage1.Pixel(0, 0), (Color{5, 5, 5})) << "an empty slot is not cleared here";
  EXPECT_EQ(im.CharImage2.Pixel(300, 100), kSmall.Pixel(0, 0));
  // Only checked for not being black, since the mask comes from a JPEG and its bytes are not
  // exact. The pixel encoded there is (1, 3, 64), which the loss does not bring down to black.
  EXPECT_NE(im.CharAlpha2.Pixel(300, 100), kBlack);
  EXPECT_EQ(im.CharAlpha2.Pixel(299, 100), kBlack);
  EXPECT_EQ(im.NextImage.Pixel(0, 0), (Color{255, 255, 255})) << "and composes";

  r.BgPicture = 12;
  // The mask is the picture number plus one, and for INT_MAX that sum does not fit the type.
  r.Char1Picture = INT_MAX;  // a damaged save: no picture, no mask, no crash
  RestoreGraphic(g);
  EXPECT_TRUE(im.BgImage == kFull);
}

TEST_F(ReadGraphicTest, ABackgroundColourIsTheGamesColourValue) {
  struct Case {
    int32_t r, gr, b;
    // Pure red and pure blue expose swapped channels: the first row would come out as (0, 0, 255).
    Color expected;
  } cases[] = {{255, 0, 0, {255, 0, 0}}, {1, 2, 3, {1, 2, 3}}, {0, 0, 255, {0, 0, 255}}};
  for (const Case& c : cases) {
    FillBackground(g, c.r, c.gr, c.b);
    EXPECT_EQ(im.BgImage.Pixel(320, 240), c.expected);
  }
}

}  // namespace
}  // namespace polmea::test
