// SPDX-License-Identifier: GPL-3.0-or-later
// Bitmap and JPEG decoding: the bitmap test suite's good and bad files, hand
// made hostile bitmaps, and JPEG files.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

#include "graphics/picture_samples.h"
#include "platform/image_io.h"
#include "platform/picture_decoder.h"
#include "support/fixture.h"

namespace polmea::test {
namespace {

namespace fs = std::filesystem;

const fs::path kSuite = fs::path(POLMEA_SHARED_DIR) / "bmpsuite";

DecodedPicture Decode(const std::vector<uint8_t>& bytes) { return DecodeBitmap(bytes.data(), bytes.size()); }

// This has to be a macro: GTEST_SKIP returns from the function it stands in, so inside a helper
// function it would end only the helper and the test would run on. It expands to a bare if, so use
// it as a statement of its own. The good folder stands for the presence of the whole suite.
#define REQUIRE_SUITE()                                                                   \
  if (!fs::is_directory(kSuite / "good"))                                                 \
  GTEST_SKIP() << "bitmap test suite not found at " << kSuite << "; decoder suite skipped"

TEST(BitmapSuite, EveryGoodFileDecodesAndMatchesItsReferenceRendering) {
  REQUIRE_SUITE();
  int withReference = 0;
  for (const auto& entry : fs::directory_iterator(kSuite / "good")) {
    SCOPED_TRACE(entry.path().filename().string());
    DecodedPicture pic = Decode(ReadBytes(entry.path()));
    ASSERT_TRUE(pic.ok()) << pic.error;
    EXPECT_GT(pic.image.Width(), 0);
    fs::path png = kSuite / "good-png" / entry.path().filename().replace_extension(".png");
    // A file without a rendering must still decode; only the comparison of pixels is left out.
    if (!fs::exists(png)) continue;
    std::optional<Image> ref = ReadPng(png.string());
    ASSERT_TRUE(ref);
    EXPECT_TRUE(pic.image == *ref) << "pixels differ from " << png;
    ++withReference;
  }
  // Missing renderings are passed over silently above, so this floor keeps the test from
  // succeeding with next to nothing compared.
  EXPECT_GE(withReference, 10);
}

// The suite draws one picture in many storage forms; each must come out as
// the one it has a rendering for.
TEST(BitmapSuite, OtherStorageFormsGiveTheSamePicture) {
  REQUIRE_SUITE();
  // The first name is the file to decode, the second the rendering it must equal: pal8rle.bmp is
  // compared with pal8.png, for example. Compression, header version and row order must leave no
  // trace in the pixels.
  const std::pair<const char*, const char*> kSame[] = {
      {"pal8topdown", "pal8"}, {"pal8os2", "pal8"},          {"pal8v4", "pal8"},   {"pal8v5", "pal8"},
      {"pal8rle", "pal8"},     {"pal4rle", "pal4"},          {"rgb24pal", "rgb24"}, {"rgb32", "rgb24"},
      {"rgb32bf", "rgb24"},    {"rgb32bfdef", "rgb24"},      {"rgb16bfdef", "rgb16"}, {"rgb16-565pal", "rgb16-565"},
  };
  for (auto [name, reference] : kSame) {
    SCOPED_TRACE(name);
    DecodedPicture pic = Decode(ReadBytes(kSuite / "good" / (std::string(name) + ".bmp")));
    ASSERT_TRUE(pic.ok()) << pic.error;
    std::optional<Image> ref = ReadPng((kSuite / "good-png" / (std::string(reference) + ".png")).string());
    ASSERT_TRUE(ref);
    EXPECT_TRUE(pic.image == *ref);
  }
}

TEST(BitmapSuite, EveryBadFileIsRefusedWithAReason) {
  REQUIRE_SUITE();
  int files = 0;
  for (const auto& entry : fs::directory_iterator(kSuite / "bad")) {
    SCOPED_TRACE(entry.path().filename().string());
    std::vector<uint8_t> bytes = ReadBytes(entry.path());
    DecodedPicture pic = Decode(bytes);
    EXPECT_FALSE(pic.ok());
    EXPECT_EQ(pic.image.Size(), 0u);
    ++files;
  }
  // An empty folder would otherwise pass without a single check.
  EXPECT_GT(files, 0);
}

// A bitmap drawn strip by strip as it is decoded lands as the whole decoded
// picture drawn at once does, wherever it is placed and clipped; a refused
// one gives the same reason and draws nothing.
TEST(BitmapStrips, DrawTheWholePictureOrNothing) {
  // These two are made in memory, so the test has something to work on without the suite and does
  // not need to skip.
  std::vector<std::pair<std::string, std::vector<uint8_t>>> files = {
      {"24-bit, 45 rows", BitmapFile(Pattern(37, 45, 3))},
      {"24-bit, one row", BitmapFile(Pattern(5, 1, 4))},
  };
  if (fs::is_directory(kSuite / "good"))
    for (const char* folder : {"good", "bad"})
      for (const auto& entry : fs::directory_iterator(kSuite / folder))
        files.emplace_back(entry.path().filename().string(), ReadBytes(entry.path()));
  // For the 37 x 45 sample these places mean wholly inside, cut at the top left, cut at the bottom
  // (470 + 45 is past 480), and only its last column visible, as -36 + 37 = 1.
  const Point places[] = {{0, 0}, {-7, -5}, {600, 470}, {-36, 3}};
  for (const auto& [name, bytes] : files) {
    SCOPED_TRACE(name);
    const DecodedPicture whole = Decode(bytes);
    for (Point at : places) {
      SCOPED_TRACE(std::to_string(at.x) + ", " + std::to_string(at.y));
      // Both images start from the same pattern instead of black, so a stray write shows, and a
      // refused file must leave that pattern whole.
      Image expected = Pattern(Image::kScreenWidth, Image::kScreenHeight, 9), drawn = expected;
      if (whole.ok()) expected.Draw(whole.image, at.x, at.y);
      int strips = 0;
      // The second argument is the picture row at which the strip begins, so it is added to the
      // place's own y. Strips may therefore arrive in any order as far as this test is concerned.
      const std::string error = DecodeBitmapInStrips(bytes.data(), bytes.size(), [&](const Image& strip, int top) {
        drawn.Draw(strip, at.x, at.y + top);
        ++strips;
      });
      EXPECT_EQ(error, whole.error);
      EXPECT_TRUE(drawn == expected);
      // Comparing pixels is not enough here, as a strip could be clipped away entirely. The count
      // shows that a file is checked to its end before the first strip is handed out.
      if (!whole.ok()) {
        EXPECT_EQ(strips, 0);
      }
    }
  }
}

// Every file of the suite cut short anywhere, with the file-size field made
// to agree so that only the deeper checks can notice: never more than a
// refusal (the sanitizer builds watch the reads and writes).
TEST(BitmapSuite, TruncatedFilesNeverDecodePastTheirData) {
  REQUIRE_SUITE();
  for (const char* folder : {"good", "bad"})
    for (const auto& entry : fs::directory_iterator(kSuite / folder)) {
      SCOPED_TRACE(entry.path().filename().string());
      const std::vector<uint8_t> whole = ReadBytes(entry.path());
      // Lengths 0 to 160 are tried one by one, since a cut among the headers can fall inside any
      // field. After that steps of 97 keep the run short, and being odd they do not settle on one
      // alignment.
      for (size_t len = 0; len < whole.size(); len += len < 160 ? 1 : 97) {
        std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<long>(len));
        // The file size is stored in bytes 2 to 5, lowest byte first: a length of 1000 is written
        // as E8 03 00 00. Shorter cuts do not hold the whole field and stay as they are.
        if (cut.size() >= 6)
          for (int i = 0; i < 4; ++i) cut[2 + i] = static_cast<uint8_t>(len >> (8 * i));
        DecodedPicture pic = Decode(cut);
        if (pic.ok()) {
          // Only run-length data may end early and still be a picture
          // (when the rows it left out were to stay as they are).
          EXPECT_NE(entry.path().filename().string().find("rle"), std::string::npos) << "len " << len;
        }
      }
    }
}

// The fields go through BuildBitmap to become a file. The reason is searched for inside the error
// text, so it should be specific enough to show that the intended check refused the file and not
// an earlier one.
struct HostileCase {
  const char* name;
  BitmapFields fields;
  const char* reason;  // part of the refusal
};

// The palette and the stated colour count agree here, so a case that wants them to differ changes
// one afterwards. Pixels are given as stored: rows padded to four bytes, and the bottom row first
// unless the height is negative.
BitmapFields Pal8(int32_t w, int32_t h, std::vector<uint8_t> pixels, int colours = 256) {
  BitmapFields f;
  f.width = w;
  f.height = h;
  f.bpp = 8;
  f.palette = GrayPalette(colours);
  f.coloursUsed = static_cast<uint32_t>(colours);
  f.pixels = std::move(pixels);
  return f;
}

// Compression 1 is run-length coding for 8 bits and 2 the one for 4 bits, so the value has to
// follow the depth. The pixel bytes are codes here, not padded rows.
BitmapFields Rle(uint16_t bpp, int32_t w, int32_t h, std::vector<uint8_t> runs, int colours = 16) {
  BitmapFields f = Pal8(w, h, std::move(runs), colours);
  f.bpp = bpp;
  f.compression = bpp == 8 ? 1 : 2;
  return f;
}

std::vector<HostileCase> HostileCases() {
  std::vector<HostileCase> cases;
  const std::vector<uint8_t> four(8, 0);  // 4x2 at 8 bits
  // Each case starts from a fresh copy of a valid 4 x 2 bitmap and changes only what it is about,
  // so the refusal can be traced to that change. The parameter is auto because every lambda has a
  // type of its own.
  auto with = [&](const char* name, auto change, const char* reason) {
    BitmapFields f = Pal8(4, 2, four);
    change(f);
    cases.push_back({name, f, reason});
  };
  with("huge width", [](BitmapFields& f) { f.width = 20000; }, "larger than 16384 a side");
  with("huge height", [](BitmapFields& f) { f.height = 16385; }, "4 x 16385 pixels, larger than 16384 a side");
  // The largest size passes the size check and fails on the missing rows.
  with("largest size", [](BitmapFields& f) { f.width = f.height = 4096; }, "pixel data is cut short");
  // 16384 x 1024 is exactly 16777216 pixels, at both limits but over neither, so the refusal must
  // come from the missing rows.
  with("most pixels", [](BitmapFields& f) { f.width = 16384, f.height = 1024; }, "pixel data is cut short");
  // Each side is allowed by itself; only the product is too large. The two limits are therefore
  // separate checks.
  with("too many pixels", [](BitmapFields& f) { f.width = f.height = 16384; },
       "16384 x 16384 pixels, more than the 16777216 (4096 x 4096) a picture may have");
  // 4097 x 4096 is 16781312, one column of 4096 pixels over the limit.
  with("one pixel too many", [](BitmapFields& f) { f.width = 4097, f.height = 4096; },
       "more than the 16777216");
  // A thousand bytes of run-length codes would otherwise fill 768 MiB.
  with("run-length encoded, too many pixels", [](BitmapFields& f) { f.compression = 1, f.width = f.height = 16384; },
       "more than the 16777216");
  // A negative height means that the top row is stored first, so the limit has to apply to its
  // magnitude.
  with("huge top-down height", [](BitmapFields& f) { f.height = -20000; }, "larger than 16384 a side");
  // INT32_MIN has no positive counterpart in 32 bits, so the magnitude must be taken in a wider
  // type before it is compared.
  with("lowest height", [](BitmapFields& f) { f.height = INT32_MIN; }, "larger than 16384 a side");
  with("negative width", [](BitmapFields& f) { f.width = -4; }, "claims -4 x 2 pixels");
  with("zero height", [](BitmapFields& f) { f.height = 0; }, "claims 4 x 0 pixels");
  with("depth 7", [](BitmapFields& f) { f.bpp = 7; }, "7 bits per pixel");
  with("two planes", [](BitmapFields& f) { f.planes = 2; }, "2 colour planes");
  // Three rows of four bytes need 12 bytes and only 8 are there.
  with("rows cut short", [](BitmapFields& f) { f.height = 3; }, "pixel data is cut short");
  with("file size field", [](BitmapFields& f) { f.fileSizeField = 5000; }, "cut short");
  with("pixel size field", [](BitmapFields& f) { f.sizeImageField = 0x7FFFFFF0; }, "bytes of pixels");
  with("palette too large", [](BitmapFields& f) { f.coloursUsed = 257; }, "257 palette colours");
  // Byte 5 is column 1 of the second stored row. Rows are stored bottom first, so in a picture two
  // rows high that is the top row, and the error names pixel (1, 0).
  with("index past the palette", [](BitmapFields& f) {
    f.palette = GrayPalette(4);
    f.coloursUsed = 4;
    f.pixels[5] = 4;
  }, "pixel (1, 0) uses colour 4 of a palette of 4");
  // The codes themselves describe two full rows and an end mark, so only the row order is left to
  // refuse.
  with("run-length top-down", [](BitmapFields& f) {
    f.compression = 1;
    f.height = -2;
    f.pixels = {4, 1, 0, 0, 4, 1, 0, 1};
  }, "top-down");
  with("run-length at 24 bits", [](BitmapFields& f) {
    f.bpp = 24;
    f.compression = 1;
  }, "does not fit a 24-bit");

  // The first stored row is the bottom one, hence y = 1. A run of 5 does not fit a row of 4 and
  // must not wrap into the next.
  cases.push_back({"run past its row", Rle(8, 4, 2, {5, 1, 0, 0, 4, 1, 0, 1}), "a run of 5 pixels at (0, 1)"});
  // A literal run is a zero, a count and the pixels, padded to an even length, which is why a 0
  // follows the three ones. The second run starts at x = 3 and would end at 6 in a row of 4.
  cases.push_back({"literal run past its row", Rle(8, 4, 2, {0, 3, 1, 1, 1, 0, 0, 3, 1, 1, 1, 0}),
                   "a run of 3 pixels at (3, 1)"});
  // The pair 0, 0 ends the only row, so the next run has no row to go to.
  cases.push_back({"run below the last row", Rle(8, 4, 1, {4, 1, 0, 0, 4, 1, 0, 1}), "past the last row"});
  // The pair 0, 2 is a skip, followed by the steps across and up: here 5 across in a row of 4, in
  // the next case 3 rows in a picture of 2.
  cases.push_back({"skip out of the picture", Rle(8, 4, 2, {0, 2, 5, 0, 0, 1}), "leaves the picture"});
  cases.push_back({"skip below the picture", Rle(8, 4, 2, {0, 2, 0, 3, 0, 1}), "leaves the picture"});
  // One of the two rows is given and there is no end mark 0, 1.
  cases.push_back({"run-length data ends early", Rle(8, 4, 2, {4, 1, 0, 0}), "run-length data is cut short"});
  cases.push_back({"run colour past the palette", Rle(8, 4, 2, {4, 16, 0, 1}), "uses colour 16 of a palette of 16"});
  // The byte of a four-bit run holds two colours that alternate, so 0x1F uses 1 and then 15. Both
  // halves need checking against the palette of 4.
  cases.push_back({"four-bit run past the palette", Rle(4, 4, 2, {4, 0x1F, 0, 1}, 4), "uses colour 15"});
  cases.push_back(
      {"four-bit literal past the palette", Rle(4, 4, 2, {0, 4, 0x12, 0x35, 0, 1}, 4), "uses colour 5"});

  // Compression 3 means that masks for red, green and blue, in that order, say where each channel
  // lies. The pixel data is there in full, eight zero pixels, so that the masks are what gets
  // refused.
  auto fields = [](uint16_t bpp, std::vector<uint32_t> masks) {
    BitmapFields f;
    f.bpp = bpp;
    f.compression = 3;
    f.masks = std::move(masks);
    f.pixels.assign(bpp == 16 ? 8 * 2 : 8 * 4, 0);
    return f;
  };
  cases.push_back({"no blue bits", fields(16, {0xFF00, 0xFF, 0}), "no blue bits"});
  // Red and green both claim bit 16.
  cases.push_back({"overlapping masks", fields(32, {0xFF0000, 0x1FF00, 0xFF}), "overlap"});
  // Red has bits 12 to 15 and 20 to 23 with a gap between them. It shares none with green or blue,
  // so the overlap check cannot refuse it first.
  cases.push_back({"split mask", fields(32, {0xF0F000, 0xF00, 0xFF}), "red bits of the bitmap are not contiguous"});
  // The red mask covers bits 14 to 18, while a 16-bit pixel ends at bit 15.
  cases.push_back({"mask beyond 16 bits", fields(16, {0x7C000, 0x3E0, 0x1F}), "outside its 16-bit pixels"});
  cases.push_back({"masks cut off", [] {
                     BitmapFields f;
                     f.bpp = 32;
                     f.compression = 3;
                     return f;
                   }(),
                   "cut short"});
  return cases;
}

TEST(HostileBitmaps, AreRefusedWithTheirReason) {
  for (const HostileCase& c : HostileCases()) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> bytes = BuildBitmap(c.fields);
    // The two headers take 54 bytes, so this keeps the first mask and drops the other two. The cut
    // is made on the finished bytes, after the file has been built whole.
    if (std::string(c.name) == "masks cut off") bytes.resize(54 + 4);
    DecodedPicture pic = Decode(bytes);
    ASSERT_FALSE(pic.ok());
    EXPECT_NE(pic.error.find(c.reason), std::string::npos) << pic.error;
    EXPECT_EQ(pic.image.Size(), 0u);
  }
}

