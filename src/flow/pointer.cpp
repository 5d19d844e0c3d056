// SPDX-License-Identifier: GPL-3.0-or-later
#include "flow/pointer.h"

#include <cstdlib>
#include <limits>

#include "core/game.h"
#include "flow/tick.h"

namespace polmea {

std::vector<Rect> PointerAreas(const Game& g) {
  const TaskAreas areas = CurrentTask(g.st).pointerAreas;
  return areas ? areas(g) : std::vector<Rect>{};
}

bool StepPointer(const std::vector<Rect>& areas, int& x, int& y, Direction d) {
  if (areas.empty()) return false;
  // Judged from the centre of the area the pointer is in, if any.
  int fromX = x, fromY = y;
  // The first area holding the point counts as the current one, so where areas overlap their order
  // in the list decides.
  const Rect* current = nullptr;
  for (const Rect& r : areas)
    if (r.Contains({x, y})) {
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
    // An area level with the start or behind it cannot be the best, but it has already been
    // counted for `nearest` above.
    if (along <= 0) continue;
    // Straight ahead wins over a nearer area off to the side.
    const long score = along + 2 * across;
    // For a step right, an area 100 ahead and 10 off scores 120, and one 60 ahead and 50 off
    // scores 160, so the first wins. On equal scores the earlier area stays.
    if (score < bestScore) {
      bestScore = score;
      best = &r;
    }
  }
  // From inside an area a step with nothing ahead leaves the pointer where it is.
  if (!best && !current) best = nearest;
  if (!best) return false;
  AreaPoint(*best, x, y);
  return true;
}

}  // namespace polmea
