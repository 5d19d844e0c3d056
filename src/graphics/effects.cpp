// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphics/effects.h"

#include <algorithm>
#include <utility>

#include "core/game.h"
#include "core/tasks.h"
#include "graphics/graphics.h"
#include "platform/pixel_kernels.h"

namespace polmea {

namespace {

constexpr int32_t kDissolveLastStep = 8;
constexpr int32_t kQuakeLastStep = 16;
// The cross-fade draws its blends only up to this step.
constexpr int32_t kCrossFadeMaxStep = 9999;

struct CellPixel {
  int row, column;
};
// The two pixels of every 4x4 cell that dissolve steps 1 to 7 bring in.
constexpr CellPixel kDissolvePattern[7][2] = {
    {{0, 0}, {2, 2}}, {{0, 2}, {2, 0}}, {{1, 3}, {3, 1}}, {{1, 1}, {3, 3}},
    {{0, 3}, {2, 1}}, {{0, 1}, {2, 3}}, {{1, 0}, {3, 2}},
};

struct Offset {
  int dx, dy;
};
constexpr Offset kQuakeOffsets[kQuakeLastStep + 1] = {
    {-16, -16}, {-16, 16}, {16, -16}, {16, 16}, {-8, -8}, {-8, 8}, {8, -8}, {8, 8}, {-4, -4},
    {-4, 4},    {4, -4},   {4, 4},    {-2, -2}, {-2, 2},  {2, -2}, {2, 2},  {0, 0},
};

// Every effect step starts with the starter's pause. A negative delay (a
// script can give one) is no pause rather than a wait of 49 days.
void StepDelay(Game& g) { Delay(g, static_cast<uint32_t>(std::max<int32_t>(g.st.EffectDelay, 0))); }

bool SkipWanted(const GameState& s) { return s.KeyCtrl || s.SkipMode || !s.System.EffectOn; }

void EndStep(GameState& s, int32_t lastStep) {
  if (++s.EffectStep > lastStep) s.TaskNo = s.NextTaskNo;
}

// One dissolve step's two pixels of every cell, from `to` into `work`.
void DissolvePixels(Image& work, const Image& to, int step) {
  uint8_t* dst = work.Data();
  const uint8_t* src = to.Data();
  const int stride = work.Stride();
  for (const CellPixel& p : kDissolvePattern[step - 1])
    for (int y = p.row; y < work.Height(); y += 4) {
      const size_t row = static_cast<size_t>(y) * stride;
      for (int x = p.column; x < work.Width(); x += 4) {
        const size_t at = row + static_cast<size_t>(x) * 3;
        dst[at] = src[at];
        dst[at + 1] = src[at + 1];
        dst[at + 2] = src[at + 2];
      }
    }
}

// What the last dissolve step left: the work image and the screen alike, at
// these versions. Versions are unique to a picture's content (a copy shares
// the version of the picture it copies), so while both still have them the
// screen holds the work image, and a step need write only its own pixels:
// once while the two share their bytes, else into both.
struct DissolveMark {
  const Image* work = nullptr;
  const Image* disp = nullptr;
  uint64_t workVersion = 0, dispVersion = 0;
};
thread_local DissolveMark lastDissolve;

void MarkDissolve(const Image& work, const Image& disp) {
  lastDissolve = {&work, &disp, work.Version(), disp.Version()};
}

bool ScreenIsWork(const Image& work, const Image& disp) {
  const DissolveMark& m = lastDissolve;
  return m.work == &work && m.disp == &disp && m.workVersion == work.Version() && m.dispVersion == disp.Version();
}

// The first lines of the next row a step reads and writes, asked for ahead:
// the processor's prefetching follows a row, but not the jump to the next but
// one (a fifth less time for a step).
void PrefetchRowStart(const uint8_t* from, uint8_t* to) {
  constexpr int kLines = 8, kLineBytes = 64;
  for (int line = 0; line < kLines; ++line) {
    __builtin_prefetch(from + kLineBytes * line);
    __builtin_prefetch(to + kLineBytes * line, 1);
  }
}

// DissolvePixels into the work image and the screen at once (into their one
// buffer while they share it), each pixel written only where it differs;
// both record the box of what changed.
void DissolveIntoBoth(Image& work, Image& disp, const Image& to, int step) {
  const bool shared = work.Shares(disp);
  uint8_t* workBytes = shared ? work.SharedUntracked() : work.Untracked();
  uint8_t* dispBytes = shared ? nullptr : disp.Untracked();
  const int width = work.Width(), height = work.Height();
  int x0 = width, x1 = 0, y0 = height, y1 = 0;
  // Top to bottom, so that memory is read in its order: a step's rows are
  // every other row, and a pattern taken row by row would jump four rows at
  // a time, twice over.
  for (int y = 0; y < height; ++y)
    for (const CellPixel& p : kDissolvePattern[step - 1]) {
      if ((y & 3) != p.row) continue;
      const size_t row = static_cast<size_t>(y) * work.Stride();
      if (y + 2 < height) PrefetchRowStart(to.Row(y + 2), workBytes + row + 2 * work.Stride());
      const PixelSpan s =
          DissolveRowPixels(to.Row(y), workBytes + row, dispBytes ? dispBytes + row : nullptr, width, p.column);
      if (s.first == s.last) continue;
      x0 = std::min(x0, s.first);
      x1 = std::max(x1, s.last);
      y0 = std::min(y0, y);
      y1 = std::max(y1, y + 1);
    }
  if (x1 <= x0) return;
  work.Touch({x0, y0, x1 - x0, y1 - y0});
  disp.Touch({x0, y0, x1 - x0, y1 - y0});
}

}  // namespace

void DissolveEffect(Game& g) {
  GameState& s = g.st;
  Images& im = g.img;
  StepDelay(g);
  if (s.Save.CtrlSkipOn && SkipWanted(s)) s.EffectStep = kDissolveLastStep;
  const int32_t step = s.EffectStep;
  if (step == 0) {
    // The work image is the screen, in one buffer until either is written
    // otherwise (the last step's copy to the screen at the latest).
    im.BeforeImage.ShareFrom(im.DispImage);
    MarkDissolve(im.BeforeImage, im.DispImage);
  } else if (step >= 1 && step < kDissolveLastStep) {
    if (ScreenIsWork(im.BeforeImage, im.DispImage)) {
      DissolveIntoBoth(im.BeforeImage, im.DispImage, im.NextImage, step);
    } else {
      // Something drew on either since the last step: the whole screen
      // becomes the work image again, and the two share from here.
      DissolvePixels(im.BeforeImage, im.NextImage, step);
      im.DispImage.CopyFrom(im.BeforeImage);
      im.BeforeImage.ShareFrom(im.DispImage);
    }
    MarkDissolve(im.BeforeImage, im.DispImage);
  } else if (step == kDissolveLastStep) {
    im.DispImage.CopyFrom(im.NextImage);
  }
  EndStep(s, kDissolveLastStep);
}

void CrossFadeEffect(Game& g) {
  GameState& s = g.st;
  Images& im = g.img;
  const int32_t steps = s.EffectSteps;
  StepDelay(g);
  if (s.Save.CtrlSkipOn && SkipWanted(s)) s.EffectStep = steps;
  const int32_t step = s.EffectStep;
  if (step == 0) {
    im.BeforeImage.CopyFrom(im.DispImage);
  } else if (step >= 1 && step <= kCrossFadeMaxStep) {
    if (step == steps) {
      im.DispImage.CopyFrom(im.NextImage);
    } else if (step < steps) {
      // The screen shows the blend: the two hold one buffer while the fade
      // runs, so a step writes its bytes once. The step writes every byte, so
      // sharing again after anyone parted them loses nothing.
      if (!im.BlendImage.Shares(im.DispImage)) im.BlendImage.ShareFrom(im.DispImage);
      CrossFadeBytes(std::as_const(im.BeforeImage).Data(), std::as_const(im.NextImage).Data(),
                     im.BlendImage.SharedUntracked(), nullptr, im.BlendImage.Size(), steps, step);
      const Rect whole{0, 0, im.DispImage.Width(), im.DispImage.Height()};
      im.BlendImage.Touch(whole);
      im.DispImage.Touch(whole);
    }
  }
  EndStep(s, steps);
}

void QuakeEffect(Game& g) {
  GameState& s = g.st;
  Images& im = g.img;
  StepDelay(g);
  if (s.EffectStep == 0) im.BeforeImage.CopyFrom(im.DispImage);
  if (SkipWanted(s)) s.EffectStep = kQuakeLastStep;
  const int32_t step = s.EffectStep;
  if (step >= 0 && step <= kQuakeLastStep)
    im.DispImage.DrawOn(kBlack, im.BeforeImage, kQuakeOffsets[step].dx, kQuakeOffsets[step].dy);
  EndStep(s, kQuakeLastStep);
}

void FadeOutDispImage(Game& g, int32_t nextTask) {
  Images& im = g.img;
  for (Image* layer : {&im.BgImage, &im.CharImage1, &im.CharAlpha1, &im.CharImage2, &im.CharAlpha2})
    layer->Fill(kBlack);
  DrawMakeImage(g);
  StartDissolve(g, 0, nextTask);
}

void StartDissolve(Game& g, int32_t delay, int32_t nextTask) {
  GameState& s = g.st;
  s.EffectStep = 0;
  s.EffectDelay = delay;
  s.NextTaskNo = nextTask;
  s.TaskNo = kTaskDissolve;
}

void StartCrossFade(Game& g, int32_t delay, int32_t steps, int32_t nextTask) {
  StartDissolve(g, delay, nextTask);
  g.st.EffectSteps = steps;
  g.st.TaskNo = kTaskCrossFade;
}

void StartQuake(Game& g, int32_t nextTask) {
  StartDissolve(g, 0, nextTask);
  g.st.TaskNo = kTaskQuake;
}

}  // namespace polmea