// Rows of a decoded picture as colours, top row first.
std::vector<Color> Pixels(const Image& img) {
  std::vector<Color> out;
  for (int y = 0; y < img.Height(); ++y)
    for (int x = 0; x < img.Width(); ++x) out.push_back(img.Pixel(x, y));
  return out;
}

Color Gray(int v) { return {static_cast<uint8_t>(v), static_cast<uint8_t>(v), static_cast<uint8_t>(v)}; }

TEST(GoodBitmaps, DecodeEveryDepthAndRowOrder) {
  struct Case {
    const char* name;
    BitmapFields fields;
    std::vector<Color> expected;  // top row first
  };
  // A grey palette of 4 colours is spaced 85 apart, so these are its entries 0 to 3; with 2
  // colours it is just black and white.
  const Color k0 = Gray(0), k1 = Gray(85), k2 = Gray(170), k3 = Gray(255);
  std::vector<Case> cases;
  {  // 1 bit, 9 pixels wide: the ninth pixel is in the second byte of each row.
    // Nine pixels take two bytes, padded to four. The highest bit is the leftmost pixel, and the
    // first stored row is the bottom one: its bits are set for pixels 0 and 8, which are the white
    // ones in the second half of the expected list.
    BitmapFields f = Pal8(9, 2, {0b10000000, 0b10000000, 0, 0, 0b01010101, 0b00000000, 0, 0}, 2);
    f.bpp = 1;
    Color w = Gray(255), b = Gray(0);
    cases.push_back({"1 bit", f, {b, w, b, w, b, w, b, w, b, w, b, b, b, b, b, b, b, w}});
  }
  {  // 4 bits, 3 wide, bottom-up
    // The high half of a byte is the left pixel. The stored row 0x01, 0x20 is colours 0, 1, 2 and
    // a spare half byte, and it ends up at the bottom.
    BitmapFields f = Pal8(3, 2, {0x01, 0x20, 0, 0, 0x32, 0x10, 0, 0}, 4);
    f.bpp = 4;
    cases.push_back({"4 bits", f, {k3, k2, k1, k0, k1, k2}});
  }
  {  // 8 bits top-down
    BitmapFields f = Pal8(2, -2, {1, 2, 0, 0, 3, 0, 0, 0}, 4);
    cases.push_back({"8 bits top-down", f, {k1, k2, k3, k0}});
  }
  {  // run-length 8 bits with an end of row, a literal run and the end mark
    // Four pixels of colour 1 fill the bottom row, 0, 0 ends it, and 0, 4 introduces the literal
    // colours 0 to 3 of the top row.
    BitmapFields f = Rle(8, 4, 2, {4, 1, 0, 0, 0, 4, 0, 1, 2, 3, 0, 1}, 4);
    cases.push_back({"run-length 8", f, {k0, k1, k2, k3, k1, k1, k1, k1}});
  }
  {  // run-length 4 bits: a run alternates its two colours
    BitmapFields f = Rle(4, 4, 1, {4, 0x12, 0, 1}, 4);
    cases.push_back({"run-length 4", f, {k1, k2, k1, k2}});
  }
  {  // 16 bits 5-5-5: full channels are 255, one step is 8
    BitmapFields f;
    f.width = 3;
    f.height = 1;
    f.bpp = 16;
    // The words are stored low byte first: 0x7FFF is white, 0x7C00 red, and 0x0421 has 1 in each
    // channel, which scales to 255 / 31, so 8. The last two bytes pad the row from 6 to 8.
    f.pixels = {0xFF, 0x7F, 0x00, 0x7C, 0x21, 0x04, 0, 0};
    cases.push_back({"16 bits", f, {Gray(255), {255, 0, 0}, Gray(8)}});
  }
  {  // 32 bits with 10-bit channels (2-10-10-10), rounded to 8 bits
    BitmapFields f;
    f.width = 2;
    f.height = 1;
    f.bpp = 32;
    f.compression = 3;
    f.masks = {0x3FF00000, 0x000FFC00, 0x000003FF};
    // In the first pixel green 512 becomes 512 * 255 / 1023 = 127.6, so 128, and blue 1 becomes 0.
    // In the second, red 3 becomes 0.75, so 1. Cutting the fraction off would give 127 and 0
    // instead.
    const uint32_t a = 0x3FF00000 | 512u << 10 | 1u, b = 3u << 20 | 1023u << 10;
    for (uint32_t v : {a, b})
      for (int i = 0; i < 4; ++i) f.pixels.push_back(static_cast<uint8_t>(v >> (8 * i)));
    cases.push_back({"32 bits 10-10-10", f, {{255, 128, 0}, {1, 255, 0}}});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DecodedPicture pic = Decode(BuildBitmap(c.fields));
    ASSERT_TRUE(pic.ok()) << pic.error;
    EXPECT_EQ(Pixels(pic.image), c.expected);
  }
}

