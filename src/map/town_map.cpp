// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/town_map.h"

#include <string>

#include "core/engine_flags.h"
#include "core/game.h"
#include "core/tasks.h"
#include "graphics/effects.h"
#include "graphics/graphics.h"
#include "map/place_name.h"

namespace polmea {

namespace {

// Runs the town map. MapCommand composes the picture and starts a dissolve that names the map's
// waiting task; WaitMap then redraws the hover marks on each pass and watches for a pick. The
// hover, the pick and the pointer areas all rest on PlaceAt, so they agree on which places react.
// A pick leaves the place number in kFlgResult and hands over to kTaskScript.
constexpr Rect MarkerSquare(const MapPlace& p) { return {p.markerX, p.markerY, kPlaceMarker.w, kPlaceMarker.h}; }
constexpr Rect PointerSquare(const MapPlace& p) { return {p.pointerX, p.pointerY, kPointerFrameA.w, kPointerFrameA.h}; }

const MapPlace* FindPlace(int32_t n) {
  for (const MapPlace& p : kMapPlaces)
    if (p.n == n) return &p;
  return nullptr;
}

}  // namespace

void MapCommand(Game& g, int32_t variant) {
  if (variant < 0 || variant > 2) variant = 0;
  ClearImage(g, 1);
  ClearImage(g, 2);
  ReadGraphic(g, 0, kFirstMapPicture + variant, 0, 0);
  // After the picture is read, which would otherwise cover the markers.
  MakeMap(g);
  DrawMakeImage(g);
  StartDissolve(g, 0, kTaskMapWait);
}

void MakeMap(Game& g) {
  for (const MapPlace& p : kMapPlaces)
    if (g.st.Flg(kFlgPlaceOpenBase + p.n) == 1)
      g.img.BgImage.DrawTransparent(g.img.PartsImage, kPlaceMarker, p.markerX, p.markerY);
}

int32_t HoveredPlace(const GameState& s, std::span<const MapPlace> places) {
  return PlaceAt(s, s.MouseX, s.MouseY, places);
}

int32_t PlaceAt(const GameState& s, int x, int y, std::span<const MapPlace> places) {
  int32_t result = kNoPlace;
  for (const MapPlace& p : places)
    if (PlaceArea(p).Contains({x, y})) result = p.n;
  // Testing for kNoPlace first keeps 999 from being used as a flag offset.
  if (result != kNoPlace && s.Flg(kFlgPlaceOpenBase + result) == 0) result = kNoPlace;
  return result;
}

void WaitMap(Game& g) {
  GameState& s = g.st;
  Images& img = g.img;
  s.SkipMode = 0;
  // Last tick's hover drawing goes.
  for (const MapPlace& p : kMapPlaces) {
    // The place hovered last is not remembered, so every place's squares are restored.
    img.DispImage.CopyRect(img.SceneImage, MarkerSquare(p));
    img.DispImage.CopyRect(img.SceneImage, PointerSquare(p));
  }
  img.DispImage.CopyRect(img.SceneImage, kPlaceLabel);
  const int32_t place = HoveredPlace(s);
  if (const MapPlace* p = FindPlace(place)) {
    img.DispImage.DrawTransparent(img.PartsImage, kHoverMarker, p->markerX, p->markerY);
    // The pointer changes its frame every 300 milliseconds.
    const Rect& frame = PointerFrame(s.Tick100);
    img.DispImage.DrawTransparent(img.PartsImage, frame, p->pointerX, p->pointerY);
  }
  g.host.SetDebugLabel(9, "SEL:" + std::to_string(place));
  // Set before MakePlace2, which reads this flag to choose the name.
  s.Flg(kFlgPlace) = static_cast<int16_t>(place);
  MakePlace2(g);
  if ((s.KeyReturn || s.Clicked) && place != kNoPlace) {
    s.Flg(kFlgResult) = static_cast<int16_t>(place);
    s.TaskNo = kTaskScript;
  } else {
    // Cleared so that a press on no open place does not count as a pick once the mouse reaches
    // one.
    s.KeyReturn = 0;
    s.Clicked = 0;
  }
}

std::vector<Rect> MapPointerAreas(const Game& g) {
  std::vector<Rect> all;
  for (const MapPlace& p : kMapPlaces) all.push_back(PlaceArea(p));
  return ReactingAreas(all, [&](int x, int y) { return PlaceAt(g.st, x, y) != kNoPlace; });
}

}  // namespace polmea
