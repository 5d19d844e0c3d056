// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the message window's parts lie on the 640x480 picture.

#include "graphics/pointer_frames.h"
#include "platform/half_width.h"
#include "platform/image.h"

namespace polmea {

inline constexpr Rect kMessageBand{0, 320, 640, 160};
inline constexpr Rect kWaitCursor{542, 446, 32, 32};
inline constexpr Rect kButtonColumn{584, 400, 56, 80};

// Frames of the wait cursor on the parts sheet: the blinking pointer's.
inline constexpr const Rect& kCursorFrameA = kPointerFrameA;
inline constexpr const Rect& kCursorFrameB = kPointerFrameB;

// The three buttons: where their highlight is drawn, its piece of the parts
// sheet, and the rows of their hit range (x from 584 to 640 for all three).
struct WindowButton {
  int x, y;
  Rect highlight;
  int hitTop, hitBottom;
};
inline constexpr WindowButton kWindowButtons[3] = {
    {584, 402, {0, 64, 56, 24}, 402, 425},    // quick save
    {584, 428, {64, 64, 56, 24}, 428, 451},   // back
    {584, 454, {128, 64, 56, 24}, 454, 477},  // skip
};
inline constexpr int kButtonHitLeft = 584;
inline constexpr int kButtonHitRight = 640;
// A button's hit range as a rectangle (both ends of the ranges included).
constexpr Rect ButtonHitArea(const WindowButton& b) {
  return {kButtonHitLeft, b.hitTop, kButtonHitRight - kButtonHitLeft + 1, b.hitBottom - b.hitTop + 1};
}

// Text cell of line r (1..5) and column k (1..), 21x21.
constexpr Rect MessageCell(int r, int k) { return {20 + (k - 1) * 21, 372 + (r - 1) * 21, 21, 21}; }
// Half cell k (1..) of line r in half-width layout: 10 or 11 pixels wide.
constexpr Rect MessageHalfCell(int r, int k) {
  const int left = 20 + HalfCellOffset(k - 1);
  return {left, 372 + (r - 1) * 21, 20 + HalfCellOffset(k) - left, 21};
}

}  // namespace polmea