TEST(GoodBitmaps, WrittenBitmapsReadBackExactly) {
  // The widths differ in row padding: 13 pixels are 39 bytes padded to 40, 640 pixels are 1920 and
  // need none, and a single pixel is 3 padded to 4.
  for (auto [w, h] : {std::pair{13, 7}, {640, 480}, {1, 1}}) {
    Image img = Pattern(w, h, 5);
    DecodedPicture pic = Decode(EncodeBitmap(img));
    ASSERT_TRUE(pic.ok()) << pic.error;
    EXPECT_TRUE(pic.image == img) << w << "x" << h;
  }
}

// The loop runs over the bytes of the first image only, so both must have the same size; the
// caller asserts width and height beforehand.
int MaxDifference(const Image& a, const Image& b) {
  int worst = 0;
  for (size_t i = 0; i < a.Size(); ++i) worst = std::max(worst, std::abs(int{a.Data()[i]} - int{b.Data()[i]}));
  return worst;
}

TEST(Jpeg, DecodesAtFullSizeIntoBlueGreenRedRows) {
  Image img = Pattern(64, 48, 2);
  std::vector<uint8_t> file = JpegFile(img, 98);
  DecodedPicture pic = DecodeJpeg(file.data(), file.size());
  ASSERT_TRUE(pic.ok()) << pic.error;
  ASSERT_EQ(pic.image.Width(), 64);
  ASSERT_EQ(pic.image.Height(), 48);
  // JPEG is lossy even at high quality, so each byte may be up to 12 off instead of having to
  // match.
  EXPECT_LE(MaxDifference(pic.image, img), 12);
  EXPECT_EQ(JpegSize(file.data(), file.size()).width, 64);
}

