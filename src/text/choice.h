// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Choices: up to four lines above the message window, picked with the
// mouse; the number of the picked line goes into flag 1.

#include <cstdint>
#include <vector>

#include "core/tasks.h"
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
// The choices of `entry` into the choice band of WindowImage, and SelectTexts
// and SelectCount (the first four records; 0 when the entry has none or
// cannot be read, which is reported).
void MakeSelect(Game& g, int32_t entry);
// The choice band appears, then waits for a pick.
void DispSelect(Game& g);
void WaitSelect(Game& g);
// The rows that hold a choice and the quick-save and back buttons, while the
// choices show.
std::vector<Rect> ChoicePointerAreas(const Game& g);

inline constexpr TaskRow kChoiceTasks[] = {
    {.task = kTaskShowChoice, .name = "DispSelect", .run = DispSelect},
    {.task = kTaskChoiceWait,
     .name = "WaitSelect",
     .run = WaitSelect,
     .keepsClicks = true,
     .pointerAreas = ChoicePointerAreas,
     .readingWait = true,
     .savesHere = true},
};

}  // namespace polmea
