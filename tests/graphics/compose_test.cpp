// SPDX-License-Identifier: GPL-3.0-or-later
// The scene composition: the blend of each layer through its mask, byte by
// byte, against the formula and against the plain reference.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "graphics/graphics.h"
#include "platform/pixel_kernels.h"
#include "graphics/kernel_sets.h"
#include "graphics/reference.h"
#include "support/fixture.h"

namespace polmea::test {
namespace {

// Members are built in declaration order, so the host must stand before the game that is
// constructed from it. The reference im is only a shorthand for the game's own images, and writing
// through it changes what DrawMakeImage reads.
struct Bare {
  FakeHost host;
  Game g{host};
  Images& im = g.img;
};

// The two products are divided separately and each is rounded down. Joining them under one
// division would change results: 128 over 128 with mask 127 gives 64 + 63 = 127 here, but 128 with
// a single division. The sum cannot pass 255, so it fits a byte.
int Blend(int below, int layer, int a) { return below * (255 - a) / 255 + layer * a / 255; }

TEST(DrawMakeImage, EdgeCasesOfTheBlend) {
  struct Case {
    int bg, layer, mask, expected;
  } cases[] = {
      {100, 200, 100, 138},  // 60 + 78
      {128, 128, 127, 127},  // 64 + 63: one lower than both inputs
      {255, 255, 128, 255},  // 127 + 128
      {0, 255, 1, 1},        {255, 0, 254, 1}, {77, 200, 0, 77}, {77, 200, 255, 200}, {255, 255, 255, 255},
  };
  // Each case through character 1, character 2 and the text window, on a
  // byte of its own.
  Bare b;
  int at = 0;
  for (const Case& c : cases) {
    // The offset moves on by 7 for each case and layer, which keeps the 24 probes apart. As 7 is
    // not a multiple of 3, they also fall on the three colour channels in turn. At each offset
    // only one mask is written, so the other layers let the value through unchanged.
    for (int layer = 0; layer < 3; ++layer, at += 7) {
      b.im.BgImage.Data()[at] = static_cast<uint8_t>(c.bg);
      Image& picture = layer == 0 ? b.im.CharImage1 : layer == 1 ? b.im.CharImage2 : b.im.TextImage;
      Image& mask = layer == 0 ? b.im.CharAlpha1 : layer == 1 ? b.im.CharAlpha2 : b.im.TextAlpha;
      picture.Data()[at] = static_cast<uint8_t>(c.layer);
      mask.Data()[at] = static_cast<uint8_t>(c.mask);
    }
  }
  DrawMakeImage(b.g);
  at = 0;
  for (const Case& c : cases) {
    for (int layer = 0; layer < 3; ++layer, at += 7) {
      SCOPED_TRACE(testing::Message() << "bg " << c.bg << " layer " << c.layer << " mask " << c.mask << " via "
                                      << layer);
      const int make = std::as_const(b.im.NextImage).Data()[at];
      const int make3 = std::as_const(b.im.FrameImage).Data()[at];
      EXPECT_EQ(make3, c.expected);
      EXPECT_EQ(make, layer == 2 ? c.bg : c.expected) << "the text window is only in FrameImage";
    }
  }
}

// Every background byte, mask byte and character byte: 16.7 million blends,
// 921600 a composition.
TEST(DrawMakeImage, EveryTripleOfBackgroundCharacterAndMaskFollowsTheFormula) {
  // The number t packs one triple: background in the low byte, mask in the middle, character on
  // top. For t = 0xC86464 that is background 100, mask 100 and character 200, so 60 + 78 = 138.
  ForEachKernelSet([] {
    Bare b;
    constexpr int kTriples = 256 * 256 * 256;
    const int perPass = static_cast<int>(b.im.BgImage.Size());
    for (int first = 0; first < kTriples; first += perPass) {
      // The triples do not divide evenly into compositions: 18 full passes cover 16588800 of them,
      // and the nineteenth has 188416 left. Bytes past count still hold the previous pass's values
      // and are not checked.
      const int count = std::min(perPass, kTriples - first);
      uint8_t* bg = b.im.BgImage.Data();
      uint8_t* c1 = b.im.CharImage1.Data();
      uint8_t* a1 = b.im.CharAlpha1.Data();
      for (int k = 0; k < count; ++k) {
        const int t = first + k;
        bg[k] = static_cast<uint8_t>(t);
        a1[k] = static_cast<uint8_t>(t >> 8);
        c1[k] = static_cast<uint8_t>(t >> 16);
      }
      DrawMakeImage(b.g);
      const uint8_t* make = std::as_const(b.im.NextImage).Data();
      for (int k = 0; k < count; ++k) {
        const int t = first + k;
        const int expected = Blend(t & 255, t >> 16, (t >> 8) & 255);
        // A plain comparison with a return at the first mismatch keeps a broken kernel from
        // reporting millions of failures. The return leaves only this lambda, that is, the run for
        // one kernel set.
        if (make[k] != expected) {
          ADD_FAILURE() << "bg " << (t & 255) << " char " << (t >> 16) << " mask " << ((t >> 8) & 255) << ": "
                        << int{make[k]} << ", formula " << expected;
          return;
        }
      }
    }
  });
}

TEST(DrawMakeImage, EachChannelFollowsItsOwnMaskByte) {
  Bare b;
  b.im.BgImage.Fill({10, 20, 30});
  b.im.CharImage1.Fill({200, 210, 220});
  b.im.CharAlpha1.Fill({0, 0, 255});  // blue only
  DrawMakeImage(b.g);
  EXPECT_EQ(b.im.NextImage.Pixel(5, 5), (Color{10, 20, 220}));
  b.im.CharAlpha1.Fill({255, 100, 0});
  DrawMakeImage(b.g);
  // Green is 20 * 155 / 255 = 12 plus 210 * 100 / 255 = 82, so 94. Red takes the character whole
  // and blue keeps the background, which shows that no mask byte serves for its neighbours.
  EXPECT_EQ(b.im.NextImage.Pixel(5, 5), (Color{200, uint8_t(Blend(20, 210, 100)), 30}));
}

TEST(DrawMakeImage, CharacterTwoLiesOverCharacterOne) {
  Bare b;
  b.im.BgImage.Fill({1, 2, 3});
  b.im.CharImage1.Fill({40, 50, 60});
  b.im.CharImage2.Fill({70, 80, 90});
  b.im.CharAlpha1.Fill({255, 255, 255});
  b.im.CharAlpha2.Fill({255, 255, 255});
  DrawMakeImage(b.g);
  EXPECT_EQ(b.im.NextImage.Pixel(320, 240), (Color{70, 80, 90}));
  b.im.CharAlpha2.Fill({128, 128, 128});
  DrawMakeImage(b.g);
  // The value below is 40, from character one, and not the background's 1, because character one's
  // mask is full. The result is 19 + 35 = 54.
  EXPECT_EQ(b.im.NextImage.Pixel(320, 240).r, Blend(40, 70, 128));
}

TEST(DrawMakeImage, BlackMasksLeaveTheBackgroundInEveryOutput) {
  Bare b;
  std::mt19937 rng(7);
  for (Image* layer : {&b.im.BgImage, &b.im.CharImage1, &b.im.CharImage2, &b.im.TextImage}) FillRandom(*layer, rng);
  // Noise in this output beforehand means that it can equal NextImage afterwards only if the
  // composition wrote it.
  FillRandom(b.im.SceneImage, rng);
  DrawMakeImage(b.g);
  EXPECT_TRUE(b.im.NextImage == b.im.BgImage);
  EXPECT_TRUE(b.im.FrameImage == b.im.BgImage);
  EXPECT_TRUE(b.im.SceneImage == b.im.NextImage);
}

TEST(DrawMakeImage, MatchesThePlainReferenceOnRandomAndSceneLayers) {
  ForEachKernelSet([] {
    for (int kind = 0; kind < 2; ++kind) {
      Bare fast, plain;
      std::mt19937 rng(11);
      if (kind == 0) {
        for (Images* im : {&fast.im, &plain.im}) {
          // Reseeding before each set gives both games the same bytes; without it the second would
          // continue the sequence and the comparison would mean nothing.
          rng.seed(11);
          for (Image* layer : {&im->BgImage, &im->CharImage1, &im->CharAlpha1, &im->CharImage2, &im->CharAlpha2,
                               &im->TextImage, &im->TextAlpha})
            FillRandom(*layer, rng);
        }
      } else {
        FillScene(fast.im, 3);
        FillScene(plain.im, 3);
      }
      DrawMakeImage(fast.g);
      ReferenceDrawMakeImage(plain.im);
      EXPECT_TRUE(fast.im.NextImage == plain.im.NextImage) << kind;
      EXPECT_TRUE(fast.im.SceneImage == plain.im.SceneImage) << kind;
      EXPECT_TRUE(fast.im.FrameImage == plain.im.FrameImage) << kind;
    }
  });
}

// Masks that are known black are left out of the composition: each mask
// never written, emptied by a black fill, emptied and then given one pixel,
// emptied in its lower half only, or a scene's mask, against the plain
// reference in every form.
TEST(DrawMakeImage, MasksKnownBlackOrNotGiveThePlainPicture) {
  // The entries are indexed by state number. The last one does nothing, like the first, but it is
  // applied to the mask that FillScene drew instead of to a fresh one.
  const std::function<void(Image&)> states[] = {
      [](Image&) {},
      [](Image& m) { m.Fill(kBlack); },
      [](Image& m) {
        // The single pixel must end the mask's known-black standing. If the mask were still left
        // out, the green and blue of the layer at (320, 200) would be missing from the result.
        m.Fill(kBlack);
        m.SetPixel(320, 200, {0, 200, 90});
      },
      [](Image& m) { m.Fill({0, 240, 640, 240}, kBlack); },
      [](Image&) {},
  };
  ForEachKernelSet([&] {
    for (int shift = 0; shift < 5; ++shift) {
      SCOPED_TRACE(shift);
      Bare fast, plain;
      for (Images* im : {&fast.im, &plain.im}) {
        FillScene(*im, 5);
        Image* masks[] = {&im->CharAlpha1, &im->CharAlpha2, &im->TextAlpha};
        for (int m = 0; m < 3; ++m) {
          // Over the five shifts each of the three masks goes through all five states, in changing
          // company: shift 3 gives them states 3, 4 and 0. Masks left out and masks in use
          // therefore meet in one composition.
          const int state = (shift + m) % 5;
          if (state < 4) *masks[m] = Image();  // a fresh mask, written as the state says
          states[state](*masks[m]);
        }
      }
      DrawMakeImage(fast.g);
      ReferenceDrawMakeImage(plain.im);
      ASSERT_TRUE(fast.im.NextImage == plain.im.NextImage);
      ASSERT_TRUE(fast.im.SceneImage == plain.im.SceneImage);
      ASSERT_TRUE(fast.im.FrameImage == plain.im.FrameImage);
    }
  });
}

// Runs that do not fill whole vectors end in the byte-wise tail.
TEST(ComposeBytes, RunsOfAnyLengthFollowTheFormula) {
  ForEachKernelSet([] {
    std::mt19937 rng(5);
    // Lengths 31 and 33 lie on either side of 32, 1 is the shortest run, and 77 leaves a remainder
    // after larger blocks. The buffers hold exactly n bytes, so a kernel that rounds the length up
    // would reach outside them.
    for (size_t n : {size_t{1}, size_t{31}, size_t{33}, size_t{77}}) {
      std::vector<uint8_t> in[7], out[3];
      for (auto& v : in) {
        v.resize(n);
        for (auto& x : v) x = static_cast<uint8_t>(rng());
      }
      for (auto& v : out) v.assign(n, 0);
      // The inputs are the background, then three pairs of layer and mask. The first two outputs
      // get the blend of the first two pairs, and the third gets the last pair laid over that
      // already rounded result.
      ComposeBytes({in[0].data(), in[1].data(), in[2].data(), in[3].data(), in[4].data(), in[5].data(), in[6].data()},
                   out[0].data(), out[1].data(), out[2].data(), n);
      for (size_t i = 0; i < n; ++i) {
        int v = Blend(Blend(in[0][i], in[1][i], in[2][i]), in[3][i], in[4][i]);
        EXPECT_EQ(out[0][i], v) << n << " " << i;
        EXPECT_EQ(out[1][i], v);
        EXPECT_EQ(out[2][i], Blend(v, in[5][i], in[6][i]));
      }
    }
  });
}

// Numbers 3 and -1 must change nothing, and no number may touch the text window's layers or
// PartsImage. Pointers to members let one list of layers serve for the new game that each case
// builds.
TEST(ClearImage, ClearsTheLayersOfItsNumberOnly) {
  struct Case {
    int which;
    std::vector<Image Images::*> cleared;
  } cases[] = {
      {0, {&Images::BgImage}},
      {1, {&Images::CharImage1, &Images::CharAlpha1}},
      {2, {&Images::CharImage2, &Images::CharAlpha2}},
      {3, {}},
      {-1, {}},
  };
  const std::vector<Image Images::*> layers = {&Images::BgImage,    &Images::CharImage1, &Images::CharAlpha1,
                                                &Images::CharImage2, &Images::CharAlpha2, &Images::TextImage,
                                                &Images::TextAlpha,  &Images::PartsImage};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.which);
    Bare b;
    // A colour other than black is needed, or a layer that was wrongly skipped would look the same
    // as a cleared one.
    for (auto layer : layers) (b.im.*layer).Fill({9, 9, 9});
    ClearImage(b.g, c.which);
    for (auto layer : layers) {
      bool cleared = std::find(c.cleared.begin(), c.cleared.end(), layer) != c.cleared.end();
      const Color expected = cleared ? kBlack : Color{9, 9, 9};
      // Two opposite corners stand for the whole layer, so a clear that stops early shows up at
      // the last pixel.
      EXPECT_EQ((b.im.*layer).Pixel(639, 479), expected);
      EXPECT_EQ((b.im.*layer).Pixel(0, 0), expected);
    }
  }
}

TEST(InitImage, BlackensAllFifteenImages) {
  Bare b;
  Image Images::*all[] = {&Images::DispImage,  &Images::NextImage,  &Images::SceneImage, &Images::FrameImage,
                          &Images::WindowImage, &Images::BeforeImage,  &Images::BlendImage, &Images::BgImage,
                          &Images::CharImage1, &Images::CharAlpha1, &Images::CharImage2, &Images::CharAlpha2,
                          &Images::TextImage,  &Images::TextAlpha,  &Images::PartsImage};
  // New images are black already, so without this fill the test would pass even if InitImage did
  // nothing.
  for (auto image : all) (b.im.*image).Fill({1, 2, 3});
  InitImage(b.g);
  const Image black;
  for (auto image : all) EXPECT_TRUE(b.im.*image == black);
}

}  // namespace
}  // namespace polmea::test
