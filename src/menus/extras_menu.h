// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The extras menu (to the character menu, the music album, or back to the
// title) and the character menu, whose unlocked characters open their pages
// of the picture album with their theme music.

#include <cstdint>
#include <vector>

#include "platform/image.h"

namespace polmea {

struct Game;
struct GameState;

// Items of the extras menu: 1 character menu, 2 music album, 4 back to the
// title (there is no item 3); 0 for none.
int ExtrasItemAt(int x, int y);
// The hot rectangles of the extras menu, from the same table ExtrasItemAt reads.
std::vector<Rect> ExtrasHotAreas();

inline constexpr int kCharacterRows = 8;
inline constexpr int kCharMenuBack = 9;
// Character k (1..8) is unlocked once the story has set SystemFlg[10 + k].
bool CharacterUnlocked(const GameState& s, int row);
// Items of the character menu: an unlocked row 1..8, 9 back to the extras
// menu, 0 for none (a locked row and the gaps between rows are none).
int CharMenuItemAt(const GameState& s, int x, int y);
// The eight row bands and the back button, locked or not: the ranges
// CharMenuItemAt tests.
std::vector<Rect> CharMenuHotAreas();
// The music track each character's album plays.
int32_t CharacterTheme(int row);

void DispAlbumMenu(Game& g);  // task 9012
void WaitAlbumMenu(Game& g);  // task 9013
void DispCharMenu(Game& g);   // task 9014
void WaitCharMenu(Game& g);   // task 9015

}  // namespace polmea
