// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/place_name.h"

#include "core/engine_flags.h"
#include "core/game.h"
#include "core/pack_text.h"
#include "core/game_texts.h"

namespace polmea {

namespace {

// Looks up place names and draws the label of the current place. Both drawing functions copy a
// bare strip over the label area before the text, or the old name would show through the new one.
constexpr Color kLabelWhite{255, 255, 255};

}  // namespace

std::u16string GetPlaceName(int32_t code) { return OriginalText(PlaceTextId(code)); }

void MakePlace(Game& g) {
  g.img.WindowImage.CopyRect(g.img.FrameImage, kPlaceLabel);
  // Shadow at (481, 23), name at (480, 22).
  DrawLaidOutText(g, g.img.WindowImage, 480, 22, GameText(g, PlaceTextId(g.st.Flg(kFlgPlace))), kLabelWhite, true);
}

void MakePlace2(Game& g) {
  const int32_t code = g.st.Flg(kFlgPlace);
  // Tested before the copy, so 999 leaves the label area untouched.
  if (code < 1 || code > 9) return;
  g.img.DispImage.CopyRect(g.img.SceneImage, kPlaceLabel);
  DrawLaidOutText(g, g.img.DispImage, 480, 22, GameText(g, PlaceTextId(code)), kLabelWhite, true);
}

}  // namespace polmea
