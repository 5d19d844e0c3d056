// SPDX-License-Identifier: GPL-3.0-or-later
// The music album: plates of the tracks heard, hit areas with their upper
// edges outside, the highlight and marker, and what choosing a track,
// replay, stop and back do to the music.
#include "menus/bgm_album.h"

#include <gtest/gtest.h>

#include "core/engine_flags.h"
#include "core/tasks.h"
#include "flow/tick.h"
#include "menus/menu_fixture.h"
#include "sound/sound.h"

namespace polmea::test {
namespace {

// These tests open the music album with a chosen set of heard tracks, then hover and click on it
// and check three things: the pieces on the screen, the music flags and the file the mixer plays.
// Open sets the heard marks before it enters the album, because the plates shown depend on them.
// The last chosen track and the music flags live in the game state and carry over from one visit
// to the next within a test, so the order of clicks matters.
class BgmAlbum : public MenuTest {
 protected:
  // Old marks are cleared first, so a second call does not add to the first. Track k is stored at
  // index k - 1.
  void Open(std::initializer_list<int> heard) {
    for (uint8_t& h : s().System.BgmHeard) h = 0;
    for (int k : heard) s().System.BgmHeard[k - 1] = 1;
    Enter(kTaskShowBgmAlbum, kTaskBgmAlbumWait);
  }
  void Choose(int x, int y) { Click(x, y); }
  // The track of the open music file, 0 for none playing.
  int Playing() {
    SoundReport r = ReportSound(g());
    if (!r.music_playing) return 0;
    // Reads the digits after the first capital M of the file name; atoi stops at the first
    // character that is no digit.
    return std::atoi(r.music_file.c_str() + r.music_file.find('M') + 1);
  }
  // The sheet holds two columns of eight plates, 40 rows apart: track 11 is at x 224 and y 40 *
  // (10 % 8) = 80.
  static Rect SheetPlate(int k) { return {k <= 8 ? 0 : 224, 40 * ((k - 1) % 8), 224, 32}; }
};

TEST_F(BgmAlbum, TracksFirstThenButtonsWithUpperEdgesOutside) {
  Open({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
  struct Hit {
    int x, y, item;
  };
  // A plate is 224 by 32, so track 1 at 60,84 ends with x 283 and y 115, and 284 or 116 is already
  // outside. The second column starts at x 356. Items 17 to 19 are the buttons, 68 by 40, at x
  // 374, 458 and 542.
  const Hit hits[] = {{60, 84, 1},    {283, 115, 1},  {284, 100, 0},  {100, 116, 0},  {59, 100, 0},   {100, 83, 0},
                      {100, 124, 2},  {60, 364, 8},   {60, 395, 8},   {60, 396, 0},   {356, 84, 9},   {579, 115, 9},
                      {580, 90, 0},   {355, 90, 0},   {579, 395, 16}, {374, 416, 17}, {441, 455, 17}, {442, 430, 0},
                      {458, 416, 18}, {525, 455, 18}, {526, 430, 0},  {542, 416, 19}, {609, 455, 19}, {610, 430, 0},
                      {500, 456, 0},  {500, 415, 0}};
  for (const Hit& h : hits) EXPECT_EQ(BgmAlbumItemAt(s(), h.x, h.y), h.item) << h.x << "," << h.y;
}

TEST_F(BgmAlbum, OnlyHeardTracksHavePlatesAndReact) {
  // A track number left from before, so that the 0 expected below can only come from opening the
  // album.
  s().Flg(kFlgMusicTrack) = 4;
  Open({1, 12});
  EXPECT_EQ(s().Flg(kFlgMusicTrack), 0) << "the album opens in silence";
  for (int k = 1; k <= 16; ++k) {
    const Rect at = BgmPlate(k);
    const bool heard = k == 1 || k == 12;
    // A heard track shows its plate from the sheet; an unheard one shows the page picture itself
    // at that spot, so nothing was drawn there.
    if (heard)
      EXPECT_TRUE(ShowsPiece(kTagNormal, SheetPlate(k), at.x, at.y)) << k;
    else
      EXPECT_TRUE(ShowsPiece(kTagMusic, at, at.x, at.y)) << k;
    EXPECT_EQ(BgmAlbumItemAt(s(), at.x + 5, at.y + 5), heard ? k : 0) << k;
  }
  // Black masks mean zero opacity, so no character from an earlier scene can cover the page.
  EXPECT_EQ(img().CharAlpha1.Pixel(100, 100), kBlack);
  EXPECT_EQ(img().CharAlpha2.Pixel(100, 100), kBlack);
}

TEST_F(BgmAlbum, NothingHeardLeavesOnlyTheButtons) {
  Open({});
  for (int k = 1; k <= 16; ++k) EXPECT_EQ(BgmAlbumItemAt(s(), BgmPlate(k).x, BgmPlate(k).y), 0) << k;
  // This point lies on the spot of track 1, but an unheard track must not become the last track.
  Click(70, 90);
  EXPECT_EQ(s().LastTrack, 0);
  Click(550, 430);
  EXPECT_EQ(s().TaskNo, kTaskShowExtras);
}

TEST_F(BgmAlbum, HoverLightsThePlateWithABlinkingMarker) {
  Open({3, 11});
  s().Tick100 = 4;  // odd frame
  Hover(100, 170);  // track 3
  EXPECT_TRUE(ShowsPiece(kTagLit, SheetPlate(3), 60, 164));
  // Only the middle 16 by 16 of the 32 by 32 marker is compared, 8 pixels in from its corner: 22 +
  // 8 = 30 and 164 + 8 = 172.
  EXPECT_TRUE(ShowsPiece(kTagParts, {40, 8, 16, 16}, 30, 172)) << "the marker at (22, 164)";
  EXPECT_EQ(f.host.debugLabels[9], "SEL:3");
  s().Tick100 = 6;  // even frame
  Hover(400, 170);  // track 11
  EXPECT_TRUE(ShowsPiece(kTagLit, SheetPlate(11), 356, 164));
  EXPECT_TRUE(ShowsPiece(kTagParts, {72, 8, 16, 16}, 326, 172)) << "the marker at (318, 164)";
  EXPECT_TRUE(ShowsPiece(kTagNormal, SheetPlate(3), 60, 164)) << "track 3 back at rest";
  // Moving to the other column must also remove the first marker and bring the page back beneath
  // it.
  EXPECT_TRUE(ShowsPiece(kTagMusic, {22, 164, 32, 32}, 22, 164));
  for (int item : {17, 18, 19}) {
    const int x = 374 + 84 * (item - 17);
    Hover(x + 3, 420);
    const Rect lit[] = {{464, 0, 68, 40}, {464, 48, 68, 40}, {192, 48, 68, 40}};
    EXPECT_TRUE(ShowsPiece(kTagParts, lit[item - 17], x, 416)) << item;
  }
}

TEST_F(BgmAlbum, ChoosingATrackShowsItsTitlePlateAndPlaysItFromTheStart) {
  struct Case {
    int track, tag, sx, sy;
  };
  // Title plates lie 40 rows apart from y 320, four to a block. Tracks 1 to 4 and 9 to 12 use the
  // normal sheet, the others the lit one, and tracks from 9 on start at x 256. Track 12 is the
  // fourth of its block: 320 + 3 * 40 = 440.
  const Case cases[] = {{1, kTagNormal, 0, 320},  {4, kTagNormal, 0, 440}, {5, kTagLit, 0, 320},
                        {9, kTagNormal, 256, 320}, {12, kTagNormal, 256, 440}, {16, kTagLit, 256, 440}};
  Open({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
  for (const Case& c : cases) {
    const Rect at = BgmPlate(c.track);
    Choose(at.x + 10, at.y + 10);
    EXPECT_TRUE(ShowsPiece(c.tag, {c.sx, c.sy, 252, 36}, 42, 417)) << c.track;
    EXPECT_EQ(s().LastTrack, c.track);
    EXPECT_EQ(s().Flg(kFlgMusicTrack), c.track);
    EXPECT_EQ(s().Flg(kFlgMusicRewind), 1);
    Hover(0, 0);
    EXPECT_TRUE(ShowsPiece(c.tag, {c.sx, c.sy, 252, 36}, 42, 417)) << "the plate stays: " << c.track;
  }
}

TEST_F(BgmAlbum, ReplayStopAndBack) {
  WriteMusic();
  Open({1, 2, 7});
  Click(380, 420);  // replay, nothing chosen yet in this run
  EXPECT_EQ(Playing(), 0) << "replay with no track chosen stays silent";

  Click(70, 130);  // track 2
  EXPECT_EQ(Playing(), 2);
  Click(70, 90);  // track 1
  // A position away from the start makes a restart visible: had going back started track 1 anew,
  // 4000 would be lost.
  g().mixer.SetMusicPosition(4000);
  Click(550, 430);  // back: track 1 is playing, so it carries on
  EXPECT_EQ(s().TaskNo, kTaskShowExtras);
  EXPECT_EQ(Playing(), 1);
  EXPECT_EQ(g().mixer.MusicPosition(), 4000u);

  Enter(kTaskShowBgmAlbum, kTaskBgmAlbumWait);
  EXPECT_EQ(Playing(), 0);
  EXPECT_EQ(s().LastTrack, 1) << "kept between visits";
  Click(380, 420);  // replay: the last track again
  EXPECT_EQ(Playing(), 1);
  Click(470, 420);  // stop
  EXPECT_EQ(Playing(), 0);
  // The stop silences the music, and after this tick the track flag reads 0 as well.
  SoundTick(g());  // the sound timer finds no music
  EXPECT_EQ(s().Flg(kFlgMusicTrack), 0);
  // Unlike the first way back, nothing is playing now, so track 1 has to be started and not merely
  // kept.
  Click(550, 430);  // back: the title music starts again
  EXPECT_EQ(Playing(), 1);
  EXPECT_EQ(s().Flg(kFlgMusicTrack), 1);
  EXPECT_EQ(s().TaskNo, kTaskShowExtras);
}

TEST_F(BgmAlbum, WithTheMusicOffATrackPlaysNothingButShowsItsTitle) {
  WriteMusic();
  // Switched off before the album opens; choosing must still record the track and show its title,
  // only without sound.
  s().System.BgmOn = 0;
  Open({6});
  Click(100, 290);  // track 6
  EXPECT_EQ(Playing(), 0);
  EXPECT_TRUE(ShowsPiece(kTagLit, {0, 360, 252, 36}, 42, 417));
  EXPECT_EQ(s().LastTrack, 6);
}

}  // namespace
}  // namespace polmea::test
