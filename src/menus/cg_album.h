// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The picture album: pages of up to sixteen thumbnails of one character's
// pictures. A seen picture shows dimmed, lights up under the mouse and opens
// full screen; one not seen yet is covered by a placeholder.

#include <cstdint>
#include <vector>

#include "core/tasks.h"
#include "platform/image.h"

namespace polmea {

struct Game;
struct GameState;

inline constexpr int kAlbumSlotsPerPage = 16;
inline constexpr int kCgAlbumBack = 17;
inline constexpr int kCgAlbumPrevious = 18;
inline constexpr int kCgAlbumNext = 19;

// Slot 1..16 of a page: a 120x88 rectangle of the 4x4 grid.
Rect CgSlot(int slot);
// The page's background picture for character row `group`, page `page`.
int32_t CgPagePicture(int32_t group, int32_t page);
// The picture in slot 1..16 of the current page (AlbumGroup, AlbumPage); 0
// for an empty slot.
int32_t CgSlotPicture(const GameState& s, int slot);
// Whether album picture n has been seen (false for numbers outside the album).
bool CgSeenMark(const GameState& s, int32_t n);
// The item that reacts at the picture point: a slot 1..16 holding a seen
// picture, 17 back, 18 previous page (not on page 1), 19 next page (not on
// the last); 0 for none.
int CgAlbumItemAt(const GameState& s, int x, int y);
// The sixteen slots and the three buttons: the ranges CgAlbumItemAt tests.
std::vector<Rect> CgAlbumHotAreas();

void DispCgAlbum(Game& g);  // the page, dissolved in
void WaitCgAlbum(Game& g);  // one tick of its highlight and choice
// The seen pictures' slots and the buttons that react on this page.
std::vector<Rect> CgAlbumPointerAreas(const Game& g);

inline constexpr TaskRow kCgAlbumTasks[] = {
    {.task = kTaskShowCgAlbum, .name = "DispCgAlbum", .run = DispCgAlbum},
    {.task = kTaskCgAlbumWait,
     .name = "WaitCgAlbum",
     .run = WaitCgAlbum,
     .keepsClicks = true,
     .pointerAreas = CgAlbumPointerAreas},
};

}  // namespace polmea
