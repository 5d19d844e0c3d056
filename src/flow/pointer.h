// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pointing without a mouse: the arrow keys and a gamepad move the pointer
// from one hit area of the screen to the next. The areas are the ranges the
// screens test the mouse against, and an area counts only while the screen
// would react to the mouse there, so the pointer never rests on nothing.

#include <vector>

#include "core/tasks.h"
#include "platform/image.h"

namespace polmea {

struct Game;

enum class Direction { Left, Right, Up, Down };

// The hit areas of the task now running that react at their centre (its
// row's pointerAreas); none where the task takes no pointing. AreaPoint
// (core/tasks.h) gives the point an area is pointed at.
std::vector<Rect> PointerAreas(const Game& g);

// Where the pointer at (x, y) goes for a step in `d`: the centre of the
// nearest area that lies that way, judged from the area the pointer is in
// (or from the point itself when it is in none). From outside every area a
// step that finds nothing that way goes to the nearest area of all. False
// (and the point left alone) when there is nowhere to go.
bool StepPointer(const std::vector<Rect>& areas, int& x, int& y, Direction d);

}  // namespace polmea
