// SPDX-License-Identifier: GPL-3.0-or-later
// The picture album: pages built from the album table and the seen-marks,
// dimmed thumbnails and placeholders, the items that react, page turns, the
// full view and the way back.
#include "menus/cg_album.h"

#include <gtest/gtest.h>

#include "core/engine_flags.h"
#include "core/tasks.h"
#include "flow/tick.h"
#include "menus/menu_fixture.h"

namespace polmea::test {
namespace {

// The page pictures are one colour: 255, 100, 0.
constexpr Color kPage{255, 100, 0};
// These are the values of v * 127 / 255 rounded down: 100 gives 12700 / 255 = 49, one less than
// plain halving would.
constexpr Color kDimmed{127, 49, 0};
// The piece has the size of a thumbnail slot, 120 by 88, so it covers an unseen picture
// completely.
constexpr Rect kPlaceholder{336, 0, 120, 88};

// Sets up a row and page of the album and reads the result from the screen. Because the page
// pictures have one colour, a slot is recognised as lit or bare (kPage), dimmed (kDimmed) or
// covered by the placeholder.
class CgAlbum : public MenuTest {
 protected:
  // Row and page must be in the state before Enter, since the page is built from them on the way
  // to the wait task.
  void Open(int row, int page) {
    s().AlbumGroup = row;
    s().AlbumPage = page;
    Enter(kTaskShowCgAlbum, kTaskCgAlbumWait);
  }
  // Takes picture numbers, both ends included, and turns them into indices by subtracting
  // kCgFirst. Marks are only added, never cleared.
  void See(int first, int last) {
    for (int n = first; n <= last; ++n) s().System.CgSeen[n - kCgFirst] = 1;
  }
  // One pixel near the middle of the slot stands for the whole thumbnail.
  Color At(const Rect& r) { return img().DispImage.Pixel(r.x + 60, r.y + 40); }
  bool Placeholder(int slot) {
    const Rect r = CgSlot(slot);
    return ShowsPiece(kTagParts, kPlaceholder, r.x, r.y);
  }
};

TEST_F(CgAlbum, SlotsAndButtonsIncludeBothEdges) {
  // With these pictures seen the slots of the page react. The album is not entered, because
  // CgAlbumItemAt works from the game state alone.
  See(910, 953);
  s().AlbumGroup = 2;
  s().AlbumPage = 2;  // of 3: both arrows react
  struct Hit {
    int x, y, item;
  };
  // Slots start at 62,41 and repeat every 132 across and 100 down, four to a line. Slot 16
  // therefore starts at 62 + 3 * 132 = 458 and 41 + 3 * 100 = 341, and its last pixel is 577,428.
  // Item 17 is the back button, 18 and 19 are the arrows.
  const Hit hits[] = {{62, 41, 1},    {181, 128, 1},  {182, 100, 0},  {193, 100, 0},  {194, 41, 2},   {100, 129, 0},
                      {100, 140, 0},  {100, 141, 5},  {577, 428, 16}, {578, 428, 0},  {577, 429, 0},  {61, 41, 0},
                      {286, 435, 17}, {353, 474, 17}, {354, 474, 0},  {286, 475, 0},  {18, 218, 18},  {39, 255, 18},
                      {40, 255, 0},   {17, 230, 0},   {604, 218, 19}, {625, 255, 19}, {626, 230, 0},  {610, 256, 0}};
  for (const Hit& h : hits) EXPECT_EQ(CgAlbumItemAt(s(), h.x, h.y), h.item) << h.x << "," << h.y;
}

TEST_F(CgAlbum, SeenThumbnailsAreDimmedUnseenCoveredEmptySlotsBare) {
  // Row 1, page 2 holds entries 17 to 23 (pictures 901 to 907): slots 1 to 7.
  See(901, 903);
  Open(1, 2);
  for (int slot = 1; slot <= 16; ++slot) {
    const Rect r = CgSlot(slot);
    if (slot <= 3) {
      EXPECT_EQ(At(r), kDimmed) << "255 shows as 127, 100 as 49: slot " << slot;
      // The last pixel of the slot is dimmed too, while the checks at x 61 and 182 below show that
      // the dimming stops exactly at its edges.
      EXPECT_EQ(img().DispImage.Pixel(r.x + r.w - 1, r.y + r.h - 1), kDimmed);
    } else if (slot <= 7) {
      EXPECT_TRUE(Placeholder(slot)) << slot;
    } else {
      EXPECT_EQ(At(r), kPage) << "empty slot " << slot;
    }
  }
  EXPECT_EQ(img().DispImage.Pixel(61, 41), kPage) << "outside the slots the page is undimmed";
  EXPECT_EQ(img().DispImage.Pixel(182, 41), kPage);
  EXPECT_EQ(img().SceneImage, img().DispImage) << "the scene the wait restores from";
  // Slots 4 to 16 never react; seen ones light up to the full bytes.
  for (int slot = 4; slot <= 16; ++slot) EXPECT_EQ(CgAlbumItemAt(s(), CgSlot(slot).x, CgSlot(slot).y), 0) << slot;
  Hover(CgSlot(2).x + 5, CgSlot(2).y + 5);
  // Lit means the undimmed picture, which here has the same colour as the page.
  EXPECT_EQ(At(CgSlot(2)), kPage);
  EXPECT_EQ(At(CgSlot(1)), kDimmed);
  EXPECT_EQ(f.host.debugLabels[9], "SEL:2");
  // Slot 5 is unseen: hovering it must put slot 2 back to dimmed without uncovering anything
  // itself.
  Hover(CgSlot(5).x + 5, CgSlot(5).y + 5);
  EXPECT_EQ(At(CgSlot(2)), kDimmed) << "the light goes with the mouse";
  EXPECT_TRUE(Placeholder(5));
}

TEST_F(CgAlbum, APageWithNothingSeenShowsOnlyPlaceholders) {
  Open(5, 1);  // pictures 1000 to 1015, none seen
  for (int slot = 1; slot <= 16; ++slot) {
    EXPECT_TRUE(Placeholder(slot)) << slot;
    EXPECT_EQ(CgAlbumItemAt(s(), CgSlot(slot).x + 1, CgSlot(slot).y + 1), 0);
  }
  // A click on an unseen picture is ignored, and the album keeps waiting on the same page.
  Click(CgSlot(1).x + 1, CgSlot(1).y + 1);
  EXPECT_EQ(s().TaskNo, kTaskCgAlbumWait);
}

TEST_F(CgAlbum, ArrowsReactOnlyWhereThereIsAPageToTurnTo) {
  struct Case {
    int row, page;
    bool previous, next;
  };
  // Row 5 has one page, row 2 has three and row 1 has two, so the cases cover no arrow, each arrow
  // alone and both together.
  const Case cases[] = {{5, 1, false, false}, {2, 1, false, true}, {2, 2, true, true}, {2, 3, true, false},
                        {1, 2, true, false}};
  for (const Case& c : cases) {
    Open(c.row, c.page);
    Hover(25, 230);
    if (c.previous)
      EXPECT_TRUE(ShowsPiece(kTagParts, {128, 16, 22, 38}, 18, 218)) << c.row << "/" << c.page;
    else
      EXPECT_EQ(img().DispImage.Pixel(25, 230), kPage) << c.row << "/" << c.page;
    Hover(610, 230);
    if (c.next)
      EXPECT_TRUE(ShowsPiece(kTagParts, {160, 16, 22, 38}, 604, 218)) << c.row << "/" << c.page;
    else
      EXPECT_EQ(img().DispImage.Pixel(610, 230), kPage) << c.row << "/" << c.page;

    // Turning a page only changes AlbumPage and goes back to the show task, which builds the new
    // page; without a page to turn to, the wait task simply goes on.
    Click(25, 230);
    EXPECT_EQ(s().AlbumPage, c.previous ? c.page - 1 : c.page) << c.row << "/" << c.page;
    EXPECT_EQ(s().TaskNo, c.previous ? kTaskShowCgAlbum : kTaskCgAlbumWait);
    // The click on the left arrow may have changed the page, so the case is set up again before
    // the right arrow is tried.
    Open(c.row, c.page);
    Click(610, 230);
    EXPECT_EQ(s().AlbumPage, c.next ? c.page + 1 : c.page) << c.row << "/" << c.page;
    EXPECT_EQ(s().TaskNo, c.next ? kTaskShowCgAlbum : kTaskCgAlbumWait);
  }
}

TEST_F(CgAlbum, ASeenPictureOpensFullScreenAndAPressBringsThePageBack) {
  See(885, 886);
  s().Save.CtrlSkipOn = 0;
  Open(1, 1);
  Click(CgSlot(2).x + 10, CgSlot(2).y + 10);  // picture 886
  // The full view is left through this task number, so it must name the album's show task before
  // the dissolve begins.
  EXPECT_EQ(s().ResumeTaskNo, kTaskShowCgAlbum);
  TicksWhile(kTaskDissolve);
  ASSERT_EQ(s().TaskNo, kTaskFullViewWait);
  // Picture 886 is the second picture of the album, hence the first album tag plus 1.
  EXPECT_TRUE(ShowsPiece(kTagAlbum + 1, {0, 0, 640, 480}, 0, 0)) << "the picture alone, without the text window";

  // Ctrl while skipping is not allowed does nothing; Return, Space or a
  // click bring the same page of the same row back.
  f.host.keys[static_cast<int>(Key::Ctrl)] = true;
  // Hover also runs the game, so the key is seen as held during it and is released directly
  // afterwards.
  Hover(0, 0);
  f.host.keys[static_cast<int>(Key::Ctrl)] = false;
  EXPECT_EQ(s().TaskNo, kTaskFullViewWait);
  f.host.keys[static_cast<int>(Key::Space)] = true;
  Hover(0, 0);
  f.host.keys[static_cast<int>(Key::Space)] = false;
  EXPECT_EQ(s().TaskNo, kTaskShowCgAlbum);
  Enter(kTaskShowCgAlbum, kTaskCgAlbumWait);
  EXPECT_EQ(s().AlbumGroup, 1);
  EXPECT_EQ(s().AlbumPage, 1);
  EXPECT_EQ(At(CgSlot(2)), kDimmed);
  EXPECT_TRUE(Placeholder(3));

  Click(CgSlot(1).x + 10, CgSlot(1).y + 10);  // picture 885
  TicksWhile(kTaskDissolve);
  EXPECT_TRUE(ShowsPiece(kTagAlbum, {0, 0, 640, 480}, 0, 0));
  Click(300, 300);
  EXPECT_EQ(s().TaskNo, kTaskShowCgAlbum);
}

TEST_F(CgAlbum, BackGoesToTheCharacterMenuWithTheTitleMusicCarriedOn) {
  Open(3, 1);
  // Any track other than 1 will do: going back has to set the title track again, and the rewind
  // flag of 0 checked below asks for no restart.
  s().Flg(kFlgMusicTrack) = 11;
  Hover(300, 450);
  EXPECT_TRUE(ShowsPiece(kTagParts, {264, 0, 68, 40}, 286, 435));
  // Return with the mouse on the back button acts like a click on it.
  PressReturn(300, 450);
  EXPECT_EQ(s().TaskNo, kTaskShowCharMenu);
  EXPECT_EQ(s().Flg(kFlgMusicTrack), 1);
  EXPECT_EQ(s().Flg(kFlgMusicRewind), 0);
}

TEST_F(CgAlbum, PicturesSeenMeanwhileShowAtOnceAndAClickBeforeThePageIsDropped) {
  Open(4, 1);
  EXPECT_TRUE(Placeholder(1));
  // The mark is set while the old page is still on the screen; the placeholder goes only when the
  // show task builds the page anew.
  See(980, 980);
  s().Clicked = 1;
  s().TaskNo = kTaskShowCgAlbum;
  MainTick(g());
  // The click was made before the new page appeared, so the show task drops it; otherwise the wait
  // task could take it as a choice on the fresh page.
  EXPECT_EQ(s().Clicked, 0);
  TicksWhile(kTaskDissolve);
  EXPECT_EQ(At(CgSlot(1)), kDimmed);
  EXPECT_EQ(s().TaskNo, kTaskCgAlbumWait);
}

}  // namespace
}  // namespace polmea::test
