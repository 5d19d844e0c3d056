// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the title menu, the extras menus and the two albums share: hot
// rectangles, copies of pieces out of their sheets, the blinking cursor mark
// and the choice of the tick.

#include <cstdint>
#include <string>

#include "platform/image.h"

namespace polmea {

struct Game;
struct GameState;

// A rectangle given by its first and last pixel, both included (the menus
// and the picture album give their hot areas so).
constexpr Rect Span(int x0, int x1, int y0, int y1) { return {x0, y0, x1 - x0 + 1, y1 - y0 + 1}; }

// A piece of a sheet placed on the screen: where it comes from and where it goes.
struct Piece {
  Rect from;  // in the sheet
  int x, y;   // top-left corner on the target
};

// The piece copied opaque, clipped to both pictures.
void CopyPiece(Image& target, const Image& sheet, const Piece& p);

// The blinking cursor mark from the parts sheet, drawn transparently at
// (x, y) on the screen: one frame while (Tick100 div 3) is odd, the other
// while it is even, so it changes every 300 ms.
void DrawCursorMark(Game& g, int x, int y);

// The screen's rectangle `r` taken back from the bare composed scene, which
// wipes last tick's highlight.
void RestoreFromScene(Game& g, const Rect& r);

// The flag viewer's selection label: "SEL:" and the item under the mouse.
void ShowSelection(Game& g, int item);

// Return or a left click this tick: the item under the mouse is chosen.
bool ChoiceMade(const GameState& s);
// The Return and the click are used up, whatever they chose.
void ConsumeChoice(GameState& s);

}  // namespace polmea
