// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The extras menu (to the character menu, the music album, or back to the
// title) and the character menu, whose unlocked characters open their pages
// of the picture album with their theme music.

#include <cstdint>
#include <vector>

#include "core/tasks.h"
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

void DispAlbumMenu(Game& g);  // the extras menu, dissolved in
void WaitAlbumMenu(Game& g);  // one tick of its highlight and choice
void DispCharMenu(Game& g);
void WaitCharMenu(Game& g);
// The items that react: the extras menu's three; the character menu's
// unlocked rows and its back button.
std::vector<Rect> ExtrasPointerAreas(const Game& g);
std::vector<Rect> CharMenuPointerAreas(const Game& g);

inline constexpr TaskRow kExtrasTasks[] = {
    {.task = kTaskShowExtras, .name = "DispAlbumMenu", .run = DispAlbumMenu},
    {.task = kTaskExtrasWait,
     .name = "WaitAlbumMenu",
     .run = WaitAlbumMenu,
     .keepsClicks = true,
     .pointerAreas = ExtrasPointerAreas},
    {.task = kTaskShowCharMenu, .name = "DispCharMenu", .run = DispCharMenu},
    {.task = kTaskCharMenuWait,
     .name = "WaitCharMenu",
     .run = WaitCharMenu,
     .keepsClicks = true,
     .pointerAreas = CharMenuPointerAreas},
};

}  // namespace polmea
