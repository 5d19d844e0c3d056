// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/pack_text.h"

#include "core/game.h"
#include "platform/half_width.h"
#include "platform/text_draw.h"

namespace polmea {

// False without a pack, so g.translation is dereferenced only once this has returned true; the
// half-width branches below rely on that when they take the pack's font.
bool HalfWidthLayout(const Game& g) { return g.translation && g.translation->layout == TextLayout::HalfWidth; }

void DrawLaidOutText(const Game& g, Image& image, int x, int y, const std::u16string& text, Color colour,
                     bool shadow) {
  if (!HalfWidthLayout(g)) {
    if (shadow) DrawShadowedText(image, x, y, text, colour);
    else DrawGameText(image, x, y, text, colour);
  } else if (shadow) {
    DrawShadowedHalfWidthText(image, x, y, text, colour, g.translation->font);
  } else {
    DrawHalfWidthText(image, x, y, text, colour, g.translation->font);
  }
}

int LaidOutWidth(const Game& g, const std::u16string& text) {
  // A surrogate pair counts as two full-width cells, since size() counts its two units.
  return HalfWidthLayout(g) ? LineHalfCells(text) : static_cast<int>(text.size());
}

}  // namespace polmea
