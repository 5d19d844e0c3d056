// SPDX-License-Identifier: GPL-3.0-or-later
#include "menus/cg_album.h"

#include "core/game.h"
#include "core/tasks.h"
#include "graphics/effects.h"
#include "graphics/graphics.h"
#include "menus/menu_parts.h"
#include "sound/sound.h"

namespace polmea {

namespace {

constexpr int kSlotX[4] = {62, 194, 326, 458};
constexpr int kSlotY[4] = {41, 141, 241, 341};
constexpr int kSlotWidth = 120;
constexpr int kSlotHeight = 88;
constexpr int32_t kFirstPagePicture = 30;  // row 1, page 1; four numbers a row
constexpr int kPagesPerRowNumbers = 4;

struct Button {
  int item;
  Rect hot;
  Piece lit;  // from the parts sheet, opaque
};
constexpr Button kButtons[] = {
    {kCgAlbumBack, Span(286, 353, 435, 474), {{264, 0, 68, 40}, 286, 435}},
    {kCgAlbumPrevious, Span(18, 39, 218, 255), {{128, 16, 22, 38}, 18, 218}},
    {kCgAlbumNext, Span(604, 625, 218, 255), {{160, 16, 22, 38}, 604, 218}},
};
constexpr Rect kPlaceholder = {336, 0, kSlotWidth, kSlotHeight};
// A seen thumbnail is composed through a grey mask over a black character
// layer: each byte b of the page shows as (b * 127) div 255.
constexpr Color kDimMask = {128, 128, 128};
constexpr int32_t kTitleTrack = 1;

// Group index 0..7 of the album table for the current row; out of range it
// throws, which the tick reports, rather than reading past the table.
size_t GroupIndex(const GameState& s) { return static_cast<size_t>(s.AlbumGroup - 1); }

}  // namespace

Rect CgSlot(int slot) {
  const int k = slot - 1;
  return {kSlotX[k % 4], kSlotY[k / 4], kSlotWidth, kSlotHeight};
}

int32_t CgPagePicture(int32_t group, int32_t page) {
  return kFirstPagePicture - 1 + kPagesPerRowNumbers * (group - 1) + page;
}

int32_t CgSlotPicture(const GameState& s, int slot) {
  const size_t entry = static_cast<size_t>(kAlbumSlotsPerPage * (s.AlbumPage - 1) + slot - 1);
  return s.AlbumPictures.at(GroupIndex(s)).at(entry);
}

bool CgSeenMark(const GameState& s, int32_t n) {
  return n >= kCgFirst && n <= kCgLast && s.System.CgSeen[n - kCgFirst] != 0;
}

std::vector<Rect> CgAlbumHotAreas() {
  std::vector<Rect> areas;
  for (int slot = 1; slot <= kAlbumSlotsPerPage; ++slot) areas.push_back(CgSlot(slot));
  for (const Button& b : kButtons) areas.push_back(b.hot);
  return areas;
}

int CgAlbumItemAt(const GameState& s, int x, int y) {
  int item = 0;
  for (int slot = 1; slot <= kAlbumSlotsPerPage && !item; ++slot)
    if (CgSlot(slot).Contains({x, y})) item = slot;
  for (const Button& b : kButtons)
    if (!item && b.hot.Contains({x, y})) item = b.item;
  if (item >= 1 && item <= kAlbumSlotsPerPage) {
    const int32_t picture = CgSlotPicture(s, item);
    if (picture <= 0 || !CgSeenMark(s, picture)) item = 0;
  }
  if (item == kCgAlbumPrevious && s.AlbumPage <= 1) item = 0;
  if (item == kCgAlbumNext && s.AlbumPages.at(GroupIndex(s)) <= s.AlbumPage) item = 0;
  return item;
}

void DispCgAlbum(Game& g) {
  GameState& s = g.st;
  Images& im = g.img;
  ReadGraphic(g, 0, CgPagePicture(s.AlbumGroup, s.AlbumPage), 0, 0);
  ClearImage(g, 1);
  for (int slot = 1; slot <= kAlbumSlotsPerPage; ++slot) {
    const int32_t picture = CgSlotPicture(s, slot);
    if (picture > 0 && CgSeenMark(s, picture)) im.CharAlpha1.Fill(CgSlot(slot), kDimMask);
  }
  DrawMakeImage(g);
  for (int slot = 1; slot <= kAlbumSlotsPerPage; ++slot) {
    const int32_t picture = CgSlotPicture(s, slot);
    if (picture > 0 && !CgSeenMark(s, picture)) {
      const Rect r = CgSlot(slot);
      CopyPiece(im.NextImage, im.PartsImage, {kPlaceholder, r.x, r.y});
      CopyPiece(im.SceneImage, im.PartsImage, {kPlaceholder, r.x, r.y});
    }
  }
  // A click made before the page is up chooses nothing on it.
  s.Clicked = 0;
  StartDissolve(g, 0, kTaskCgAlbumWait);
}

void WaitCgAlbum(Game& g) {
  GameState& s = g.st;
  Images& im = g.img;
  s.SkipMode = 0;
  im.DispImage.CopyFrom(im.SceneImage);
  const int item = CgAlbumItemAt(s, s.MouseX, s.MouseY);
  if (item >= 1 && item <= kAlbumSlotsPerPage) {
    // The undimmed page: the thumbnail under the mouse at full brightness.
    im.DispImage.CopyRect(im.BgImage, CgSlot(item));
  }
  for (const Button& b : kButtons)
    if (b.item == item) CopyPiece(im.DispImage, im.PartsImage, b.lit);
  if (item != 0) ShowSelection(g, item);
  if (ChoiceMade(s)) {
    if (item >= 1 && item <= kAlbumSlotsPerPage) {
      // The picture alone, full screen, until a key or click brings the page back.
      ReadGraphic(g, 0, CgSlotPicture(s, item), 0, 0);
      ClearImage(g, 1);
      ClearImage(g, 2);
      DrawMakeImage(g);
      StartDissolve(g, 0, kTaskFullViewWait);
      s.ResumeTaskNo = kTaskShowCgAlbum;
    } else if (item == kCgAlbumBack) {
      PlayBGM(g, kTitleTrack, 1, 0);
      s.TaskNo = kTaskShowCharMenu;
    } else if (item == kCgAlbumPrevious) {
      --s.AlbumPage;
      s.TaskNo = kTaskShowCgAlbum;
    } else if (item == kCgAlbumNext) {
      ++s.AlbumPage;
      s.TaskNo = kTaskShowCgAlbum;
    }
  }
  ConsumeChoice(s);
}


std::vector<Rect> CgAlbumPointerAreas(const Game& g) {
  return ReactingAreas(CgAlbumHotAreas(), [&](int x, int y) { return CgAlbumItemAt(g.st, x, y) != 0; });
}

}  // namespace polmea
