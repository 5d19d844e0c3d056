// SPDX-License-Identifier: GPL-3.0-or-later
#include "menus/bgm_album.h"

#include "core/engine_flags.h"
#include "core/game.h"
#include "core/tasks.h"
#include "graphics/effects.h"
#include "graphics/graphics.h"
#include "menus/menu_parts.h"
#include "sound/sound.h"

namespace polmea {

namespace {

constexpr int32_t kAlbumPicture = 84;
constexpr int32_t kNormalSheet = 87;  // into CharImage1
constexpr int32_t kLitSheet = 88;     // into CharImage2
constexpr int kPlateWidth = 224;
constexpr int kPlateHeight = 32;
constexpr int kRowPitch = 40;
constexpr int kPlateTop = 84;
constexpr int kTracksPerColumn = 8;
constexpr int kTitlePlateWidth = 252;
constexpr int kTitlePlateHeight = 36;
constexpr int kTitlePlateX = 42;
constexpr int kTitlePlateY = 417;
constexpr int32_t kFirstTrack = 1;
// The blinking marker sits left of a plate: at x 22 and 318.
constexpr int kMarkerGap = 38;

struct Button {
  int item;
  Rect hot;
  Piece lit;  // from the parts sheet, opaque
};
constexpr Button kButtons[] = {
    {kBgmAlbumReplay, {374, 416, 68, 40}, {{464, 0, 68, 40}, 374, 416}},
    {kBgmAlbumStop, {458, 416, 68, 40}, {{464, 48, 68, 40}, 458, 416}},
    {kBgmAlbumBack, {542, 416, 68, 40}, {{192, 48, 68, 40}, 542, 416}},
};

int Row(int track) { return (track - 1) % kTracksPerColumn; }

// Track k's plate in either sheet: the same place in both.
Rect SheetPlate(int track) {
  return {track <= kTracksPerColumn ? 0 : kPlateWidth, kRowPitch * Row(track), kPlateWidth, kPlateHeight};
}

// The title plate of a track: four on each sheet and column in turn.
Piece TitlePlate(int track, bool& onLitSheet) {
  const int k = track - 1;
  onLitSheet = (k / 4) % 2 == 1;
  return {{k >= kTracksPerColumn ? 256 : 0, 320 + kRowPitch * (k % 4), kTitlePlateWidth, kTitlePlateHeight},
          kTitlePlateX, kTitlePlateY};
}

bool Heard(const GameState& s, int track) { return s.System.BgmHeard[track - 1] != 0; }

}  // namespace

Rect BgmPlate(int track) {
  return {track <= kTracksPerColumn ? 60 : 356, kPlateTop + kRowPitch * Row(track), kPlateWidth, kPlateHeight};
}

std::vector<Rect> BgmAlbumHotAreas() {
  std::vector<Rect> areas;
  for (int track = 1; track <= kTrackCount; ++track) areas.push_back(BgmPlate(track));
  for (const Button& b : kButtons) areas.push_back(b.hot);
  return areas;
}

int BgmAlbumItemAt(const GameState& s, int x, int y) {
  for (int track = 1; track <= kTrackCount; ++track)
    if (BgmPlate(track).Contains({x, y})) return Heard(s, track) ? track : 0;
  for (const Button& b : kButtons)
    if (b.hot.Contains({x, y})) return b.item;
  return 0;
}

void DispBgmAlbum(Game& g) {
  Images& im = g.img;
  PlayBGM(g, 0, 0, 0);
  ReadGraphic(g, 0, kAlbumPicture, 0, 0);
  ClearImage(g, 1);
  ClearImage(g, 2);
  // Both sheets sit behind black masks: they are only copied from.
  ReadGraphic(g, 1, kNormalSheet, 0, 0);
  ReadGraphic(g, 3, kLitSheet, 0, 0);
  for (int track = 1; track <= kTrackCount; ++track) {
    if (!Heard(g.st, track)) continue;
    const Rect at = BgmPlate(track);
    CopyPiece(im.BgImage, im.CharImage1, {SheetPlate(track), at.x, at.y});
  }
  DrawMakeImage(g);
  StartDissolve(g, 0, kTaskBgmAlbumWait);
}

void WaitBgmAlbum(Game& g) {
  GameState& s = g.st;
  Images& im = g.img;
  s.SkipMode = 0;
  im.DispImage.CopyFrom(im.SceneImage);
  const int item = BgmAlbumItemAt(s, s.MouseX, s.MouseY);
  if (item >= 1 && item <= kTrackCount) {
    const Rect at = BgmPlate(item);
    CopyPiece(im.DispImage, im.CharImage2, {SheetPlate(item), at.x, at.y});
    DrawCursorMark(g, at.x - kMarkerGap, at.y);
  }
  for (const Button& b : kButtons)
    if (b.item == item) CopyPiece(im.DispImage, im.PartsImage, b.lit);
  if (item != 0) ShowSelection(g, item);
  if (ChoiceMade(s)) {
    if (item >= 1 && item <= kTrackCount) {
      // The title plate stays in the composed scene until another track is chosen.
      bool lit = false;
      const Piece title = TitlePlate(item, lit);
      const Image& sheet = lit ? im.CharImage2 : im.CharImage1;
      CopyPiece(im.DispImage, sheet, title);
      CopyPiece(im.SceneImage, sheet, title);
      PlayBGM(g, item, 1, 1);
      s.LastTrack = item;
    } else if (item == kBgmAlbumReplay) {
      PlayBGM(g, s.LastTrack, 1, 1);
    } else if (item == kBgmAlbumStop) {
      // The sound timer finds the stream stopped and records no music.
      g.mixer.StopMusic();
    } else if (item == kBgmAlbumBack) {
      if (s.Flg(kFlgMusicTrack) != kFirstTrack) PlayBGM(g, kFirstTrack, 1, 1);
      s.TaskNo = kTaskShowExtras;
    }
  }
  ConsumeChoice(s);
}


std::vector<Rect> BgmAlbumPointerAreas(const Game& g) {
  return ReactingAreas(BgmAlbumHotAreas(), [&](int x, int y) { return BgmAlbumItemAt(g.st, x, y) != 0; });
}

}  // namespace polmea
