// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The town map: markers of the open places, the place under the mouse with
// the blinking pointer and its name, and the pick.

#include <cstdint>
#include <span>
#include <vector>

#include "core/tasks.h"
#include "graphics/pointer_frames.h"
#include "platform/image.h"

namespace polmea {

struct Game;
struct GameState;

// One place of the map. The hit area is inclusive at both ends; the marker
// is 16x16 and the pointer 32x32, both given by their top-left corner.
struct MapPlace {
  int32_t n;
  int left, right, top, bottom;
  int markerX, markerY;
  int pointerX, pointerY;
};

// Places in the order the hover tests them; there is no place 6.
inline constexpr MapPlace kMapPlaces[] = {
    {1, 455, 502, 200, 247, 473, 218, 484, 193},  // 自宅
    {2, 31, 78, 239, 286, 49, 257, 60, 232},      // 病院
    {3, 216, 263, 96, 143, 234, 114, 245, 89},    // ヴェルダ邸
    {4, 70, 118, 56, 103, 88, 73, 100, 49},       // 大学
    {5, 191, 238, 289, 336, 209, 307, 220, 282},  // 公園
    {7, 330, 377, 272, 319, 348, 290, 360, 265},  // 商店街
    {8, 294, 342, 222, 269, 312, 240, 324, 215},  // 駅
    {9, 472, 520, 87, 134, 490, 105, 501, 80},    // 住宅街
};

// A place's hit area as a rectangle.
constexpr Rect PlaceArea(const MapPlace& p) { return {p.left, p.top, p.right - p.left + 1, p.bottom - p.top + 1}; }

inline constexpr int32_t kNoPlace = 999;  // flag 11 while the mouse is on no open place
inline constexpr int32_t kFirstMapPicture = 91;

// Pieces of the parts sheet: the marker of an open place, the marker of the
// place under the mouse; the pointer's frames are graphics/pointer_frames.h.
inline constexpr Rect kPlaceMarker{128, 0, 16, 16};
inline constexpr Rect kHoverMarker{144, 0, 16, 16};

// Command 911: map picture 91 + variant (0 to 2; anything else counts as 0)
// as the background with the markers, brought in by the dissolve.
void MapCommand(Game& g, int32_t variant);
// The markers of the places whose flag 20 + n is exactly 1, into BgImage.
void MakeMap(Game& g);
// The map waits for a pick of an open place.
void WaitMap(Game& g);

// The open place under the mouse, kNoPlace for none. Every matching hit area
// replaces the earlier match; a closed last match gives kNoPlace.
int32_t HoveredPlace(const GameState& s, std::span<const MapPlace> places = kMapPlaces);
// The same for the picture point (x, y).
int32_t PlaceAt(const GameState& s, int x, int y, std::span<const MapPlace> places = kMapPlaces);

// The hit areas of the open places.
std::vector<Rect> MapPointerAreas(const Game& g);

inline constexpr TaskRow kMapTasks[] = {
    {.task = kTaskMapWait,
     .name = "WaitMap",
     .run = WaitMap,
     .keepsClicks = true,
     .pointerAreas = MapPointerAreas,
     .savesHere = true},
};

}  // namespace polmea