TEST(Jpeg, BadFilesAreRefusedWithAReason) {
  std::vector<uint8_t> good = JpegFile(Pattern(32, 16), 90);
  std::vector<uint8_t> huge = good;
  // The frame header (SOF0, FF C0): length, precision, height, width.
  for (size_t i = 0; i + 8 < huge.size(); ++i)
    if (huge[i] == 0xFF && huge[i + 1] == 0xC0) {
      // From the marker at i, the length takes two bytes, the precision one and the height two, so
      // the width is at i + 7, high byte first. 20000 becomes 0x4E, 0x20, and the height stays 16,
      // as the expected text shows.
      huge[i + 7] = 20000 >> 8;
      huge[i + 8] = 20000 & 255;
      break;
    }
  std::vector<uint8_t> noise(500);
  // The noise is computed, so it is the same on each run, and it begins with 0, which cannot be
  // the start of a JPEG file.
  for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<uint8_t>(i * 7919 % 251);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* reason;
  } cases[] = {
      {"empty", {}, "not a JPEG file"},
      {"noise", noise, "not a JPEG file"},
      {"only the start", std::vector<uint8_t>(good.begin(), good.begin() + 20), "no picture header"},
      {"huge", huge, "20000 x 16 pixels, larger than 16384 a side"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DecodedPicture pic = DecodeJpeg(c.bytes.data(), c.bytes.size());
    ASSERT_FALSE(pic.ok());
    EXPECT_NE(pic.error.find(c.reason), std::string::npos) << pic.error;
  }
}

