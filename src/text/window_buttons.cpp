// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/window_buttons.h"

#include "core/game.h"
#include "text/message_display.h"
#include "text/message_log.h"
#include "text/message_window.h"

namespace polmea {

namespace {

constexpr int kQuickSaveButton = 1;
constexpr int kBackButton = 2;
constexpr int kSkipButton = 3;

bool Pressed(const GameState& s) { return s.KeyReturn || s.Clicked; }

// The button that lights up under the mouse: one that can act, while the
// game menu is on; 0 for none.
int LitButton(Game& g, int button) {
  const GameState& s = g.st;
  if (!s.Save.PopupMenuOn) return 0;
  if (button == kQuickSaveButton && s.ShowingLog == 0 && s.Save.SaveAllowed) return button;
  if (button == kBackButton && CanStepBack(g)) return button;
  if (button == kSkipButton && s.Save.CtrlSkipOn) return button;
  return 0;
}

// The screen and both sources at the versions the last drawing of the
// column left them (versions are unique to a picture's content), with the
// button it lit: the same column is on screen already, and a wait need not
// copy and compare it every tick to find that out.
struct ColumnMark {
  const Image* disp = nullptr;
  uint64_t dispVersion = 0, frameVersion = 0, partsVersion = 0;
  int lit = 0;
};
thread_local ColumnMark lastColumn;

void DrawColumn(Game& g, int lit) {
  Images& img = g.img;
  const ColumnMark& m = lastColumn;
  if (m.disp == &img.DispImage && m.lit == lit && m.dispVersion == img.DispImage.Version() &&
      m.frameVersion == img.FrameImage.Version() && m.partsVersion == img.PartsImage.Version())
    return;
  const WindowButton* b = lit != 0 ? &kWindowButtons[lit - 1] : nullptr;
  DrawOnFrame(img.DispImage, img.FrameImage, kButtonColumn, img.PartsImage, b ? b->highlight : Rect{},
              b ? b->x : 0, b ? b->y : 0);
  lastColumn = {&img.DispImage, img.DispImage.Version(), img.FrameImage.Version(), img.PartsImage.Version(), lit};
}

}  // namespace

int WindowButtonUnderMouse(const GameState& s, int count) {
  for (int i = 0; i < count; ++i)
    if (ButtonHitArea(kWindowButtons[i]).Contains({s.MouseX, s.MouseY})) return i + 1;
  return 0;
}

bool WindowButtonsTick(Game& g, int count) {
  GameState& s = g.st;
  const int lit = LitButton(g, WindowButtonUnderMouse(s, count));
  DrawColumn(g, lit);
  bool stepBack = s.RewindRequest != 0;
  if (lit == 0 || !Pressed(s)) return stepBack;
  if (lit == kQuickSaveButton) {
    QuickSave(g);
    // The press that saved does not also answer the wait.
    ClearPresses(s);
  } else if (lit == kBackButton) {
    stepBack = true;
  } else {
    s.SkipMode = 1;
  }
  return stepBack;
}

void DrawOnFrame(Image& screen, const Image& frame, Rect area, const Image& sheet, Rect piece, int x, int y) {
  Image part(area.w, area.h);
  part.Draw(frame, -area.x, -area.y);
  if (piece.w > 0 && piece.h > 0) part.DrawTransparent(sheet, piece, x - area.x, y - area.y);
  screen.Draw(part, area.x, area.y);
}

std::vector<Rect> WindowButtonAreas(int count) {
  std::vector<Rect> out;
  for (int i = 0; i < count; ++i) out.push_back(ButtonHitArea(kWindowButtons[i]));
  return out;
}

void ClearPresses(GameState& s) { s.KeyReturn = s.KeyCtrl = s.Clicked = 0; }

}  // namespace polmea
