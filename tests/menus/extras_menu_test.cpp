// SPDX-License-Identifier: GPL-3.0-or-later
// The extras menu and the character menu: their screens, the items under the
// mouse with the edges of their hot areas, locked and unlocked characters,
// and where each choice leads.
#include "menus/extras_menu.h"

#include <gtest/gtest.h>

#include "core/engine_flags.h"
#include "core/tasks.h"
#include "menus/menu_fixture.h"

namespace polmea::test {
namespace {

// Drives a whole game through its main ticks and reads the outcome off the screen and the game
// state. A fixture first brings the game to a menu's waiting task. A test then hovers, clicks or
// presses Return at a point, and compares screen pieces with the coded sheets or looks at the task
// reached. The tables pair a point with an expected number: an item, 0 for none, or a task number.
struct Hit {
  int x, y, item;
};

class ExtrasMenu : public MenuTest {
 protected:
  void SetUp() override { Enter(kTaskShowExtras, kTaskExtrasWait); }
};

TEST_F(ExtrasMenu, ShowsItsPictureWithBothCharacterLayersEmptied) {
  EXPECT_TRUE(ShowsPiece(kTagExtras, {0, 0, 640, 480}, 0, 0));
  EXPECT_EQ(img().CharImage1.Pixel(50, 300), CodedPixel(kTagMenuSheet, 50, 300)) << "the sheet is parked";
  EXPECT_EQ(img().CharAlpha1.Pixel(50, 300), kBlack);
  EXPECT_EQ(img().CharImage2.Pixel(50, 300), kBlack);
}

TEST_F(ExtrasMenu, ItemsUnderTheMouseIncludeBothEdges) {
  // Item 1 covers x 428 to 592 and y 169 to 216; item 2 follows without a gap from y 217 to 262.
  // The back button, item 4, covers x 461 to 528 and y 404 to 443.
  const Hit hits[] = {{428, 169, 1}, {592, 216, 1}, {593, 200, 0}, {427, 200, 0}, {500, 168, 0},
                      {500, 217, 2}, {500, 262, 2}, {500, 263, 0}, {500, 266, 0}, {500, 403, 0},
                      {461, 404, 4}, {528, 443, 4}, {529, 443, 0}, {460, 420, 0}, {500, 444, 0}};
  for (const Hit& h : hits) EXPECT_EQ(ExtrasItemAt(h.x, h.y), h.item) << h.x << "," << h.y;
}

TEST_F(ExtrasMenu, LightsItemsTransparentlyWithTheMarkBesideTheFirstTwo) {
  // 3 / 3 = 1 is odd, which selects the mark's frame at x 32 of the parts sheet. Its coded centre
  // starts 8 pixels in, at (40, 8), so a mark placed at (393, 173) shows it at (401, 181).
  s().Tick100 = 3;  // the odd frame
  Hover(500, 200);
  EXPECT_TRUE(ShowsPiece(kTagMenuSheet, {0, 272, 168, 40}, 428, 173, true));
  EXPECT_TRUE(ShowsPiece(kTagParts, {40, 8, 16, 16}, 401, 181));
  EXPECT_TRUE(ShowsPiece(kTagExtras, {428, 221, 168, 40}, 428, 221)) << "item 2 at rest";
  EXPECT_EQ(f.host.debugLabels[9], "SEL:1");
  Hover(500, 240);
  EXPECT_TRUE(ShowsPiece(kTagMenuSheet, {0, 320, 168, 40}, 428, 221, true));
  // The rectangle begins at the mark's left edge, 393, and ends where the light does, 393 + 203 =
  // 428 + 168, so one comparison covers both.
  EXPECT_TRUE(ShowsPiece(kTagExtras, {393, 173, 203, 40}, 393, 173)) << "item 1's light and mark are wiped";
  Hover(470, 420);
  EXPECT_TRUE(ShowsPiece(kTagParts, {192, 0, 68, 40}, 461, 404, true));
  EXPECT_TRUE(ShowsPiece(kTagExtras, {393, 173, 203, 136}, 393, 173)) << "no mark beside the back button";
  EXPECT_EQ(f.host.debugLabels[9], "SEL:4");
}

TEST_F(ExtrasMenu, ChoicesLeadToTheCharacterMenuTheMusicAlbumAndTheTitle) {
  const Hit choices[] = {{500, 200, kTaskShowCharMenu}, {500, 240, kTaskShowBgmAlbum}, {470, 420, kTaskShowTitle},
                         {500, 300, kTaskExtrasWait}};
  for (const Hit& c : choices) {
    Enter(kTaskShowExtras, kTaskExtrasWait);
    Click(c.x, c.y);
    EXPECT_EQ(s().TaskNo, c.item) << c.x << "," << c.y;
    EXPECT_EQ(s().Clicked, 0);
  }
  Enter(kTaskShowExtras, kTaskExtrasWait);
  PressReturn(0, 0);
  EXPECT_EQ(s().TaskNo, kTaskExtrasWait) << "Return over nothing";
  EXPECT_EQ(s().KeyReturn, 0);
}

class CharMenu : public MenuTest {
 protected:
  void Open(std::initializer_list<int> unlocked) {
    // Rows 1 to 8 keep their unlocked flags in SystemFlg(11) to SystemFlg(18). They are set before
    // Enter because the menu is already drawn when Enter returns.
    for (int k = 1; k <= 8; ++k) s().SystemFlg(10 + k) = 0;
    for (int k : unlocked) s().SystemFlg(10 + k) = static_cast<int16_t>(k == 8 ? -1 : 1);  // any non-zero value
    Enter(kTaskShowCharMenu, kTaskCharMenuWait);
  }
  // Rows are 40 apart but plates 32 high: row 2 starts at y 107, leaving y 99 to 106 as a gap.
  static Rect PlateAt(int row) { return {422, 67 + 40 * (row - 1), 168, 32}; }
};

TEST_F(CharMenu, UnlockedCharactersShowTheirPlateLockedRowsTheMenuPicture) {
  Open({2, 8});
  for (int row = 1; row <= 8; ++row) {
    const Rect at = PlateAt(row);
    if (row == 2 || row == 8)
      EXPECT_TRUE(ShowsPiece(kTagMenuSheet, {352, 96 + 40 * (row - 1), 168, 32}, at.x, at.y)) << row;
    else
      EXPECT_TRUE(ShowsPiece(kTagChars, at, at.x, at.y)) << row;
  }
  EXPECT_EQ(img().CharAlpha1.Pixel(430, 100), kBlack);
  EXPECT_EQ(img().CharImage2.Pixel(430, 100), kBlack);
}

TEST_F(CharMenu, RowsReactOnlyWhenUnlockedAndTheGapsBelongToNoRow) {
  Open({1, 2, 8});
  // Row 1 reacts from y 67 to 98 and row 8 from y 347 to 378, both inclusive. Item 9 is the back
  // button.
  const Hit hits[] = {{422, 67, 1},  {589, 98, 1},  {500, 99, 0},  {500, 100, 0}, {500, 106, 0}, {422, 107, 2},
                      {589, 138, 2}, {421, 120, 0}, {590, 120, 0}, {500, 150, 0}, {500, 347, 8}, {500, 378, 8},
                      {500, 379, 0}, {500, 66, 0},  {469, 404, 9}, {536, 443, 9}, {537, 443, 0}, {468, 404, 0},
                      {500, 403, 0}, {500, 444, 0}};
  for (const Hit& h : hits) EXPECT_EQ(CharMenuItemAt(s(), h.x, h.y), h.item) << h.x << "," << h.y;
  // The lookup reads the flag at each call, so locking row 1 takes effect without entering the
  // menu again.
  s().SystemFlg(11) = 0;
  EXPECT_EQ(CharMenuItemAt(s(), 500, 80), 0) << "a locked row is no item";
}

TEST_F(CharMenu, HoverLightsThePlateAndTellsTheAlbumTheRow) {
  Open({2, 3});
  s().Tick100 = 0;  // the even frame
  Hover(500, 120);
  EXPECT_TRUE(ShowsPiece(kTagMenuSheet, {176, 136, 168, 32}, 422, 107)) << "the lit plate, opaque";
  EXPECT_TRUE(ShowsPiece(kTagParts, {72, 8, 16, 16}, 393, 115)) << "the mark at (385, 107)";
  EXPECT_EQ(s().AlbumGroup, 2);
  EXPECT_EQ(s().AlbumPage, 1);
  EXPECT_EQ(f.host.debugLabels[9], "SEL:2");

  // Page 3 is planted so that the reset to page 1 shows, even over a locked row.
  s().AlbumPage = 3;
  Hover(500, 80);  // row 1, locked
  EXPECT_TRUE(ShowsPiece(kTagChars, {385, 67, 205, 32}, 385, 67)) << "nothing lit, no mark";
  EXPECT_TRUE(ShowsPiece(kTagMenuSheet, {352, 136, 168, 32}, 422, 107)) << "row 2 back at rest";
  EXPECT_EQ(s().AlbumGroup, 0);
  EXPECT_EQ(s().AlbumPage, 1);

  Hover(500, 420);
  EXPECT_TRUE(ShowsPiece(kTagParts, {192, 48, 68, 40}, 469, 404));
  EXPECT_EQ(s().AlbumGroup, 9);
}

TEST_F(CharMenu, ChoosingARowOpensItsAlbumWithItsThemeWithoutRewind) {
  // Indexed by row, so entry 0 is unused; rows 4, 5 and 6 share track 9.
  const int themes[9] = {0, 8, 10, 11, 9, 9, 9, 13, 7};
  for (int row = 1; row <= 8; ++row) {
    Open({1, 2, 3, 4, 5, 6, 7, 8});
    Click(500, 67 + 40 * (row - 1) + 10);
    EXPECT_EQ(s().TaskNo, kTaskShowCgAlbum) << row;
    EXPECT_EQ(s().AlbumGroup, row);
    EXPECT_EQ(s().AlbumPage, 1);
    EXPECT_EQ(s().Flg(kFlgMusicTrack), themes[row]) << row;
    EXPECT_EQ(s().Flg(kFlgMusicLoop), 1);
    EXPECT_EQ(s().Flg(kFlgMusicRewind), 0);
  }
}

TEST_F(CharMenu, LockedRowsIgnoreClicksAndBackReturnsToTheExtras) {
  Open({2});
  // A known track is set first, so that a change made by the ignored click would show.
  s().Flg(kFlgMusicTrack) = 1;
  Click(500, 80);
  EXPECT_EQ(s().TaskNo, kTaskCharMenuWait);
  EXPECT_EQ(s().Flg(kFlgMusicTrack), 1) << "the music goes on";
  PressReturn(500, 100);  // the gap
  EXPECT_EQ(s().TaskNo, kTaskCharMenuWait);
  EXPECT_EQ(s().KeyReturn, 0);
  Click(500, 420);
  EXPECT_EQ(s().TaskNo, kTaskShowExtras);
}

}  // namespace
}  // namespace polmea::test
