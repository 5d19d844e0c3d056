// SPDX-License-Identifier: GPL-3.0-or-later
#include "flow/pointer.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "core/engine_flags.h"
#include "core/game.h"
#include "core/tasks.h"
#include "map/town_map.h"
#include "menus/bgm_album.h"
#include "menus/cg_album.h"
#include "menus/extras_menu.h"
#include "menus/menu_parts.h"
#include "menus/title_menu.h"
#include "text/choice.h"
#include "text/message_window.h"

namespace polmea {

namespace {

bool Inside(const Rect& r, int x, int y) { return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h; }

// Keeps the areas whose centre the screen's own test says reacts.
template <typename Reacts>
std::vector<Rect> Reacting(const std::vector<Rect>& all, Reacts reacts) {
  std::vector<Rect> out;
  for (const Rect& r : all) {
    int x = 0, y = 0;
    AreaPoint(r, x, y);
    if (reacts(x, y)) out.push_back(r);
  }
  return out;
}

std::vector<Rect> WindowButtons(int count) {
  std::vector<Rect> out;
  for (int i = 0; i < count; ++i) out.push_back(ButtonHitArea(kWindowButtons[i]));
  return out;
}

}  // namespace

void AreaPoint(const Rect& r, int& x, int& y) {
  x = std::clamp(r.x + r.w / 2, 0, Image::kScreenWidth - 1);
  y = std::clamp(r.y + r.h / 2, 0, Image::kScreenHeight - 1);
}

std::vector<Rect> PointerAreas(const Game& g) {
  const GameState& s = g.st;
  switch (s.TaskNo) {
    case kTaskMessageWait:
      // The quick-save, back and skip buttons of the message window.
      if (s.TextWindowVisible != 1 || s.CmdP2 < 0) return {};
      return WindowButtons(3);
    case kTaskChoiceWait: {
      if (s.SelectWindowVisible != 1) return {};
      std::vector<Rect> out;
      for (int k = 1; k <= std::min(s.SelectCount, kMaxChoices); ++k) out.push_back(ChoiceRow(k));
      for (const Rect& r : WindowButtons(2)) out.push_back(r);
      return out;
    }
    case kTaskMapWait: {
      std::vector<Rect> all;
      for (const MapPlace& p : kMapPlaces) all.push_back({p.left, p.top, p.right - p.left + 1, p.bottom - p.top + 1});
      return Reacting(all, [&](int x, int y) { return PlaceAt(s, x, y) != kNoPlace; });
    }
    case kTaskTitleWait: {
      std::vector<Rect> all;
      const int h = kTitleHotArea.h / kTitleItems;
      for (int k = 0; k < kTitleItems; ++k) all.push_back({kTitleHotArea.x, kTitleHotArea.y + k * h, kTitleHotArea.w, h});
      return Reacting(all, [](int x, int y) { return TitleItemAt(x, y) != 0; });
    }
    case kTaskExtrasWait:
      return Reacting(ExtrasHotAreas(), [](int x, int y) { return ExtrasItemAt(x, y) != 0; });
    case kTaskCharMenuWait:
      return Reacting(CharMenuHotAreas(), [&](int x, int y) { return CharMenuItemAt(s, x, y) != 0; });
    case kTaskCgAlbumWait:
      return Reacting(CgAlbumHotAreas(), [&](int x, int y) { return CgAlbumItemAt(s, x, y) != 0; });
    case kTaskBgmAlbumWait:
      return Reacting(BgmAlbumHotAreas(), [&](int x, int y) { return BgmAlbumItemAt(s, x, y) != 0; });
    default:
      return {};
  }
}

bool StepPointer(const std::vector<Rect>& areas, int& x, int& y, Direction d) {
  if (areas.empty()) return false;
  // Judged from the centre of the area the pointer is in, if any.
  int fromX = x, fromY = y;
  const Rect* current = nullptr;
  for (const Rect& r : areas)
    if (Inside(r, x, y)) {
      current = &r;
      AreaPoint(r, fromX, fromY);
      break;
    }
  const Rect* best = nullptr;
  long bestScore = std::numeric_limits<long>::max();
  const Rect* nearest = nullptr;
  long nearestScore = std::numeric_limits<long>::max();
  for (const Rect& r : areas) {
    if (&r == current) continue;
    int cx = 0, cy = 0;
    AreaPoint(r, cx, cy);
    const long dx = cx - fromX, dy = cy - fromY;
    const long along = d == Direction::Right ? dx : d == Direction::Left ? -dx : d == Direction::Down ? dy : -dy;
    const long across = (d == Direction::Left || d == Direction::Right) ? std::labs(dy) : std::labs(dx);
    const long all = std::labs(dx) + std::labs(dy);
    if (all < nearestScore) {
      nearestScore = all;
      nearest = &r;
    }
    if (along <= 0) continue;
    // Straight ahead wins over a nearer area off to the side.
    const long score = along + 2 * across;
    if (score < bestScore) {
      bestScore = score;
      best = &r;
    }
  }
  if (!best && !current) best = nearest;
  if (!best) return false;
  AreaPoint(*best, x, y);
  return true;
}

}  // namespace polmea
