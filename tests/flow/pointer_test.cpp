// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/engine_flags.h"
#include "core/tasks.h"
#include "flow/pointer.h"
#include "map/town_map.h"
#include "menus/bgm_album.h"
#include "menus/cg_album.h"
#include "menus/extras_menu.h"
#include "menus/title_menu.h"
#include "support/fixture.h"
#include "text/choice.h"
#include "text/message_window.h"

namespace polmea {
namespace {

using test::GameFixture;

// One screen: how to set the game up on it, and what its mouse test says
// at a point (0: nothing reacts there).
struct Screen {
  // Goes into SCOPED_TRACE, so a failure in the shared loop tells which screen it belongs to.
  const char* name;
  std::function<void(GameState&)> setUp;
  std::function<int(const GameState&, int, int)> itemAt;
  // Counts the reacting things in the set-up, buttons included: three choices and two buttons give
  // 5.
  size_t areas;  // how many areas react in this set-up
};

// Buttons are numbered from 100, so the first gives 100 and the third 102. That keeps them apart
// from the choice rows, which start at 1, when both are on one screen.
int WindowButtonAt(int x, int y, int count) {
  for (int i = 0; i < count; ++i) {
    const WindowButton& b = kWindowButtons[i];
    // All four limits belong to the button, unlike the right and bottom edges in InArea.
    if (x >= kButtonHitLeft && x <= kButtonHitRight && y >= b.hitTop && y <= b.hitBottom) return 100 + i;
  }
  return 0;
}

std::vector<Screen> Screens() {
  return {
      {"message buttons",
       [](GameState& s) {
         s.TaskNo = kTaskMessageWait;
         s.TextWindowVisible = 1;
       },
       [](const GameState&, int x, int y) { return WindowButtonAt(x, y, 3); }, 3},
      {"three choices and two buttons",
       [](GameState& s) {
         s.TaskNo = kTaskChoiceWait;
         s.SelectWindowVisible = 1;
         s.SelectCount = 3;
       },
       [](const GameState& s, int x, int y) {
         // The buttons come first because ChoiceRowAt looks at y alone: a point on a button would
         // otherwise be taken for the row at the same height.
         if (int b = WindowButtonAt(x, y, 2)) return b;
         const int row = ChoiceRowAt(y);
         // A row beyond SelectCount holds no choice here, so with three choices a row 4 counts as
         // nothing.
         return row <= s.SelectCount ? row : 0;
       },
       5},
      {"map with four open places",
       [](GameState& s) {
         s.TaskNo = kTaskMapWait;
         // These four and place 7 below make the five areas expected.
         for (int n : {1, 3, 5, 9}) s.Flg(kFlgPlaceOpenBase + n) = 1;
         s.Flg(kFlgPlaceOpenBase + 7) = 2;  // a marker-less place still reacts
       },
       [](const GameState& s, int x, int y) {
         const int32_t p = PlaceAt(s, x, y);
         // kNoPlace is turned into 0, the value the tests read as nothing reacting.
         return p == kNoPlace ? 0 : p;
       },
       5},
      {"title", [](GameState& s) { s.TaskNo = kTaskTitleWait; },
       [](const GameState&, int x, int y) { return TitleItemAt(x, y); }, 4},
      {"extras", [](GameState& s) { s.TaskNo = kTaskExtrasWait; },
       [](const GameState&, int x, int y) { return ExtrasItemAt(x, y); }, 3},
      {"character menu with rows 1, 4 and 8 unlocked",
       [](GameState& s) {
         s.TaskNo = kTaskCharMenuWait;
         // Rows 1, 4 and 8 are unlocked by system flags 11, 14 and 18.
         for (int row : {1, 4, 8}) s.SystemFlg(10 + row) = 1;
       },
       [](const GameState& s, int x, int y) { return CharMenuItemAt(s, x, y); }, 4},
      {"picture album, a middle page with three seen pictures",
       [](GameState& s) {
         s.TaskNo = kTaskCgAlbumWait;
         s.AlbumGroup = 2;
         s.AlbumPage = 2;
         s.AlbumPages[1] = 3;
         // Group 2 has index 1, and page 2 starts after the 16 pictures of page 1. Slot 6 is
         // therefore index 21 and holds picture 906.
         for (int slot = 1; slot <= 16; ++slot) s.AlbumPictures[1][static_cast<size_t>(16 + slot - 1)] = 900 + slot;
         // CgSeen is indexed from kCgFirst, so the picture number has to be shifted before it is
         // used.
         for (int slot : {1, 6, 16}) s.System.CgSeen[900 + slot - kCgFirst] = 1;
       },
       [](const GameState& s, int x, int y) { return CgAlbumItemAt(s, x, y); }, 6},
      {"music album with tracks 2, 9 and 16 heard",
       [](GameState& s) {
         s.TaskNo = kTaskBgmAlbumWait;
         // Tracks count from 1 and the array from 0: tracks 2, 9 and 16 are entries 1, 8 and 15.
         for (int t : {2, 9, 16}) s.System.BgmHeard[t - 1] = 1;
       },
       [](const GameState& s, int x, int y) { return BgmAlbumItemAt(s, x, y); }, 6},
  };
}

// The right and bottom edges lie outside: x 10 with width 5 covers 10 to 14.
bool InArea(const std::vector<Rect>& areas, int x, int y) {
  for (const Rect& r : areas)
    if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h) return true;
  return false;
}

// Walks each screen as a graph, with pointer positions as nodes and the four directions as edges.
// The mouse test is the independent judge of whether a position hits something.
TEST(PointerSteps, ReachEveryAreaOfEveryScreenAndNeverLandOnNothing) {
  const Direction all[] = {Direction::Left, Direction::Right, Direction::Up, Direction::Down};
  for (const Screen& screen : Screens()) {
    SCOPED_TRACE(screen.name);
    // A new game for each screen keeps flags set for one from opening areas on the next.
    GameFixture f;
    GameState& s = f.st();
    screen.setUp(s);
    const std::vector<Rect> areas = PointerAreas(*f.game);
    ASSERT_EQ(areas.size(), screen.areas);
    // Every area is one thing the mouse test names, each a different one.
    std::set<int> items;
    for (const Rect& r : areas) {
      int x = 0, y = 0;
      AreaPoint(r, x, y);
      const int item = screen.itemAt(s, x, y);
      EXPECT_NE(item, 0) << "area at " << r.x << "," << r.y;
      items.insert(item);
    }
    // The set drops duplicates, so two areas that name the same item make it smaller than the
    // list.
    EXPECT_EQ(items.size(), areas.size());
    // From off every area any first step lands on one; from there, steps in
    // all four directions reach every area and never leave them.
    int x = 2, y = 2;
    // The walk below needs a start on an area, hence the asserts on this step and its landing
    // point.
    ASSERT_TRUE(StepPointer(areas, x, y, Direction::Up));
    ASSERT_NE(screen.itemAt(s, x, y), 0);
    std::set<std::pair<int, int>> seen{{x, y}};
    std::vector<std::pair<int, int>> todo{{x, y}};
    while (!todo.empty()) {
      auto [px, py] = todo.back();
      todo.pop_back();
      for (Direction d : all) {
        int nx = px, ny = py;
        if (!StepPointer(areas, nx, ny, d)) {
          // A refused step must leave both coordinates as they were.
          EXPECT_EQ(nx, px);
          EXPECT_EQ(ny, py);
          continue;
        }
        EXPECT_NE(screen.itemAt(s, nx, ny), 0) << "stepped from " << px << "," << py << " to " << nx << "," << ny;
        EXPECT_TRUE(InArea(areas, nx, ny));
        // Only a position not met before is queued, which ends the walk even though steps lead
        // back and forth.
        if (seen.insert({nx, ny}).second) todo.push_back({nx, ny});
      }
    }
    // Positions are counted, not areas, so this also requires that a step into an area lands on
    // the same point from wherever it came.
    EXPECT_EQ(seen.size(), areas.size());
  }
}

TEST(PointerSteps, GoTheWayOfTheKey) {
  GameFixture f;
  GameState& s = f.st();
  s.TaskNo = kTaskTitleWait;
  const std::vector<Rect> areas = PointerAreas(*f.game);
  int x = 510, y = 176;  // はじめから
  ASSERT_EQ(TitleItemAt(x, y), 1);
  EXPECT_FALSE(StepPointer(areas, x, y, Direction::Up));
  EXPECT_FALSE(StepPointer(areas, x, y, Direction::Left));
  // Three steps lead from item 1 to item 4, the last, so one more Down fails and one Up gives item
  // 3.
  for (int want = 2; want <= 4; ++want) {
    ASSERT_TRUE(StepPointer(areas, x, y, Direction::Down));
    EXPECT_EQ(TitleItemAt(x, y), want);
  }
  EXPECT_FALSE(StepPointer(areas, x, y, Direction::Down));
  ASSERT_TRUE(StepPointer(areas, x, y, Direction::Up));
  EXPECT_EQ(TitleItemAt(x, y), 3);

  // The choices: down the rows, then right onto the window's buttons.
  s.TaskNo = kTaskChoiceWait;
  s.SelectWindowVisible = 1;
  s.SelectCount = 2;
  const std::vector<Rect> choice = PointerAreas(*f.game);
  x = 100, y = 200;
  ASSERT_TRUE(StepPointer(choice, x, y, Direction::Down));
  EXPECT_EQ(ChoiceRowAt(y), 2);
  ASSERT_TRUE(StepPointer(choice, x, y, Direction::Right));
  // Only x is checked, so it does not matter which of the buttons the step picks.
  EXPECT_GE(x, kButtonHitLeft);
}

TEST(PointerSteps, ScreensWithoutPointingOfferNothing) {
  GameFixture f;
  GameState& s = f.st();
  for (int32_t task : {kTaskScript, kTaskDissolve, kTaskTypeMessage, kTaskPressWait, kTaskShowTitle}) {
    s.TaskNo = task;
    EXPECT_TRUE(PointerAreas(*f.game).empty()) << task;
  }
  // A hidden message window, hidden choices, a map with nothing open.
  s.TaskNo = kTaskMessageWait;
  s.TextWindowVisible = 0;
  EXPECT_TRUE(PointerAreas(*f.game).empty());
  s.TaskNo = kTaskChoiceWait;
  s.SelectWindowVisible = 0;
  EXPECT_TRUE(PointerAreas(*f.game).empty());
  // No place flag was set in this fixture, so the map has no area to offer.
  s.TaskNo = kTaskMapWait;
  EXPECT_TRUE(PointerAreas(*f.game).empty());
  int x = 5, y = 5;
  // With no areas there is nowhere to go: the step fails and x stays 5.
  EXPECT_FALSE(StepPointer({}, x, y, Direction::Down));
  EXPECT_EQ(x, 5);
}

}  // namespace
}  // namespace polmea
