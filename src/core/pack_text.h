// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Text drawn in the picture the way the translation pack in use lays it
// out: full-width (the game's own cells, also without a pack) or
// half-width in the pack's Latin font (platform/half_width.h).

#include <string>

#include "platform/image.h"

namespace polmea {

struct Game;

bool HalfWidthLayout(const Game& g);

// `text` with the top left of its first cell at (x, y); with its black
// shadow one pixel right of and below it when `shadow`.
void DrawLaidOutText(const Game& g, Image& image, int x, int y, const std::u16string& text, Color colour,
                     bool shadow);

// The cells `text` takes in the layout in use: UTF-16 units full-width,
// half cells half-width.
int LaidOutWidth(const Game& g, const std::u16string& text);

}  // namespace polmea
