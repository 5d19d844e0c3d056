// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The picture archive and the image layers with their composition.

#include <cstddef>
#include <cstdint>

namespace polmea {

struct Game;
class Image;

// Up to `count` JPEG pictures decoded on this thread, each read at least
// twice lately, are kept with their files, so that one read again is copied
// instead of decoded: for a run that plays faster than real time, where
// decoding is much of a scene's time (each kept picture holds about 1 MB).
// 0, as at first, keeps none.
void KeepDecodedJpegs(size_t count);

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
