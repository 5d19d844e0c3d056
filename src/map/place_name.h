// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Names of the map's places and of the spots inside them.

#include <cstdint>
#include <string>

#include "platform/image.h"

namespace polmea {

struct Game;

// The name of place code `code` (flag 11); empty for a code without a name,
// 999 ("no place") included.
std::u16string GetPlaceName(int32_t code);

// The place label region of the window layer and of the screen.
inline constexpr Rect kPlaceLabel{448, 15, 192, 32};

// The label for flag 11 over the empty frame of FrameImage, into WindowImage.
void MakePlace(Game& g);
// The label for flag 11 over the scene of SceneImage, onto the screen; only
// the map's places (codes 1 to 9) are named there, other codes leave the
// screen as it is.
void MakePlace2(Game& g);

}  // namespace polmea
