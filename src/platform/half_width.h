// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Half-width layout, for translation packs written in letters: a half-width
// character takes half of the game's 21-pixel cell and a full-width one a
// whole cell, so a line of the window, 24 cells wide, holds 48 letters.
// Text is placed on a grid of half cells rather than by the font's own
// advances, so that the typewriter reveal can uncover whole characters.

#include <string>
#include <string_view>
#include <vector>

namespace polmea {

inline constexpr int kCellPixels = 21;
inline constexpr int kLineHalfCells = 48;  // a message line or a choice row

// Pixels from a line's start to half cell `k` (0-based): the cells are
// 21 pixels, so half cells are alternately 10 and 11 pixels wide.
constexpr int HalfCellOffset(int k) { return k * kCellPixels / 2; }

// Half cells a character takes: 2 for the wide and full-width forms of East
// Asian scripts (and the planes beyond the first, mostly ideographs), 1 for
// the rest.
int HalfCells(char32_t c);

struct PlacedChar {
  std::u16string text;  // one character: one unit, or a surrogate pair
  int column = 0;       // its first half cell, 0-based
  bool wide = false;    // takes two half cells
};

// The characters of `line` on the half-cell grid, in order.
std::vector<PlacedChar> PlaceOnHalfCells(std::u16string_view line);

// Half cells `line` takes.
int LineHalfCells(std::u16string_view line);

// `line` broken at spaces into lines of at most `width` half cells; the space
// a line is broken at is dropped. A word wider than `width` on its own is
// broken where it reaches the edge. An empty line stays one empty line.
std::vector<std::u16string> WrapAtSpaces(std::u16string_view line, int width = kLineHalfCells);

}  // namespace polmea
