// SPDX-License-Identifier: GPL-3.0-or-later
// Full screen without switching the display: the host makes a borderless
// window covering the screen with the 640x480 picture scaled into it, and
// the framed, centred 640x480 window for the windowed mode. The window system
// shows the 24-bit picture at whatever depth the screen has, so a 640x480
// "mode" of 16, 24 or 32 bits is set exactly when it grants the full-screen
// window; the desktop counts as 32 bits, the depth the window system
// composes in.
#include "graphics/display_mode.h"

#include <span>

#include "core/game.h"

namespace polmea {

namespace {

constexpr int32_t kDesktopDepth = 32;

struct DepthOrder {
  int32_t current;
  int32_t tries[3];
};
// The depths FullScreen tries, by the desktop's depth; any other depth tries none.
constexpr DepthOrder kDepthOrders[] = {
    {32, {32, 24, 16}},
    {24, {24, 16, 32}},
    {16, {16, 24, 32}},
};

std::span<const int32_t> DepthsToTry(int32_t current) {
  for (const DepthOrder& o : kDepthOrders)
    if (o.current == current) return o.tries;
  return {};
}

}  // namespace

int32_t DisplaySetting(Game& g, int32_t width, int32_t height, int32_t bitsPerPixel) {
  const bool known = width == 640 && height == 480 &&
                     (bitsPerPixel == 16 || bitsPerPixel == 24 || bitsPerPixel == 32);
  if (!known) return -1;
  return g.host.SetFullScreen(true) ? 0 : -1;
}

void FullScreen(Game& g) {
  // A refused try leaves the host's framed, centred window, which is all
  // that is left to do when no try succeeds.
  for (int32_t depth : DepthsToTry(kDesktopDepth))
    if (DisplaySetting(g, 640, 480, depth) == 0) return;
}

void DisplaySettingUndo(Game& g) { g.host.SetFullScreen(false); }

}  // namespace polmea
