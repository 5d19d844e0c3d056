// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Choices: up to four lines above the message window, picked with the
// mouse; the number of the picked line goes into flag 1.

#include <cstdint>

#include "platform/image.h"

namespace polmea {

struct Game;

inline constexpr int kMaxChoices = 4;
inline constexpr Rect kChoiceBand{0, 192, 640, 128};

// Row k (1..4) of the choice band, where the frame row and the text lie.
constexpr Rect ChoiceRow(int k) { return {0, 192 + (k - 1) * 32, 640, 32}; }
// Where the text of choice k starts; its shadow lies one pixel right and below.
constexpr int ChoiceTextX(int k) { return 16 * (k + 1); }
constexpr int ChoiceTextY(int k) { return 197 + (k - 1) * 32; }

// The row under picture row y, whatever the x: 1 to 4, or 0 outside the band.
constexpr int ChoiceRowAt(int y) { return y >= kChoiceBand.y && y < kChoiceBand.y + kChoiceBand.h ? (y - kChoiceBand.y) / 32 + 1 : 0; }

// Command 311: the last message again under the choices of message entry
// `entry`, brought in by the dissolve. An entry that offers nothing to pick
// is reported, and the script goes on with flag 1 as it was.
void ChoiceCommand(Game& g, int32_t entry);
// The choices of `entry` into the choice band of MakeImage4, and SelectTexts
// and SelectCount (the first four records; 0 when the entry has none or
// cannot be read, which is reported).
void MakeSelect(Game& g, int32_t entry);
void DispSelect(Game& g);  // task 3110
void WaitSelect(Game& g);  // task 3111

}  // namespace polmea
