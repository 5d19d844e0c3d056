// SPDX-License-Identifier: GPL-3.0-or-later
#include "menus/title_menu.h"

#include "core/game.h"
#include "core/tasks.h"
#include "graphics/effects.h"
#include "graphics/graphics.h"
#include "menus/menu_parts.h"

namespace polmea {

namespace {

constexpr int32_t kMenuPicture = 81;
constexpr int32_t kMenuDissolveDelay = 50;
constexpr int kButtonHeight = 42;
// Lit buttons in the menu sheet (kept in CharImage1), one under another.
constexpr int kLitSheetY = 96;
constexpr int kMarkX = 394;

enum TitleItem { kNone = 0, kNewGame = 1, kLoad = 2, kExtras = 3, kQuit = 4 };

}  // namespace

int TitleItemAt(int x, int y) {
  if (!kTitleHotArea.Contains({x, y})) return kNone;
  return 1 + (y - kTitleHotArea.y) / kButtonHeight;
}

void DispTitleMenu(Game& g) {
  // No game menu on the title, and the window's Close command greyed: the
  // game is left only through the quit button here.
  g.host.SetPopupAttached(false);
  g.host.SetCloseEnabled(false);
  ReadGraphic(g, 0, kMenuPicture, 0, 0);
  DrawMakeImage(g);
  StartDissolve(g, kMenuDissolveDelay, kTaskTitleWait);
}

void WaitTitleMenu(Game& g) {
  GameState& s = g.st;
  s.SkipMode = 0;
  RestoreFromScene(g, kTitleRedraw);
  const int item = TitleItemAt(s.MouseX, s.MouseY);
  if (item != kNone) {
    const int y = kTitleHotArea.y + kButtonHeight * (item - 1);
    CopyPiece(g.img.DispImage, g.img.CharImage1,
              {{0, kLitSheetY + kButtonHeight * (item - 1), kTitleHotArea.w, kButtonHeight}, kTitleHotArea.x, y});
    DrawCursorMark(g, kMarkX, y);
    ShowSelection(g, item);
  }
  if (ChoiceMade(s)) {
    switch (item) {
      case kNewGame:
        // The script goes on after its title command: a new game begins.
        s.TaskNo = kTaskScript;
        break;
      case kLoad:
        // A chosen slot fades out and restores its game; a dismissed menu
        // leaves the title running.
        g.host.ShowTitleLoadMenu();
        break;
      case kExtras:
        s.TaskNo = kTaskShowExtras;
        break;
      case kQuit:
        g.host.RequestClose();
        break;
      default:
        break;
    }
  }
  ConsumeChoice(s);
}


std::vector<Rect> TitlePointerAreas(const Game&) {
  std::vector<Rect> all;
  for (int k = 0; k < kTitleItems; ++k)
    all.push_back({kTitleHotArea.x, kTitleHotArea.y + k * kButtonHeight, kTitleHotArea.w, kButtonHeight});
  return ReactingAreas(all, [](int x, int y) { return TitleItemAt(x, y) != kNone; });
}

}  // namespace polmea
