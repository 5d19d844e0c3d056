// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The message window's buttons (quick save, back, skip): the message wait
// offers all three, the choice the first two.

#include <vector>

#include "platform/image.h"

namespace polmea {

struct Game;
struct GameState;

inline constexpr int kMessageWaitButtons = 3;
inline constexpr int kChoiceButtons = 2;

// The one of the first `count` buttons under the mouse: 1 quick save, 2 back,
// 3 skip; 0 for none.
int WindowButtonUnderMouse(const GameState& s, int count);

// One tick of the first `count` buttons: last tick's highlight wiped; with
// the game menu on, the button under the mouse lit where it can be used, and
// a press (Return or a click) on it carried out: the quick save at once, the
// press used up by it; the skip switched on. True when the back button was
// pressed or the rewind item asked for a step: the caller steps back.
bool WindowButtonsTick(Game& g, int count);

// `area` of `frame` with the piece `piece` of `sheet` drawn over it at (x, y)
// (an empty piece draws nothing), written onto `screen` in one pass that
// compares before it writes: a part that looks as it did is no change, so
// that two parts redrawn in turn do not each make the other look changed.
void DrawOnFrame(Image& screen, const Image& frame, Rect area, const Image& sheet, Rect piece, int x, int y);

// The hit areas of the first `count` buttons.
std::vector<Rect> WindowButtonAreas(int count);

// Return, Ctrl and the click used up.
void ClearPresses(GameState& s);

}  // namespace polmea
