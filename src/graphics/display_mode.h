// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Full screen and the framed window.

#include <cstdint>

namespace polmea {

struct Game;

int32_t DisplaySetting(Game& g, int32_t width, int32_t height, int32_t bitsPerPixel);
void FullScreen(Game& g);
void DisplaySettingUndo(Game& g);

}  // namespace polmea
