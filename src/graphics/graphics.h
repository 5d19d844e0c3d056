// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The picture archive and the image layers with their composition.

#include <cstdint>

namespace polmea {

struct Game;
class Image;

// The image buffer of a ReadGraphic layer number, or nullptr.
Image* LayerImage(Game& g, int32_t layer);

void ReadGraphic(Game& g, int32_t layer, int32_t pictureNo, int32_t x, int32_t y);
void InitImage(Game& g);
void ClearImage(Game& g, int32_t which);
void DrawMakeImage(Game& g);
void RestoreGraphic(Game& g);

// All of BgImage in the colour a background command gives (red, green, blue
// as the game's colour value blue * 65536 + green * 256 + red holds them).
void FillBackground(Game& g, int32_t red, int32_t green, int32_t blue);

}  // namespace polmea
