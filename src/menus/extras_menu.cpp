// SPDX-License-Identifier: GPL-3.0-or-later
#include "menus/extras_menu.h"

#include "core/game.h"
#include "core/tasks.h"
#include "graphics/effects.h"
#include "graphics/graphics.h"
#include "menus/menu_parts.h"
#include "sound/sound.h"

namespace polmea {

namespace {

constexpr int32_t kExtrasPicture = 82;
constexpr int32_t kCharMenuPicture = 83;
constexpr int32_t kMenuSheet = 86;

// Which picture a lit piece comes from: the menu sheet parked in CharImage1,
// or the parts sheet.
enum class Sheet { Menu, Parts };

struct ExtrasEntry {
  int item;
  Rect hot;
  Sheet sheet;
  Piece lit;  // drawn transparently
  bool mark;  // the cursor mark beside it, at the lit piece's height
};
constexpr int kExtrasMarkX = 393;
constexpr ExtrasEntry kExtrasItems[] = {
    {1, Span(428, 592, 169, 216), Sheet::Menu, {{0, 272, 168, 40}, 428, 173}, true},
    {2, Span(428, 592, 217, 262), Sheet::Menu, {{0, 320, 168, 40}, 428, 221}, true},
    {4, Span(461, 528, 404, 443), Sheet::Parts, {{192, 0, 68, 40}, 461, 404}, false},
};
constexpr Rect kExtrasRedraw[] = {Span(393, 595, 173, 308), Span(461, 528, 404, 443)};

// Character rows: 32-pixel bands every 40 pixels; the plate and the lit
// plate come from two columns of the menu sheet.
constexpr int kRowX = 422;
constexpr int kRowWidth = 168;  // x 422..589
constexpr int kRowTop = 67;
constexpr int kRowPitch = 40;
constexpr int kRowHeight = 32;
constexpr int kPlateSheetX = 352;
constexpr int kLitPlateSheetX = 176;
constexpr int kPlateSheetY = 96;
constexpr int kCharMarkX = 385;
constexpr Rect kCharBackHot = Span(469, 536, 404, 443);
constexpr Piece kCharBackLit = {{192, 48, 68, 40}, 469, 404};
constexpr Rect kCharRedraw[] = {Span(385, 589, 67, 378), Span(469, 536, 404, 443)};

constexpr int32_t kThemes[kCharacterRows] = {8, 10, 11, 9, 9, 9, 13, 7};
constexpr int kUnlockFlagBase = 10;

const Image& SheetImage(const Game& g, Sheet sheet) {
  return sheet == Sheet::Menu ? g.img.CharImage1 : g.img.PartsImage;
}

int RowTop(int row) { return kRowTop + kRowPitch * (row - 1); }

Piece Plate(int row, bool lit) {
  return {{lit ? kLitPlateSheetX : kPlateSheetX, kPlateSheetY + kRowPitch * (row - 1), kRowWidth, kRowHeight}, kRowX,
          RowTop(row)};
}

// Both menus start alike: their picture, both character layers emptied, the
// menu sheet parked in character layer 1 behind a black mask.
void LoadMenuLayers(Game& g, int32_t background) {
  ReadGraphic(g, 0, background, 0, 0);
  ClearImage(g, 1);
  ClearImage(g, 2);
  ReadGraphic(g, 1, kMenuSheet, 0, 0);
}

}  // namespace

int ExtrasItemAt(int x, int y) {
  for (const ExtrasEntry& e : kExtrasItems)
    if (e.hot.Contains({x, y})) return e.item;
  return 0;
}

std::vector<Rect> ExtrasHotAreas() {
  std::vector<Rect> areas;
  for (const ExtrasEntry& e : kExtrasItems) areas.push_back(e.hot);
  return areas;
}

std::vector<Rect> CharMenuHotAreas() {
  std::vector<Rect> areas;
  for (int row = 1; row <= kCharacterRows; ++row) areas.push_back({kRowX, RowTop(row), kRowWidth, kRowHeight});
  areas.push_back(kCharBackHot);
  return areas;
}

bool CharacterUnlocked(const GameState& s, int row) {
  return row >= 1 && row <= kCharacterRows && s.SystemFlg(kUnlockFlagBase + row) != 0;
}

int CharMenuItemAt(const GameState& s, int x, int y) {
  if (x >= kRowX && x < kRowX + kRowWidth && y >= kRowTop) {
    const int row = 1 + (y - kRowTop) / kRowPitch;
    const bool inBand = (y - kRowTop) % kRowPitch < kRowHeight;
    if (row <= kCharacterRows && inBand) return CharacterUnlocked(s, row) ? row : 0;
  }
  return kCharBackHot.Contains({x, y}) ? kCharMenuBack : 0;
}

int32_t CharacterTheme(int row) { return row >= 1 && row <= kCharacterRows ? kThemes[row - 1] : 0; }

void DispAlbumMenu(Game& g) {
  LoadMenuLayers(g, kExtrasPicture);
  DrawMakeImage(g);
  StartDissolve(g, 0, kTaskExtrasWait);
}

void WaitAlbumMenu(Game& g) {
  GameState& s = g.st;
  s.SkipMode = 0;
  for (const Rect& r : kExtrasRedraw) RestoreFromScene(g, r);
  const int item = ExtrasItemAt(s.MouseX, s.MouseY);
  for (const ExtrasEntry& e : kExtrasItems) {
    if (e.item != item) continue;
    g.img.DispImage.DrawTransparent(SheetImage(g, e.sheet), e.lit.from, e.lit.x, e.lit.y);
    if (e.mark) DrawCursorMark(g, kExtrasMarkX, e.lit.y);
    ShowSelection(g, item);
  }
  if (ChoiceMade(s)) {
    if (item == 1) s.TaskNo = kTaskShowCharMenu;
    if (item == 2) s.TaskNo = kTaskShowBgmAlbum;
    if (item == 4) s.TaskNo = kTaskShowTitle;
  }
  ConsumeChoice(s);
}

void DispCharMenu(Game& g) {
  LoadMenuLayers(g, kCharMenuPicture);
  // An unlocked character's plate becomes part of the background; a locked
  // row keeps what the menu picture shows there.
  for (int row = 1; row <= kCharacterRows; ++row)
    if (CharacterUnlocked(g.st, row)) CopyPiece(g.img.BgImage, g.img.CharImage1, Plate(row, false));
  DrawMakeImage(g);
  StartDissolve(g, 0, kTaskCharMenuWait);
}

void WaitCharMenu(Game& g) {
  GameState& s = g.st;
  s.SkipMode = 0;
  for (const Rect& r : kCharRedraw) RestoreFromScene(g, r);
  const int item = CharMenuItemAt(s, s.MouseX, s.MouseY);
  if (item >= 1 && item <= kCharacterRows) {
    CopyPiece(g.img.DispImage, g.img.CharImage1, Plate(item, true));
    DrawCursorMark(g, kCharMarkX, RowTop(item));
  } else if (item == kCharMenuBack) {
    CopyPiece(g.img.DispImage, g.img.PartsImage, kCharBackLit);
  }
  if (item != 0) ShowSelection(g, item);
  // The picture album opens on the first page of the row under the mouse.
  s.AlbumPage = 1;
  s.AlbumGroup = item;
  if (ChoiceMade(s)) {
    if (item >= 1 && item <= kCharacterRows) {
      s.TaskNo = kTaskShowCgAlbum;
      // Without a rewind: a theme already playing carries on.
      PlayBGM(g, CharacterTheme(item), 1, 0);
    } else if (item == kCharMenuBack) {
      s.TaskNo = kTaskShowExtras;
    }
  }
  ConsumeChoice(s);
}


std::vector<Rect> ExtrasPointerAreas(const Game&) {
  return ReactingAreas(ExtrasHotAreas(), [](int x, int y) { return ExtrasItemAt(x, y) != 0; });
}

std::vector<Rect> CharMenuPointerAreas(const Game& g) {
  return ReactingAreas(CharMenuHotAreas(), [&](int x, int y) { return CharMenuItemAt(g.st, x, y) != 0; });
}

}  // namespace polmea
