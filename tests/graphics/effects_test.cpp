// SPDX-License-Identifier: GPL-3.0-or-later
// The dissolve, the cross-fade and the quake, step by step, and the
// shortcut to black.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "graphics/effects.h"
#include "graphics/graphics.h"
#include "platform/pixel_kernels.h"
#include "graphics/kernel_sets.h"
#include "graphics/reference.h"
#include "support/fixture.h"

namespace polmea::test {
namespace {

// The task number an effect has to hand over to. It differs from the task numbers started here,
// which is how RunToEnd notices the end.
constexpr int32_t kNext = 4242;

// Fixture for the three effects. An effect is a function called once per tick: it reads its task
// fields from the game state, works on the game's images and writes NextTaskNo into TaskNo when it
// is done. Dissolve, CrossFade and Quake below are aliases of this type that only give the tests
// their own suite names.
struct Effect : testing::Test {
  FakeHost host;
  // The order of these members matters: the game is built on the host, and the references after it
  // point into the game.
  Game g{host};
  Images& im = g.img;
  GameState& s = g.st;
  Image before, target;

  // Puts one picture on the screen and another in NextImage, the two ends of a transition.
  // EffectOn is set because the quake ends after one tick without it.
  Effect() {
    // The fixed seed gives the same pictures in every run, and drawing both from one generator
    // makes them differ.
    std::mt19937 rng(1);
    FillRandom(before, rng);
    FillRandom(target, rng);
    im.DispImage.CopyFrom(before);
    im.NextImage.CopyFrom(target);
    s.System.EffectOn = 1;
  }
  // Sets the task fields by hand as a started effect would find them. EffectStep 0 makes the next
  // tick the one that takes the snapshot; the images are left alone, so a test that starts a
  // second effect must first restore the screen if it matters.
  void Start(int32_t task, int32_t delay = 0, int32_t steps = 0) {
    s.TaskNo = task;
    s.NextTaskNo = kNext;
    s.EffectStep = 0;
    s.EffectDelay = delay;
    s.EffectSteps = steps;
  }
  // Runs the effect's steps until it hands over; returns how many it took.
  int RunToEnd(void (*step)(Game&)) {
    // The end is seen as a change of TaskNo, so the starting number has to be kept before the
    // first tick.
    const int32_t task = s.TaskNo;
    int ticks = 0;
    // The limit turns an effect that does not hand over into a wrong count instead of a test that
    // hangs.
    while (s.TaskNo == task && ticks < 100000) {
      step(g);
      ++ticks;
    }
    return ticks;
  }
};

using Dissolve = Effect;

TEST_F(Dissolve, BringsInTwoPixelsOfEveryCellPerStepInThePatternOrder) {
  Start(1510);
  DissolveEffect(g);
  EXPECT_TRUE(im.DispImage == before) << "step 0 only takes the snapshot";
  EXPECT_TRUE(im.BeforeImage == before);
  EXPECT_EQ(s.EffectStep, 1);

  // Cell offsets (row, column) of each step, as the pattern gives them.
  const int kOrder[7][2][2] = {{{0, 0}, {2, 2}}, {{0, 2}, {2, 0}}, {{1, 3}, {3, 1}}, {{1, 1}, {3, 3}},
                               {{0, 3}, {2, 1}}, {{0, 1}, {2, 3}}, {{1, 0}, {3, 2}}};
  // Adds up over the steps: a pixel brought in by one step has to stay in all later ones, so the
  // check covers old and new pixels alike.
  bool fromTarget[4][4] = {};
  for (int step = 1; step <= 7; ++step) {
    DissolveEffect(g);
    for (const auto& p : kOrder[step - 1]) fromTarget[p[0]][p[1]] = true;
    SCOPED_TRACE(step);
    // The cells lie at the start, in the middle and at the end of the screen. The last one covers
    // columns 636 to 639 and rows 476 to 479, where a loop that stops too early would show.
    for (int cy : {0, 236, 476})
      for (int cx : {0, 320, 636})
        for (int r = 0; r < 4; ++r)
          for (int c = 0; c < 4; ++c) {
            const Image& expected = fromTarget[r][c] ? target : before;
            ASSERT_EQ(im.DispImage.Pixel(cx + c, cy + r), expected.Pixel(cx + c, cy + r))
                << "cell (" << cx << ", " << cy << ") pixel (" << r << ", " << c << ")";
          }
    EXPECT_EQ(s.TaskNo, 1510);
  }
  // Seven steps of two pixels bring in 14 of the 16 in a cell. With the snapshot before and the
  // full copy after them, a whole dissolve takes 1 + 7 + 1 = 9 ticks.
  EXPECT_FALSE(fromTarget[1][2] || fromTarget[3][0]) << "these two wait for the last step";
  DissolveEffect(g);
  EXPECT_TRUE(im.DispImage == target);
  EXPECT_EQ(s.TaskNo, kNext);
}

TEST_F(Dissolve, EveryStepEqualsThePlainReference) {
  Start(1510);
  // A second set of images for the plain steps. They do not include the snapshot, so BeforeImage
  // is filled by hand here.
  Images plain;
  plain.DispImage.CopyFrom(before);
  plain.NextImage.CopyFrom(target);
  plain.BeforeImage.CopyFrom(before);
  DissolveEffect(g);
  for (int step = 1; step <= 7; ++step) {
    DissolveEffect(g);
    ReferenceDissolveStep(plain, step);
    ASSERT_TRUE(im.DispImage == plain.DispImage) << step;
    ASSERT_TRUE(im.BeforeImage == plain.BeforeImage) << step;
  }
  // The last step shows the target and leaves the work image as step 7 did.
  DissolveEffect(g);
  EXPECT_TRUE(im.DispImage == target);
  EXPECT_TRUE(im.BeforeImage == plain.BeforeImage);
  // The two pixels left for the last step are copied to the screen only, so the work image still
  // holds the old picture there.
  EXPECT_FALSE(im.BeforeImage == target);
}

// Between steps the screen and the work image may be drawn on, or the
// target may already show in places: each step still leaves the screen as
// the plain steps do, and its change record covers exactly what changed.
TEST_F(Dissolve, StepsAfterDrawingsBetweenThemAndOnAlikePicturesEqualThePlainOnes) {
  // The change named by a case is made on both sets of images before a step, so that the effect
  // and the plain steps start from the same state.
  struct Case {
    const char* what;
    std::function<void(Images&)> between;
  } cases[] = {
      {"nothing", [](Images&) {}},
      {"the screen drawn on", [](Images& i) { i.DispImage.Fill({100, 100, 50, 50}, {9, 9, 9}); }},
      {"the work image drawn on", [](Images& i) { i.BeforeImage.SetPixel(4, 4, {1, 2, 3}); }},
      {"the screen replaced by a copy of itself", [](Images& i) { i.DispImage = Image(i.DispImage); }},
      {"the target drawn on", [](Images& i) { i.NextImage.Fill({200, 200, 40, 40}, {1, 1, 1}); }},
      {"a copy of the screen taken and drawn on", [](Images& i) { Image(i.DispImage).Fill({0, 0, 9, 9}, {}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Start(1510);
    im.DispImage.CopyFrom(before);
    // The target shows already in the left half: those pixels are no change.
    Image half = before;
    // Gives half the left 320 columns of target and leaves the rest as in before. In NextImage the
    // right half therefore equals the starting screen, and bringing those pixels in changes
    // nothing.
    half.CopyRect(target, {0, 0, 320, 480});
    im.NextImage.CopyFrom(half);
    Images plain;
    plain.DispImage.CopyFrom(before);
    plain.NextImage.CopyFrom(half);
    DissolveEffect(g);
    // Takes the plain side's snapshot, which the effect has just taken for itself in its first
    // tick.
    plain.BeforeImage.CopyFrom(plain.DispImage);
    for (int step = 1; step <= 7; ++step) {
      c.between(im);
      c.between(plain);
      // Copied after the drawing and before the step, so that the comparison below finds the
      // changes of the step alone.
      const Image shown = im.DispImage;
      // The drawing has left its own mark in the change record; without clearing it, the record
      // would cover more than the step.
      im.DispImage.ClearChanged();
      DissolveEffect(g);
      ReferenceDissolveStep(plain, step);
      ASSERT_TRUE(im.DispImage == plain.DispImage) << step;
      ASSERT_TRUE(im.BeforeImage == plain.BeforeImage) << step;
      // The change record: the box of the pixels that differ from before.
      int x0 = 640, x1 = 0, y0 = 480, y1 = 0;
      for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
          if (shown.Pixel(x, y) != im.DispImage.Pixel(x, y)) {
            // The left and top edges are inclusive, the right and bottom ones exclusive. A single
            // changed pixel at (4, 8) gives x0 4, x1 5, y0 8, y1 9 and so a box of 1 x 1.
            x0 = std::min(x0, x), x1 = std::max(x1, x + 1), y0 = std::min(y0, y), y1 = std::max(y1, y + 1);
          }
      // If no pixel differs, x1 stays 0 and x0 stays 640, and the expected record is the empty
      // Rect.
      const Rect box = x1 > x0 ? Rect{x0, y0, x1 - x0, y1 - y0} : Rect{};
      ASSERT_EQ(im.DispImage.Changed(), box) << step;
    }
  }
}

// The row kernel of the dissolve against its plain form: random rows of
// widths around every form's block (16, 32 and 64 pixels), each column, with
// pixels that already match and pixels that differ in one byte.
TEST(DissolveRowPixels, EveryFormWritesThePixelsAndSpanOfThePlainOne) {
  std::mt19937 rng(5);
  for (int width : {1, 3, 4, 15, 16, 17, 31, 32, 33, 47, 63, 64, 65, 97, 130, 640}) {
    for (int column = 0; column < 4; ++column) {
      std::vector<uint8_t> src(width * 3), work(width * 3);
      for (auto& b : src) b = static_cast<uint8_t>(rng());
      for (auto& b : work) b = static_cast<uint8_t>(rng());
      // Some pixels alike already, some differing in one byte only.
      for (int x = 0; x < width; x += 3) std::copy_n(&src[x * 3], 3, &work[x * 3]);
      // Runs after the copy above, so pixels in both series, such as 15, 36 and 57, match in two
      // bytes and differ by one bit in the third. A form that compares only part of a pixel would
      // take them for alike.
      for (int x = 1; x < width; x += 7) work[x * 3 + 2] = static_cast<uint8_t>(src[x * 3 + 2] ^ 1);
      // Work image and screen start with the same bytes, as they do in a dissolve that nobody
      // draws over.
      std::vector<uint8_t> wantWork = work, wantScreen = work;
      // The chosen kernel set stays in force until the next call, so the expected result is
      // computed under Plain before the loop over the sets begins.
      UseKernelSet(KernelSet::Plain);
      const PixelSpan want = DissolveRowPixels(src.data(), wantWork.data(), wantScreen.data(), width, column);
      ForEachKernelSet([&] {
        // With a screen, and without one (only the work image written).
        for (bool screen : {true, false}) {
          // Fresh copies for each call, because the kernel writes into them. Without a screen, d
          // is not passed at all and must still equal work.
          std::vector<uint8_t> w = work, d = work;
          const PixelSpan got = DissolveRowPixels(src.data(), w.data(), screen ? d.data() : nullptr, width, column);
          EXPECT_EQ(w, wantWork) << width << " " << column;
          EXPECT_EQ(d, screen ? wantScreen : work) << width << " " << column;
          EXPECT_EQ(got.first, want.first) << width << " " << column;
          EXPECT_EQ(got.last, want.last) << width << " " << column;
        }
      });
    }
  }
}

TEST_F(Dissolve, TheLastStepShowsTheTargetAsItIsThen) {
  Start(1510);
  // The snapshot and the seven pattern steps; the ninth tick is the one that shows the target in
  // full.
  for (int i = 0; i < 8; ++i) DissolveEffect(g);
  im.NextImage.Fill({1, 2, 3});
  DissolveEffect(g);
  // Column 29, row 2 is place (2, 1) of its cell, which step 5 had already brought in from the old
  // target. It has the new colour only if the last step copies the whole target and not just the
  // two pixels still missing.
  EXPECT_EQ(im.DispImage.Pixel(1 + 4 * 7, 2), (Color{1, 2, 3}));
}

// One setting of the skip switches and the ticks each effect then takes: 9 and 17 are full runs, 1
// is a skip.
struct SkipCase {
  bool ctrlSkipOn, keyCtrl, skipMode, effectOn;
  int dissolveTicks, quakeTicks;
};

TEST_F(Effect, SkipTestsOfTheDissolveAndTheQuake) {
  // The rows follow two rules. Ctrl, skip mode or effects switched off each end the quake at once,
  // whatever CtrlSkipOn says. The dissolve ends at once for the same three reasons, but only while
  // CtrlSkipOn is set: with effects off it still takes 9 ticks in row 2 and takes 1 in row 6.
  const SkipCase cases[] = {
      {false, false, false, true, 9, 17}, {false, false, false, false, 9, 1}, {true, false, false, true, 9, 17},
      {true, true, false, true, 1, 1},    {true, false, true, true, 1, 1},    {true, false, false, false, 1, 1},
      {false, true, false, true, 9, 1},   {false, false, true, true, 9, 1},
  };
  for (const SkipCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "CtrlSkipOn " << c.ctrlSkipOn << " KeyCtrl " << c.keyCtrl << " SkipMode "
                                    << c.skipMode << " EffectOn " << c.effectOn);
    s.Save.CtrlSkipOn = c.ctrlSkipOn;
    s.KeyCtrl = c.keyCtrl;
    s.SkipMode = c.skipMode;
    s.System.EffectOn = c.effectOn;
    im.DispImage.CopyFrom(before);
    // A marker colour: if it is still there after the run, no snapshot was taken.
    im.BeforeImage.Fill({7, 7, 7});
    Start(1510);
    EXPECT_EQ(RunToEnd(DissolveEffect), c.dissolveTicks);
    EXPECT_TRUE(im.DispImage == target);
    EXPECT_EQ(im.BeforeImage.Pixel(0, 0) == (Color{7, 7, 7}), c.dissolveTicks == 1)
        << "a skipped dissolve takes no snapshot";
    // The dissolve has left the target on the screen, and the quake has to start from a known
    // picture to be seen returning to it.
    im.DispImage.CopyFrom(before);
    Start(1910);
    EXPECT_EQ(RunToEnd(QuakeEffect), c.quakeTicks);
    EXPECT_TRUE(im.DispImage == before) << "the quake ends on the snapshot";
    EXPECT_EQ(s.TaskNo, kNext);
  }
}

TEST_F(Effect, ReturnSpaceAndClicksNeverShortenAnEffect) {
  s.Save.CtrlSkipOn = 1;
  // All set at once and held for the three runs, with CtrlSkipOn also on, so that only the kind of
  // key can be what keeps the effects at full length.
  s.KeyReturn = s.KeySpace = s.Clicked = s.AnyKey = 1;
  Start(1510);
  EXPECT_EQ(RunToEnd(DissolveEffect), 9);
  Start(1512, 0, 5);
  // One tick for the snapshot and five for the steps.
  EXPECT_EQ(RunToEnd(CrossFadeEffect), 6);
  Start(1910);
  EXPECT_EQ(RunToEnd(QuakeEffect), 17);
}

TEST_F(Effect, EveryStepFirstWaitsTheDelay) {
  host.clock = 1000;
  Start(1510, 50);
  DissolveEffect(g);
  // The wait has to run past 1000 + 50, not just up to it, and may overshoot by no more than 2.
  // This tick is step 0, so the snapshot waits too.
  EXPECT_GT(host.clock, 1050u);
  EXPECT_LE(host.clock, 1052u);
  // A negative delay is no pause.
  s.EffectDelay = -5;
  // Read again because the first tick has moved the clock. The same slack of 2 is allowed here for
  // a step without a pause.
  const uint32_t t = host.clock;
  DissolveEffect(g);
  EXPECT_LE(host.clock, t + 2);
}

using CrossFade = Effect;

TEST_F(CrossFade, StepsFollowTheFormulaOfTheirNumber) {
  im.DispImage.Fill({0, 255, 100});
  im.NextImage.Fill({255, 0, 200});
  Start(1512, 0, 16);
  CrossFadeEffect(g);  // the snapshot
  CrossFadeEffect(g);  // step 1
  // Step s of n gives (from * (n - s) + to * s) / n, rounded down. Here that is 255 / 16 = 15, 255
  // * 15 / 16 = 239 and (100 * 15 + 200) / 16 = 106.
  EXPECT_EQ(im.DispImage.Pixel(3, 3), (Color{15, 239, 106}));
  for (int step = 2; step <= 8; ++step) CrossFadeEffect(g);
  // Halfway, both 255 * 8 / 16 = 127.5 values drop to 127, and the third channel is (100 + 200) /
  // 2 = 150.
  EXPECT_EQ(im.DispImage.Pixel(3, 3), (Color{127, 127, 150}));
  EXPECT_TRUE(im.DispImage == im.BlendImage);
  // Steps 9 to 15 are still blends and step 16 shows the target, which makes eight ticks.
  EXPECT_EQ(RunToEnd(CrossFadeEffect), 8);
  EXPECT_EQ(im.DispImage.Pixel(3, 3), (Color{255, 0, 200}));
  EXPECT_EQ(s.TaskNo, kNext);
}

TEST_F(CrossFade, EveryStepEqualsThePlainReference) {
  ForEachKernelSet([&] {
    // The run with the previous kernel set has left a blend on the screen; the snapshot must start
    // from the same picture each time.
    im.DispImage.CopyFrom(before);
    Start(1512, 0, 7);
    Images plain;
    plain.BeforeImage.CopyFrom(before);
    plain.NextImage.CopyFrom(target);
    CrossFadeEffect(g);
    // Stops before step 7, which shows the target instead of a blend and so has no plain blend to
    // compare with.
    for (int step = 1; step < 7; ++step) {
      CrossFadeEffect(g);
      ReferenceCrossFadeStep(plain, 7, step);
      ASSERT_TRUE(im.DispImage == plain.BlendImage) << step;
    }
  });
}

// The screen and the blend hold one buffer during the fade: drawing on
// either between steps, or the fade's end, leaves each with its own bytes,
// and every step still shows the plain blend.
TEST_F(CrossFade, DrawingsBetweenStepsAndTheEndKeepTheBlendAndTheScreenApart) {
  const std::function<void(Images&)> betweens[] = {
      [](Images&) {},
      [](Images& i) { i.DispImage.Fill({10, 10, 30, 30}, {9, 9, 9}); },
      [](Images& i) { i.BlendImage.SetPixel(5, 5, {1, 2, 3}); },
      [](Images& i) { i.DispImage = Image(i.DispImage); },
  };
  for (size_t k = 0; k < std::size(betweens); ++k) {
    SCOPED_TRACE(k);
    im.DispImage.CopyFrom(before);
    Start(1512, 0, 5);
    Images plain;
    plain.BeforeImage.CopyFrom(before);
    plain.NextImage.CopyFrom(target);
    CrossFadeEffect(g);
    for (int step = 1; step < 5; ++step) {
      // Done to the effect's images only. A blend is computed from BeforeImage and NextImage, so
      // whatever is drawn on the screen or on BlendImage must be gone after the next step.
      betweens[k](im);
      im.DispImage.ClearChanged();
      CrossFadeEffect(g);
      ReferenceCrossFadeStep(plain, 5, step);
      ASSERT_TRUE(im.DispImage == plain.BlendImage) << step;
      ASSERT_TRUE(im.BlendImage == plain.BlendImage) << step;
      // Unlike a dissolve step, a blend puts a whole new picture on the screen, so the record is
      // the full screen.
      ASSERT_EQ(im.DispImage.Changed(), (Rect{0, 0, 640, 480})) << step;
    }
    CrossFadeEffect(g);
    EXPECT_TRUE(im.DispImage == target);
    EXPECT_TRUE(im.BlendImage == plain.BlendImage) << "the blend keeps the last step's picture";
    // The target must stay on the screen when the blend is drawn on afterwards; if the two still
    // held one buffer, this colour would show there.
    im.BlendImage.Fill({7, 7, 7});
    EXPECT_TRUE(im.DispImage == target);
    EXPECT_EQ(s.TaskNo, kNext);
  }
}

TEST_F(CrossFade, OneStepAndNoSteps) {
  // With one step there is nothing to blend: the first tick takes the snapshot and the second
  // shows the target.
  Start(1512, 0, 1);
  CrossFadeEffect(g);
  EXPECT_TRUE(im.BeforeImage == before);
  EXPECT_TRUE(im.DispImage == before);
  CrossFadeEffect(g);
  EXPECT_TRUE(im.DispImage == target);
  EXPECT_EQ(s.TaskNo, kNext);

  for (int32_t n : {0, -3}) {
    SCOPED_TRACE(n);
    im.DispImage.CopyFrom(before);
    // Blackened so that finding the old picture here afterwards proves a new snapshot was taken.
    im.BeforeImage.Fill(kBlack);
    Start(1512, 0, n);
    CrossFadeEffect(g);
    EXPECT_EQ(s.TaskNo, kNext) << "the task ends after its snapshot";
    EXPECT_TRUE(im.BeforeImage == before);
    EXPECT_TRUE(im.DispImage == before) << "the screen keeps its old picture";
  }
}

TEST_F(CrossFade, SkipJumpsToTheTargetOnlyWhereCtrlSkipIsAllowed) {
  s.Save.CtrlSkipOn = 1;
  s.KeyCtrl = 1;
  Start(1512, 0, 16);
  // The skip is tested before the snapshot, so the very first tick shows the target and hands
  // over.
  EXPECT_EQ(RunToEnd(CrossFadeEffect), 1);
  EXPECT_TRUE(im.DispImage == target);
  // Ctrl is still held and effects are now switched off as well, yet the fade runs its full 1 + 16
  // ticks, because CtrlSkipOn governs both reasons.
  s.Save.CtrlSkipOn = 0;
  s.System.EffectOn = 0;
  Start(1512, 0, 16);
  EXPECT_EQ(RunToEnd(CrossFadeEffect), 17);
}

TEST_F(CrossFade, StepsPast9999DrawNothing) {
  Start(1512, 0, 10001);
  // Jumps straight to the last step that draws. The snapshot tick is passed over, so BeforeImage
  // has to be filled by hand.
  s.EffectStep = 9999;
  im.BeforeImage.Fill(kBlack);
  im.NextImage.Fill({255, 255, 255});
  CrossFadeEffect(g);  // 255 * 9999 / 10001 = 254
  EXPECT_EQ(im.DispImage.Pixel(0, 0), (Color{254, 254, 254}));
  CrossFadeEffect(g);
  // This tick is step 10001, the last one. It hands over without showing the target, whose white
  // would read 255.
  CrossFadeEffect(g);
  EXPECT_EQ(im.DispImage.Pixel(0, 0), (Color{254, 254, 254}));
  EXPECT_EQ(s.TaskNo, kNext);
}

// Every pair of screen and target byte, for step counts up to the largest a
// script can give, against one integer division.
TEST(CrossFadeBytes, EveryPairOfBytesFollowsTheFormula) {
  ForEachKernelSet([] {
    std::vector<uint8_t> from(65536), to(65536), out(65536);
    // The low byte of i is the screen byte and the high byte the target byte, so 65536 positions
    // hold each pair once. Position 0x0102, for example, blends from 2 to 1.
    for (int i = 0; i < 65536; ++i) {
      from[i] = static_cast<uint8_t>(i);
      to[i] = static_cast<uint8_t>(i >> 8);
    }
    for (int32_t n : {2, 3, 7, 16, 100, 127, 128, 200, 255, 256, 257, 258, 9999, 32767, 65535, 100000})
      for (int32_t s : {1, n / 3 + 1, n / 2, n - 1}) {
        if (s <= 0 || s >= n) continue;
        CrossFadeBytes(from.data(), to.data(), out.data(), nullptr, out.size(), n, s);
        for (int i = 0; i < 65536; ++i) {
          const int64_t expected = std::min<int64_t>(255, (int64_t{from[i]} * (n - s) + int64_t{to[i]} * s) / n);
          if (out[i] != expected) {
            ADD_FAILURE() << "N " << n << " s " << s << " from " << int{from[i]} << " to " << int{to[i]};
            // Leaves only this kernel set's run, after its first wrong byte; the remaining sets
            // are still tested, and the log is not flooded with thousands of failures.
            return;
          }
        }
        // With a screen of its own, both get the same bytes.
        std::vector<uint8_t> blend(65536, 1), screen(65536, 2);
        CrossFadeBytes(from.data(), to.data(), blend.data(), screen.data(), out.size(), n, s);
        ASSERT_EQ(blend, out) << n << " " << s;
        ASSERT_EQ(screen, out) << n << " " << s;
      }
  });
}

// Every step count a cross-fade draws blends for, at its first, middle and
// last blended step, on the pairs at the ends of the byte range.
TEST(CrossFadeBytes, EveryStepCountUpTo9999FollowsTheFormula) {
  ForEachKernelSet([] {
    std::vector<uint8_t> from, to;
    // Puts the edge values on both sides of the blend, which gives 256 * 5 * 2 = 2560 pairs. That
    // is small enough to try nearly ten thousand step counts with each kernel set.
    for (int v = 0; v < 256; ++v)
      for (int edge : {0, 1, 127, 254, 255}) {
        from.push_back(static_cast<uint8_t>(v));
        to.push_back(static_cast<uint8_t>(edge));
        from.push_back(static_cast<uint8_t>(edge));
        to.push_back(static_cast<uint8_t>(v));
      }
    std::vector<uint8_t> out(from.size());
    for (int32_t n = 2; n <= 9999; ++n)
      for (int32_t s : {1, n / 2, n - 1}) {
        CrossFadeBytes(from.data(), to.data(), out.data(), nullptr, out.size(), n, s);
        for (size_t i = 0; i < out.size(); ++i)
          if (out[i] != (from[i] * (n - s) + to[i] * s) / n) {
            ADD_FAILURE() << "N " << n << " s " << s << " from " << int{from[i]} << " to " << int{to[i]};
            return;
          }
      }
  });
}

using Quake = Effect;

TEST_F(Quake, ShakesTheSnapshotThroughItsOffsetsWithBlackStrips) {
  // Offsets as (dx, dy), one per tick. They halve from 16 down to 2 through the four diagonal
  // directions and end at (0, 0), which puts the picture back.
  constexpr int kOffsets[17][2] = {{-16, -16}, {-16, 16}, {16, -16}, {16, 16}, {-8, -8}, {-8, 8},
                                   {8, -8},    {8, 8},    {-4, -4},  {-4, 4},  {4, -4},  {4, 4},
                                   {-2, -2},   {-2, 2},   {2, -2},   {2, 2},   {0, 0}};
  Start(1910);
  for (int step = 0; step <= 16; ++step) {
    SCOPED_TRACE(step);
    // The quake takes its snapshot and draws the first offset in the same tick, so 17 offsets take
    // 17 ticks and no extra one.
    QuakeEffect(g);
    const int dx = kOffsets[step][0], dy = kOffsets[step][1];
    for (auto [x, y] : {std::pair{0, 0}, {320, 240}, {639, 479}, {17, 470}, {630, 3}}) {
      // A picture moved by (dx, dy) shows at (x, y) what was at (x - dx, y - dy). In the first
      // tick (0, 0) shows (16, 16), while (639, 479) would need (655, 495), which lies outside and
      // is black.
      const int sx = x - dx, sy = y - dy;
      const bool inside = sx >= 0 && sx < 640 && sy >= 0 && sy < 480;
      ASSERT_EQ(im.DispImage.Pixel(x, y), inside ? before.Pixel(sx, sy) : kBlack) << x << ", " << y;
    }
  }
  EXPECT_TRUE(im.DispImage == before);
  EXPECT_EQ(s.TaskNo, kNext);
}

TEST_F(Quake, TheFirstStepMovesUpAndLeftWithStripsRightAndBelow) {
  Start(1910);
  QuakeEffect(g);
  Image expected(640, 480);
  expected.Draw(before, -16, -16);
  EXPECT_TRUE(im.DispImage == expected);
  // The last corner of the snapshot, (639, 479), lands on (623, 463). Column 624 and row 464 are
  // therefore the first of the black strips.
  EXPECT_EQ(im.DispImage.Pixel(623, 463), before.Pixel(639, 479));
  EXPECT_EQ(im.DispImage.Pixel(624, 0), kBlack);
  EXPECT_EQ(im.DispImage.Pixel(0, 464), kBlack);
  EXPECT_TRUE(im.NextImage == target) << "the quake never shows the target";
}

TEST(FadeOutDispImage, EmptiesTheSceneAndStartsADissolveToBlack) {
  FakeHost host;
  Game g(host);
  Images& im = g.img;
  std::mt19937 rng(2);
  // Filled with noise so that a layer found black afterwards was really emptied, and a layer found
  // unchanged was really left alone.
  for (Image* layer : {&im.BgImage, &im.CharImage1, &im.CharAlpha1, &im.CharImage2, &im.CharAlpha2, &im.TextImage,
                       &im.TextAlpha, &im.PartsImage})
    FillRandom(*layer, rng);
  const Image text = im.TextImage, textMask = im.TextAlpha, parts = im.PartsImage;
  // Both start away from zero, so the zeros expected below have to come from FadeOutDispImage
  // itself.
  g.st.EffectDelay = 30;
  g.st.EffectStep = 5;
  FadeOutDispImage(g, 999);
  // A default Image serves as the black full-screen picture the emptied layers are compared with.
  const Image black;
  for (Image* layer : {&im.BgImage, &im.CharImage1, &im.CharAlpha1, &im.CharImage2, &im.CharAlpha2, &im.NextImage,
                       &im.SceneImage})
    EXPECT_TRUE(*layer == black);
  EXPECT_TRUE(im.TextImage == text);
  EXPECT_TRUE(im.TextAlpha == textMask);
  EXPECT_TRUE(im.PartsImage == parts);
  EXPECT_EQ(g.st.TaskNo, 1510);
  EXPECT_EQ(g.st.NextTaskNo, 999);
  EXPECT_EQ(g.st.EffectStep, 0);
  EXPECT_EQ(g.st.EffectDelay, 0);
}

}  // namespace
}  // namespace polmea::test
