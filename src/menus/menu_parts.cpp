// SPDX-License-Identifier: GPL-3.0-or-later
#include "menus/menu_parts.h"

#include <algorithm>
#include <cstring>

#include "core/game.h"
#include "graphics/pointer_frames.h"

namespace polmea {

void CopyPiece(Image& target, const Image& sheet, const Piece& p) {
  // Clip the source piece to the sheet, then the result to the target, moving
  // the destination corner with every cut.
  int sx = p.from.x, sy = p.from.y, w = p.from.w, h = p.from.h, dx = p.x, dy = p.y;
  // Called once per axis, a in the sheet and b on the target: a=0, b=-5, len=40 becomes a=5, b=0,
  // len=35.
  auto cut = [&](int& a, int& b, int& len, int limitA, int limitB) {
    if (a < 0) { len += a; b -= a; a = 0; }
    if (b < 0) { len += b; a -= b; b = 0; }
    len = std::min({len, limitA - a, limitB - b});
  };
  cut(sx, dx, w, sheet.Width(), target.Width());
  cut(sy, dy, h, sheet.Height(), target.Height());
  // A piece wholly outside either picture leaves a zero or negative length, which must not reach
  // the size_t casts below.
  if (w <= 0 || h <= 0) return;
  for (int row = 0; row < h; ++row)
    std::memcpy(target.Row(dy + row) + static_cast<size_t>(dx) * 3, sheet.Row(sy + row) + static_cast<size_t>(sx) * 3,
                static_cast<size_t>(w) * 3);
}

void DrawCursorMark(Game& g, int x, int y) {
  // Ticks 0 to 2 give frame B, 3 to 5 frame A.
  const bool odd = (g.st.Tick100 / 3) % 2 != 0;
  g.img.DispImage.DrawTransparent(g.img.PartsImage, odd ? kPointerFrameA : kPointerFrameB, x, y);
}

// Call it before drawing the tick's highlight, or it wipes that too.
void RestoreFromScene(Game& g, const Rect& r) { g.img.DispImage.CopyRect(g.img.SceneImage, r); }

void ShowSelection(Game& g, int item) { g.host.SetDebugLabel(9, "SEL:" + std::to_string(item)); }

bool ChoiceMade(const GameState& s) { return s.KeyReturn || s.Clicked; }

// Menus call this last in each tick, so a click on empty space cannot choose an item later.
void ConsumeChoice(GameState& s) {
  s.KeyReturn = 0;
  s.Clicked = 0;
}

}  // namespace polmea
