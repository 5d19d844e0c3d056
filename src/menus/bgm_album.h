// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The music album: the sixteen tracks as plates, those heard in play offered
// again, with replay, stop and back buttons.

#include <vector>

#include "core/tasks.h"
#include "platform/image.h"

namespace polmea {

struct Game;
struct GameState;

inline constexpr int kBgmAlbumReplay = 17;
inline constexpr int kBgmAlbumStop = 18;
inline constexpr int kBgmAlbumBack = 19;

// Where track k's plate lies on the screen (224x32).
Rect BgmPlate(int track);
// The item under the picture point: a heard track 1..16, 17 replay, 18 stop,
// 19 back; 0 for none. Upper edges are outside.
int BgmAlbumItemAt(const GameState& s, int x, int y);
// The sixteen plates and the three buttons: the ranges BgmAlbumItemAt tests.
std::vector<Rect> BgmAlbumHotAreas();

void DispBgmAlbum(Game& g);  // the album, dissolved in
void WaitBgmAlbum(Game& g);  // one tick of its highlight and choice
// The heard tracks' plates and the three buttons.
std::vector<Rect> BgmAlbumPointerAreas(const Game& g);

inline constexpr TaskRow kBgmAlbumTasks[] = {
    {.task = kTaskShowBgmAlbum, .name = "DispBgmAlbum", .run = DispBgmAlbum},
    {.task = kTaskBgmAlbumWait,
     .name = "WaitBgmAlbum",
     .run = WaitBgmAlbum,
     .keepsClicks = true,
     .pointerAreas = BgmAlbumPointerAreas},
};

}  // namespace polmea