TEST(Jpeg, AFileCutShortInItsScanStillGivesTheWholePicture) {
  std::vector<uint8_t> file = JpegFile(Pattern(64, 64), 90);
  // The size comes from the header near the start, so it survives the cut. Unlike a bitmap with
  // missing rows, a JPEG with part of its scan missing is accepted.
  file.resize(file.size() * 2 / 3);
  DecodedPicture pic = DecodeJpeg(file.data(), file.size());
  ASSERT_TRUE(pic.ok()) << pic.error;
  EXPECT_EQ(pic.image.Width(), 64);
  EXPECT_EQ(pic.image.Height(), 64);
}

// Decoding into a buffer that holds an older picture, as the layers' reads
// do, leaves no byte of it: a whole file and one cut short give the bytes a
// fresh decoding gives, also right after a refused file, and a buffer of
// another size takes the picture's.
TEST(Jpeg, DecodingIntoAnOldPictureGivesTheBytesOfAFreshOne) {
  std::vector<uint8_t> whole = JpegFile(Pattern(64, 64, 3), 90);
  std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() * 2 / 3));
  const std::vector<uint8_t> noise(300, 0x5A);
  for (const std::vector<uint8_t>* file : {&whole, &cut}) {
    const DecodedPicture fresh = DecodeJpeg(file->data(), file->size());
    ASSERT_TRUE(fresh.ok()) << fresh.error;
    Image into = Pattern(64, 64, 7);
    // The refused file goes first and into the same buffer, so anything it leaves behind, in the
    // image or in the decoder, would spoil the comparison after the next call.
    EXPECT_NE(DecodeJpegInto(noise.data(), noise.size(), into), "");
    EXPECT_EQ(DecodeJpegInto(file->data(), file->size(), into), "");
    // For the shortened file this also covers the part the scan no longer reaches: it must hold
    // what a fresh decoding puts there, not the old pattern.
    EXPECT_TRUE(into == fresh.image);
    Image other(5, 9);
    EXPECT_EQ(DecodeJpegInto(file->data(), file->size(), other), "");
    EXPECT_TRUE(other == fresh.image);
  }
}

}  // namespace
}  // namespace polmea::test
