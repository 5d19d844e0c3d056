// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/image.h"
#include "platform/image_io.h"
#include "graphics/kernel_sets.h"

namespace polmea {
namespace {

constexpr Color kRed{255, 0, 0};
constexpr Color kBlue{0, 0, 255};

TEST(Image, GameBufferIsBlackWithRowsOf1920BytesBlueGreenRed) {
  Image img;
  EXPECT_EQ(img.Width(), 640);
  EXPECT_EQ(img.Height(), 480);
  EXPECT_EQ(img.Stride(), 1920);
  EXPECT_EQ(img.Size(), 921600u);
  img.SetPixel(1, 2, Color{10, 20, 30});
  const uint8_t* row = img.Row(2);
  EXPECT_EQ(row[3], 30);  // blue first
  EXPECT_EQ(row[4], 20);
  EXPECT_EQ(row[5], 10);
  EXPECT_EQ(img.Row(1)[3], 0);
}

TEST(Rect, ContainsItsLeftAndTopEdgesButNotItsRightAndBottomOnes) {
  constexpr Rect r{10, 20, 3, 2};
  struct Case {
    Point p;
    bool inside;
  } cases[] = {
      {{10, 20}, true},  {{12, 21}, true},  {{13, 20}, false}, {{10, 22}, false},
      {{9, 20}, false},  {{10, 19}, false}, {{11, 21}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(r.Contains(c.p), c.inside) << c.p.x << "," << c.p.y;
  EXPECT_FALSE((Rect{5, 5, 0, 4}.Contains({5, 5}))) << "an empty rectangle holds nothing";
}

TEST(Image, FillCoversExactlyTheClippedRectangle) {
  Image img(8, 6);
  img.Fill({-2, 4, 5, 10}, kRed);  // reaches past the left and bottom edges
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x)
      EXPECT_EQ(img.Pixel(x, y), (x < 3 && y >= 4) ? kRed : kBlack) << x << "," << y;
}

TEST(Image, CopyRectCopiesTheSameRectangleOnly) {
  Image src(8, 8), dst(8, 8);
  src.Fill(kBlue);
  dst.CopyRect(src, {2, 3, 3, 2});
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      EXPECT_EQ(dst.Pixel(x, y), (x >= 2 && x < 5 && y >= 3 && y < 5) ? kBlue : kBlack);
}

struct DrawCase {
  int x, y;
};
class ImageDraw : public ::testing::TestWithParam<DrawCase> {};

TEST_P(ImageDraw, DrawIsOpaqueAndClippedAtEveryEdge) {
  const DrawCase c = GetParam();
  Image pic(4, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) pic.SetPixel(x, y, Color{static_cast<uint8_t>(x + 1), static_cast<uint8_t>(y + 1), 0});
  Image dst(6, 5);
  dst.Fill(kBlue);
  dst.Draw(pic, c.x, c.y);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 6; ++x) {
      int px = x - c.x, py = y - c.y;
      bool inside = px >= 0 && px < 4 && py >= 0 && py < 3;
      Color want = inside ? Color{static_cast<uint8_t>(px + 1), static_cast<uint8_t>(py + 1), 0} : kBlue;
      EXPECT_EQ(dst.Pixel(x, y), want) << "at " << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Edges, ImageDraw,
                         ::testing::Values(DrawCase{0, 0}, DrawCase{1, 1}, DrawCase{-2, -1}, DrawCase{4, 3},
                                           DrawCase{-4, 0}, DrawCase{6, 5}, DrawCase{-10, -10}));

TEST(Image, DrawTransparentLeavesOutThePieceBottomLeftColour) {
  Image sheet(6, 4);
  sheet.Fill(kRed);                    // the key colour of a piece at (2, 1) 3x3 is its bottom-left (2, 3)
  sheet.SetPixel(3, 2, kBlue);         // one visible pixel
  sheet.SetPixel(0, 3, Color{1, 1, 1});  // outside the piece: must not be the key
  Image dst(5, 5);
  dst.Fill(Color{9, 9, 9});
  dst.DrawTransparent(sheet, {2, 1, 3, 3}, 1, 1);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(dst.Pixel(x, y), ((x == 2 && y == 2) ? kBlue : Color{9, 9, 9}));
}

// Every write operation, once on a picture that already shows what it writes
// (no change, nothing to repaint) and once on a black one (a change of
// exactly the pixels it wrote).
TEST(Image, AWriteThatLeavesTheBytesAsTheyWereIsNoChange) {
  Image sheet(8, 8);
  sheet.Fill(kRed);
  sheet.Fill({1, 1, 3, 2}, kBlue);  // a piece at (0, 0) 5x4 with a red key: blue at (1..3, 1..2)
  Image source(8, 8);
  source.Fill({2, 3, 4, 2}, kBlue);
  struct Case {
    const char* name;
    std::function<void(Image&)> write;
    Rect wrote;
  };
  const Case cases[] = {
      {"Fill", [](Image& i) { i.Fill({2, 3, 4, 2}, kBlue); }, {2, 3, 4, 2}},
      {"CopyRect", [&](Image& i) { i.CopyRect(source, {1, 2, 6, 4}); }, {2, 3, 4, 2}},
      {"CopyFrom", [&](Image& i) { i.CopyFrom(source); }, {2, 3, 4, 2}},
      {"Draw", [&](Image& i) { i.Draw(source, 0, 0); }, {2, 3, 4, 2}},
      {"DrawTransparent", [&](Image& i) { i.DrawTransparent(sheet, {0, 0, 5, 4}, 1, 2); }, {2, 3, 3, 2}},
      {"SetPixel", [](Image& i) { i.SetPixel(5, 6, kBlue); }, {5, 6, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Image img(8, 8);
    c.write(img);
    Image before = img;
    img.ClearChanged();
    uint64_t v = img.Version();
    c.write(img);
    EXPECT_EQ(img, before);
    EXPECT_EQ(img.Version(), v);
    EXPECT_EQ(img.Changed(), Rect{}) << "an unchanged rewrite has nothing to repaint";

    Image black(8, 8);
    black.ClearChanged();
    c.write(black);
    EXPECT_GT(black.Version(), 0u);
    EXPECT_EQ(black.Changed(), c.wrote);
  }
}

TEST(Image, ChangesAddUpUntilClearedAndRawRowsCountAsChanges) {
  Image img(10, 10);
  const Image& view = img;
  (void)view.Row(1);
  (void)img.Pixel(0, 0);
  img.Fill({10, 10, 1, 1}, kRed);  // clipped away
  EXPECT_EQ(img.Changed(), Rect{});
  img.Fill({1, 1, 2, 2}, kRed);
  img.Fill({6, 7, 1, 2}, kBlue);
  EXPECT_EQ(img.Changed(), (Rect{1, 1, 6, 8}));
  img.ClearChanged();
  EXPECT_EQ(img.Changed(), Rect{});
  img.Row(4)[0] = 1;  // what a kernel writes through a row cannot be seen: the row may have changed
  EXPECT_EQ(img.Changed(), (Rect{0, 4, 10, 1}));
  img.ClearChanged();
  (void)img.Data();
  EXPECT_EQ(img.Changed(), (Rect{0, 0, 10, 10}));
}

// Wide rows are compared a block at a time: a change anywhere in a row, one
// byte of a pixel or many, at a block's edge or inside one, is found to the
// pixel, copied, and nothing else is written.
TEST(Image, CopiesOfWideRowsFindEveryChangeToThePixel) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> bytes;  // (row, byte in the row) that differ in the source
    Rect changed;
  };
  const Case cases[] = {
      {"none", {}, {}},
      {"the first byte", {{0, 0}}, {0, 0, 1, 1}},
      {"the last byte", {{3, 1919}}, {639, 3, 1, 1}},
      {"both sides of a block edge", {{1, 63}, {1, 64}}, {21, 1, 1, 1}},
      {"far apart in one row", {{2, 5}, {2, 1800}}, {1, 2, 600, 1}},
      {"one byte in each of two rows", {{1, 700}, {5, 130}}, {43, 1, 234 - 43, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Image base(640, 6);
    for (int y = 0; y < 6; ++y)
      for (int i = 0; i < 1920; ++i) base.Row(y)[i] = static_cast<uint8_t>(i * 7 + y);
    Image src = base;
    for (auto [y, i] : c.bytes) src.Row(y)[i] ^= 0x5A;
    for (bool whole : {true, false}) {
      Image dst = base;
      dst.ClearChanged();
      if (whole) dst.CopyFrom(src);
      else dst.CopyRect(src, {0, 0, 640, 6});
      EXPECT_TRUE(dst == src);
      EXPECT_EQ(dst.Changed(), c.changed);
    }
  }
}

// The copy, in every instruction set's form, against a plain one, byte by
// byte, on random pictures with random differences: runs of them, lone bytes
// and none, in pictures of odd widths (rows that end inside a block) and in
// rectangles at odd offsets.
// The bytes must be the source's inside the rectangle and untouched outside,
// and the change record the box of the pixels that differed.
TEST(Image, CopiesEqualAPlainCopyOnRandomDifferences) {
  std::mt19937 rng(9);
  for (int round = 0; round < 200; ++round) {
    const int w = 1 + static_cast<int>(rng() % 700), h = 1 + static_cast<int>(rng() % 6);
    Image dst(w, h);
    for (int y = 0; y < h; ++y)
      for (int i = 0; i < dst.Stride(); ++i) dst.Row(y)[i] = static_cast<uint8_t>(rng());
    Image src = dst;
    const int kind = round % 4;  // none, lone bytes, a run, everything
    for (int y = 0; y < h; ++y) {
      uint8_t* row = src.Row(y);
      const int n = src.Stride();
      if (kind == 1)
        for (int k = 0; k < 3; ++k) row[rng() % n] ^= static_cast<uint8_t>(1 + rng() % 255);
      if (kind == 2) {
        const int a = static_cast<int>(rng() % n), b = a + static_cast<int>(rng() % (n - a + 1));
        for (int i = a; i < b; ++i) row[i] ^= 0x80;
      }
      if (kind == 3)
        for (int i = 0; i < n; ++i) row[i] = static_cast<uint8_t>(~row[i]);
    }
    auto below = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const Rect r = round % 2 ? Rect{0, 0, w, h} : Rect{below(w), below(h), below(w) + 1, below(h) + 1};
    Image want = dst;
    int x0 = w, x1 = 0, y0 = h, y1 = 0;
    for (int y = r.y; y < std::min(h, r.y + r.h); ++y)
      for (int x = r.x; x < std::min(w, r.x + r.w); ++x)
        if (want.Pixel(x, y) != src.Pixel(x, y)) {
          want.SetPixel(x, y, src.Pixel(x, y));
          x0 = std::min(x0, x), x1 = std::max(x1, x + 1), y0 = std::min(y0, y), y1 = std::max(y1, y + 1);
        }
    SCOPED_TRACE(testing::Message() << "round " << round << " " << w << "x" << h);
    bool failed = false;
    test::ForEachKernelSet([&] {
      Image copy = dst;
      copy.ClearChanged();
      if (round % 2) copy.CopyFrom(src);
      else copy.CopyRect(src, r);
      EXPECT_TRUE(copy == want);
      EXPECT_EQ(copy.Changed(), (x1 > x0 ? Rect{x0, y0, x1 - x0, y1 - y0} : Rect{}));
      failed = failed || HasFailure();
    });
    if (failed) return;
  }
}

// Two images sharing their bytes: a write for both shows in both; any other
// write, copy, move or end of either leaves the other with the bytes it had.
TEST(Image, SharedBytesPartWithTheirFirstOtherWrite) {
  std::mt19937 rng(11);
  Image start(37, 5);
  for (int y = 0; y < 5; ++y)
    for (int i = 0; i < start.Stride(); ++i) start.Row(y)[i] = static_cast<uint8_t>(rng());
  Image other(37, 5);
  other.Fill(kBlue);
  // What each case does to the lender and the borrower, and the pictures
  // they then hold (by their names below).
  struct Case {
    const char* what;
    std::function<void(std::unique_ptr<Image>&, std::unique_ptr<Image>&)> act;
    bool lenderWritten, borrowerWritten;
  };
  const Case cases[] = {
      {"the lender drawn on", [&](auto& l, auto&) { l->Draw(other, 3, 1); }, true, false},
      {"the borrower filled", [&](auto&, auto& b) { b->Fill({0, 0, 40, 9}, kBlue); }, false, true},
      {"the borrower's raw row", [&](auto&, auto& b) { b->Row(2)[5] = 7; }, false, true},
      {"each copied from the other", [&](auto& l, auto& b) { l->CopyFrom(*b); b->CopyFrom(*l); }, false, false},
      {"the lender ended", [&](auto& l, auto&) { l.reset(); }, false, false},
      {"the borrower ended", [&](auto&, auto& b) { b.reset(); }, false, false},
      {"the lender moved away and drawn on",
       [&](auto& l, auto&) {
         l = std::make_unique<Image>(std::move(*l));
         l->Draw(other, 3, 1);
       },
       true, false},
      {"the borrower assigned a copy of itself", [&](auto&, auto& b) { *b = Image(*b); }, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto lender = std::make_unique<Image>(start), borrower = std::make_unique<Image>(37, 5);
    borrower->ShareFrom(*lender);
    ASSERT_TRUE(borrower->Shares(*lender) && lender->Shares(*borrower));
    EXPECT_TRUE(*borrower == start);
    c.act(lender, borrower);
    if (lender) {
      EXPECT_EQ(*lender == start, !c.lenderWritten);
    }
    if (borrower) {
      EXPECT_EQ(*borrower == start, !c.borrowerWritten);
    }
    if (lender && borrower) {
      EXPECT_FALSE(lender->Shares(*borrower) && (c.lenderWritten || c.borrowerWritten));
    }
  }
  // Written for both through the shared bytes, then parted by a write.
  Image a = start, b(37, 5);
  b.ShareFrom(a);
  b.SharedUntracked()[0] ^= 1;
  a.Touch({0, 0, 1, 1});
  b.Touch({0, 0, 1, 1});
  Image both = start;
  both.Row(0)[0] ^= 1;
  EXPECT_TRUE(a == both && b == both);
  a.SetPixel(9, 4, kRed);
  EXPECT_TRUE(b == both) << "the borrower keeps what both held";
  EXPECT_EQ(a.Pixel(9, 4), kRed);
}

// A whole copy onto either of two images that share their bytes: the copy
// holds the source, the other keeps what both showed, the two no longer
// share, and the change record is the box of what differs from before, for
// differences nowhere, at the first and the last byte, in lone pixels and
// everywhere.
TEST(Image, AWholeCopyOntoASharedImageLeavesItsPartnerAsItWas) {
  std::mt19937 rng(13);
  Image start(50, 7);
  for (int y = 0; y < 7; ++y)
    for (int i = 0; i < start.Stride(); ++i) start.Row(y)[i] = static_cast<uint8_t>(rng());
  struct Change {
    const char* what;
    std::function<void(Image&)> make;
    Rect box;
  };
  const Change changes[] = {
      {"none", [](Image&) {}, {}},
      {"first byte", [](Image& i) { i.Row(0)[0] ^= 1; }, {0, 0, 1, 1}},
      {"last byte", [](Image& i) { i.Row(6)[149] ^= 1; }, {49, 6, 1, 1}},
      {"lone pixels",
       [](Image& i) {
         i.Row(2)[30] ^= 4;
         i.Row(4)[100] ^= 4;
       },
       {10, 2, 24, 3}},
      {"everything", [](Image& i) { i.Fill({0, 0, 50, 7}, kRed); }, {0, 0, 50, 7}},
  };
  for (const Change& c : changes)
    for (bool lenderCopies : {true, false}) {
      SCOPED_TRACE(testing::Message() << c.what << (lenderCopies ? ", the lender copies" : ", the borrower copies"));
      Image src = start;
      c.make(src);
      Image lender = start, borrower(50, 7);
      borrower.ShareFrom(lender);
      Image& copy = lenderCopies ? lender : borrower;
      Image& other = lenderCopies ? borrower : lender;
      copy.ClearChanged();
      copy.CopyFrom(src);
      EXPECT_TRUE(copy == src);
      EXPECT_TRUE(other == start);
      EXPECT_EQ(copy.Changed(), c.box);
      EXPECT_FALSE(copy.Shares(other) || other.Shares(copy));
      other.Fill(kBlue);
      EXPECT_TRUE(copy == src) << "each has its own bytes";
    }
}

// The fused fill-and-draw against Fill then Draw, in every form of the
// copy, at offsets inside, across each edge and wholly outside, onto random
// pictures, pictures alike in places and a fresh one: the same bytes, and
// the change record the box of the pixels that differ from before.
TEST(Image, DrawOnEqualsAFillThenADraw) {
  std::mt19937 rng(21);
  auto random = [&](int w, int h) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
      for (int i = 0; i < img.Stride(); ++i) img.Row(y)[i] = static_cast<uint8_t>(rng() % 3 ? rng() : 0);
    return img;
  };
  const Image src = random(70, 9);
  const Point offsets[] = {{0, 0}, {-16, -16}, {16, 16}, {-16, 16}, {16, -16}, {5, 2},
                           {-69, 0}, {69, 8}, {-70, 0}, {0, 9}, {200, 200}, {-1, -8}};
  for (const Point at : offsets)
    for (int kind = 0; kind < 3; ++kind) {
      SCOPED_TRACE(testing::Message() << "at " << at.x << ", " << at.y << " kind " << kind);
      Image start = kind == 2 ? Image(70, 9) : random(70, 9);
      if (kind == 1) start.Draw(src, at.x, at.y);  // the picture already there
      const Color background = kind == 0 ? Color{3, 0, 200} : kBlack;
      Image want = start;
      want.Fill(background);
      want.Draw(src, at.x, at.y);
      int x0 = 70, x1 = 0, y0 = 9, y1 = 0;
      for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 70; ++x)
          if (want.Pixel(x, y) != start.Pixel(x, y))
            x0 = std::min(x0, x), x1 = std::max(x1, x + 1), y0 = std::min(y0, y), y1 = std::max(y1, y + 1);
      test::ForEachKernelSet([&] {
        Image got = start;
        got.ClearChanged();
        got.DrawOn(background, src, at.x, at.y);
        EXPECT_TRUE(got == want);
        EXPECT_EQ(got.Changed(), (x1 > x0 ? Rect{x0, y0, x1 - x0, y1 - y0} : Rect{}));
      });
    }
}

// Trading bytes swaps the pictures, both count as changed, and an image
// that shared its bytes with one of them keeps what it showed.
TEST(Image, TradedBytesSwapThePicturesAndPartSharers) {
  Image a(8, 3), b(8, 3), sharer(8, 3);
  a.Fill(kRed);
  b.Fill(kBlue);
  sharer.ShareFrom(a);
  a.ClearChanged();
  b.ClearChanged();
  a.TradeBytes(b);
  EXPECT_EQ(a.Pixel(7, 2), kBlue);
  EXPECT_EQ(b.Pixel(0, 0), kRed);
  EXPECT_EQ(a.Changed(), (Rect{0, 0, 8, 3}));
  EXPECT_EQ(b.Changed(), (Rect{0, 0, 8, 3}));
  EXPECT_FALSE(sharer.Shares(a));
  EXPECT_EQ(sharer.Pixel(4, 1), kRed);
  b.Fill(kBlack);
  EXPECT_EQ(sharer.Pixel(4, 1), kRed);
  Image small(4, 3);
  EXPECT_THROW(a.TradeBytes(small), std::invalid_argument);
}

// A fresh picture is written without reading its rows while they are still
// zeros: random draws (strips from either end, pieces in the middle, clipped
// ones), copies, fills, pixels and raw rows on a fresh picture against the
// same on a twin that was written all over first, with pictures that hold
// zeros in runs. The bytes and the change record after every step match.
TEST(Image, WritesOntoAFreshPictureEqualThoseOntoAWrittenOne) {
  std::mt19937 rng(17);
  auto below = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    Image fresh(33, 40), twin(33, 40);
    twin.Fill(kRed);
    twin.Fill(kBlack);
    for (int op = 0; op < 12; ++op) {
      Image piece(1 + below(40), 1 + below(16));
      for (int y = 0; y < piece.Height(); ++y)
        for (int i = 0; i < piece.Stride(); ++i) piece.Row(y)[i] = below(4) ? 0 : static_cast<uint8_t>(rng());
      const int x = below(50) - 10, y = below(56) - 8;
      const int kind = below(6);
      const Color c{static_cast<uint8_t>(below(2) * 9), 0, 0};
      for (Image* img : {&fresh, &twin}) {
        img->ClearChanged();
        if (kind == 0) img->Draw(piece, x, 40 - piece.Height() - 16 * (op % 3));  // strips from the bottom
        if (kind == 1) img->Draw(piece, x, y);
        if (kind == 2) img->CopyRect(piece, {0, 0, 99, 99});
        if (kind == 3) img->Fill({x, y, 9, 5}, c);
        if (kind == 4) img->SetPixel(std::clamp(x, 0, 32), std::clamp(y, 0, 39), {0, 0, 1});
        if (kind == 5) img->Row(std::clamp(y, 0, 39))[std::clamp(x, 0, 32)] = 1;
      }
      ASSERT_TRUE(fresh == twin) << "op " << op << " kind " << kind;
      ASSERT_EQ(fresh.Changed(), twin.Changed()) << "op " << op << " kind " << kind;
    }
  }
}

// A picture never written is all zeros: black on it is no change, and the
// first real write is.
TEST(Image, BlackOnAFreshPictureIsNoChangeAndColourIs) {
  Image img(16, 4);
  img.Fill(kBlack);
  EXPECT_EQ(img.Changed(), Rect{});
  EXPECT_EQ(img.Pixel(3, 3), kBlack);
  img.Fill({1, 1, 2, 2}, kRed);
  EXPECT_EQ(img.Changed(), (Rect{1, 1, 2, 2}));
  img.ClearChanged();
  img.Fill(kBlack);
  EXPECT_EQ(img.Changed(), (Rect{1, 1, 2, 2})) << "once written, black is compared again";
  EXPECT_EQ(img.Pixel(1, 1), kBlack);
}

// A shot read back, by Qt's reader, an independent one, has every pixel it
// was written with: random bytes (no filter can guess them), a flat picture,
// widths that are not whole words, and pictures tall enough to be packed in
// bands, of as many rows as the bands share and of rows left over.
TEST(Png, ShotsReadBackPixelForPixel) {
  std::mt19937 rng(4);
  Image noise(641, 7), flat(3, 2), one(1, 1), screen, bands(5, 259);
  for (Image* img : {&noise, &screen, &bands})
    for (int y = 0; y < img->Height(); ++y)
      for (int i = 0; i < img->Stride(); ++i) img->Row(y)[i] = static_cast<uint8_t>(rng() % (y % 3 ? 256 : 4));
  flat.Fill({10, 200, 30});
  one.SetPixel(0, 0, {1, 2, 3});
  const std::string path = (std::filesystem::temp_directory_path() / ("polmea-png-" + std::to_string(::getpid()) + ".png")).string();
  for (const Image* img : {&noise, &flat, &one, &screen, &bands}) {
    ASSERT_EQ(WritePng(*img, path), "");
    std::optional<Image> back = ReadPng(path);
    ASSERT_TRUE(back.has_value());
    EXPECT_TRUE(*back == *img) << img->Width() << "x" << img->Height();
  }
  std::filesystem::remove(path);
  EXPECT_NE(WritePng(flat, "/nonexistent-folder/x.png"), "") << "a write that fails says so";
}

}  // namespace
}  // namespace polmea
