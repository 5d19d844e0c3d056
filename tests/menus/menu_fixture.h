// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A started game whose menu pictures are coded: every pixel of a sheet or
// menu picture tells which picture it came from and from where, so that a
// test reads off the screen which piece was copied to which place. Pieces
// that the menus draw transparently carry their see-through colour in a
// strip along their left edge.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/game.h"
#include "support/fixture.h"

namespace polmea::test {

// The colour of pixel (x, y) of a coded picture with tag `tag`.
Color CodedPixel(int tag, int x, int y);
inline constexpr Color kSeeThrough{1, 2, 3};
inline constexpr int kSeeThroughStrip = 10;  // pixels at the left of a transparent piece

// Tags of the coded pictures.
enum Tag : int {
  kTagTitle = 9,      // 80
  kTagTitleMenu = 1,  // 81
  kTagExtras = 2,     // 82
  kTagChars = 3,      // 83
  kTagMusic = 4,      // 84
  kTagParts = 5,      // 85
  kTagMenuSheet = 6,  // 86
  kTagNormal = 7,     // 87
  kTagLit = 8,        // 88
  kTagAlbum = 10,     // album picture 885; 886 has kTagAlbum + 1
};

// A 24-bit bitmap file of the picture.
std::vector<uint8_t> BmpBytes(const Image& image);

class MenuTest : public ::testing::Test {
 protected:
  MenuTest();

  Game& g() { return *f.game; }
  GameState& s() { return f.game->st; }
  Images& img() { return f.game->img; }

  // TaskNo = `task`, then main ticks until the game waits in `wait`.
  void Enter(int32_t task, int32_t wait);
  // One main tick with the mouse at (x, y).
  void Hover(int x, int y);
  // One main tick with a left click at (x, y), delivered as the tick
  // processes its messages.
  void Click(int x, int y);
  // One main tick with Return held.
  void PressReturn(int x, int y);
  // Main ticks while TaskNo is `task` (at most `max`).
  void TicksWhile(int32_t task, int max = 200);

  // Whether the screen shows the piece `from` of the coded picture `tag`
  // with its top-left corner at (x, y): checked on a grid of points, leaving
  // out a see-through strip when `transparent`.
  ::testing::AssertionResult ShowsPiece(int tag, Rect from, int x, int y, bool transparent = false);
  // Whether the screen's rectangle equals the same rectangle of `image`.
  ::testing::AssertionResult ShowsSame(const Image& image, Rect r);

  // Music files M01..M16 in the game folder, a second of silence each.
  void WriteMusic();

  GameFixture f;
};

}  // namespace polmea::test
