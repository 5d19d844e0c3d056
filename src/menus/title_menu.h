// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The title menu: a picture with four buttons on the right (new game, load,
// extras, quit), lit under the mouse and chosen with Return or a left click.

#include <vector>

#include "core/tasks.h"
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

void DispTitleMenu(Game& g);  // the menu picture, dissolved in
void WaitTitleMenu(Game& g);  // one tick of highlight and choice
// The four buttons.
std::vector<Rect> TitlePointerAreas(const Game& g);

inline constexpr TaskRow kTitleTasks[] = {
    {.task = kTaskShowTitle, .name = "DispTitleMenu", .run = DispTitleMenu},
    {.task = kTaskTitleWait,
     .name = "WaitTitleMenu",
     .run = WaitTitleMenu,
     .keepsClicks = true,
     .pointerAreas = TitlePointerAreas},
};

}  // namespace polmea
