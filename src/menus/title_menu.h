// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The title menu: a picture with four buttons on the right (new game, load,
// extras, quit), lit under the mouse and chosen with Return or a left click.

#include "platform/image.h"

namespace polmea {

struct Game;

// The buttons, 1 to 4 from the top: 168x42 each, stacked without gaps.
inline constexpr int kTitleItems = 4;
inline constexpr Rect kTitleHotArea = {427, 156, 168, 4 * 42};  // x 427..594, y 156..323
// The buttons and their cursor marks, wiped every tick.
inline constexpr Rect kTitleRedraw = {394, 156, 201, 168};

// The button under the picture point, 1 to 4, or 0.
int TitleItemAt(int x, int y);

void DispTitleMenu(Game& g);  // task 9010: the menu picture, dissolved in
void WaitTitleMenu(Game& g);  // task 9011: one tick of highlight and choice

}  // namespace polmea
