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

void DrawHighlight(Game& g, int button) {
  const WindowButton& b = kWindowButtons[button - 1];
  g.img.DispImage.DrawTransparent(g.img.PartsImage, b.highlight, b.x, b.y);
}

bool Pressed(const GameState& s) { return s.KeyReturn || s.Clicked; }

}  // namespace

int WindowButtonUnderMouse(const GameState& s, int count) {
  for (int i = 0; i < count; ++i)
    if (ButtonHitArea(kWindowButtons[i]).Contains({s.MouseX, s.MouseY})) return i + 1;
  return 0;
}

bool WindowButtonsTick(Game& g, int count) {
  GameState& s = g.st;
  const int button = WindowButtonUnderMouse(s, count);
  g.img.DispImage.CopyRect(g.img.FrameImage, kButtonColumn);
  bool stepBack = s.RewindRequest != 0;
  if (!s.Save.PopupMenuOn) return stepBack;
  if (button == kQuickSaveButton && s.ShowingLog == 0 && s.Save.SaveAllowed) {
    DrawHighlight(g, button);
    if (Pressed(s)) {
      QuickSave(g);
      // The press that saved does not also answer the wait.
      ClearPresses(s);
    }
  } else if (button == kBackButton && CanStepBack(g)) {
    DrawHighlight(g, button);
    if (Pressed(s)) stepBack = true;
  } else if (button == kSkipButton && s.Save.CtrlSkipOn) {
    DrawHighlight(g, button);
    if (Pressed(s)) s.SkipMode = 1;
  }
  return stepBack;
}

std::vector<Rect> WindowButtonAreas(int count) {
  std::vector<Rect> out;
  for (int i = 0; i < count; ++i) out.push_back(ButtonHitArea(kWindowButtons[i]));
  return out;
}

void ClearPresses(GameState& s) { s.KeyReturn = s.KeyCtrl = s.Clicked = 0; }

}  // namespace polmea
