// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A started game with a message archive written by hand, and the pictures
// the message window reads set to flat, distinct colours, so that a test can
// tell by a pixel which buffer it came from.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/game.h"
#include "flow/tick.h"
#include "support/fixture.h"

namespace polmea::test {

// Index entries in order of message number (entry 1 first).
std::vector<uint8_t> HedBytes(const std::vector<std::pair<int32_t, int32_t>>& entries);
// One 52-byte record per line, units as given (cut at 24), reserved bytes 0.
std::vector<uint8_t> DatBytes(const std::vector<std::u16string>& lines);

// Colours of the buffers the window copies from.
inline constexpr Color kScene{10, 20, 30};     // SceneImage: scene without window
inline constexpr Color kFrame{40, 50, 60};     // FrameImage: scene with the empty frame
inline constexpr Color kLayer{70, 80, 90};     // WindowImage before any text
inline constexpr Color kScreen{100, 110, 120}; // DispImage before the message
inline constexpr Color kParts{200, 0, 200};    // the parts sheet's see-through colour

class TextTest : public ::testing::Test {
 protected:
  TextTest();

  Game& g() { return *f.game; }
  GameState& s() { return f.game->st; }
  Images& img() { return f.game->img; }

  // Messages numbered from 1 in the order given, lines appended in order.
  void WriteMessages(const std::vector<std::vector<std::u16string>>& messages);

  // One main tick while a message task runs.
  void Tick();
  // Ticks until the task is no longer `task`; returns how many ran (at most max).
  int TicksWhile(int32_t task, int max = 1000);
  // The message command as the interpreter runs it, and the transition it
  // may start brought to its end as the dissolve ends it.
  void Command(int32_t number, int16_t p2 = 0, int16_t p3 = 0, int16_t p4 = 0);
  // Command, the reveal and arrival in the wait.
  void ShowAndReveal(int32_t number, int16_t p2 = 0, int16_t p3 = 0, int16_t p4 = 0);

  // Pixels of `r` in `image` that are not `c`.
  static int CountNot(const Image& image, Rect r, Color c);
  // Pixels of `r` in `image` equal to `c`.
  static int Count(const Image& image, Rect r, Color c);

  GameFixture f;
};

}  // namespace polmea::test
