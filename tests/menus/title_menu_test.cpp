// SPDX-License-Identifier: GPL-3.0-or-later
// The title command and the title menu: the screens they build, the buttons
// under the mouse, the blinking mark and what each choice does.
#include "menus/title_menu.h"

#include <gtest/gtest.h>

#include "core/engine_flags.h"
#include "core/tasks.h"
#include "flow/input.h"
#include "flow/tick.h"
#include "menus/menu_fixture.h"

namespace polmea::test {
namespace {

// Runs the title command and the title menu in a live game and checks what they draw, which button
// a point belongs to and what a choice sets off. Set-up goes through the story's script, because
// the command there parks the sheet from which lit buttons are later copied. Tests then hover or
// choose at a point and read the screen, the task number or the fake host's records of menus
// opened and closing requested.
class TitleMenu : public MenuTest {
 protected:
  // The story's title command runs first: it parks the menu sheet.
  void SetUp() override {
    s().Save.ScriptPos = -1;
    Enter(kTaskScript, kTaskTitleWait);
  }
};

TEST_F(TitleMenu, TheTitleCommandClearsTheStoryAndDissolvesIntoTheMenu) {
  GameFixture game({{1, {Cmd(901), Cmd(251, 0, 2)}}});
  GameState& st = game.st();
  st.Flg(1) = 5;
  st.Flg(512) = -3;
  st.SystemFlg(11) = 1;
  st.Save.BgPicture = 200;
  int clicks = 0;
  // A click in every message processing: none may land while the
  // transitions run, so none can choose an item of the menu.
  game.host.onProcess = [&] {
    // Counting the calls proves that clicks were really sent; without it, Clicked being 0 at the
    // end would show nothing.
    ++clicks;
    DispImageMouseDown(*game.game, MouseButton::Left);
  };
  // This point lies on item 1, so a click that got through would make a choice.
  game.host.mouseX = 500;
  game.host.mouseY = 170;
  int ticks = 0;
  while (st.TaskNo != kTaskTitleWait && ticks < 100) {
    MainTick(*game.game);
    ++ticks;
    if (st.TaskNo == kTaskShowTitle) {
      EXPECT_EQ(st.Flg(1), 0);
      EXPECT_EQ(st.Flg(512), 0);
      EXPECT_EQ(st.SystemFlg(11), 1) << "system flags stay";
      EXPECT_EQ(st.Save.BgPicture, 200) << "the save's scene fields are not written";
      EXPECT_EQ(st.Flg(kFlgMusicTrack), 1);
      EXPECT_EQ(st.Flg(kFlgMusicRewind), 1);
      EXPECT_EQ(st.System.BgmHeard[0], 1);
    }
  }
  ASSERT_EQ(st.TaskNo, kTaskTitleWait);
  EXPECT_GT(clicks, 0);
  EXPECT_EQ(st.Clicked, 0) << "clicks during the transitions are dropped";
  EXPECT_FALSE(game.host.popupAttached);
  EXPECT_FALSE(game.host.closeEnabled);
}

TEST_F(TitleMenu, ShowsTheMenuPictureOverTheSheetParkedBehindABlackMask) {
  EXPECT_TRUE(ShowsPiece(kTagTitleMenu, {0, 0, 640, 480}, 0, 0));
  EXPECT_EQ(img().CharAlpha1.Pixel(300, 300), kBlack);
  EXPECT_FALSE(f.host.popupAttached);
  EXPECT_FALSE(f.host.closeEnabled);
}

TEST_F(TitleMenu, LightsTheButtonUnderTheMouseInclusiveEdges) {
  struct Case {
    int x, y, item;
  };
  // Buttons cover x 427 to 594 and follow each other every 42 pixels without gaps: item 1 takes y
  // 156 to 197, item 2 y 198 to 239, item 4 y 282 to 323.
  const Case cases[] = {{426, 200, 0}, {595, 200, 0}, {427, 197, 1}, {427, 198, 2}, {594, 156, 1}, {500, 155, 0},
                        {500, 239, 2}, {500, 240, 3}, {500, 282, 4}, {500, 323, 4}, {500, 324, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(TitleItemAt(c.x, c.y), c.item) << c.x << "," << c.y;
    // Dropped before each hover, so a label left by the previous case cannot pass for a new one.
    f.host.debugLabels.erase(9);
    Hover(c.x, c.y);
    // Checking the other buttons too shows that the light of the previous case was wiped.
    for (int item = 1; item <= 4; ++item) {
      const int y = 156 + 42 * (item - 1);
      if (item == c.item) {
        EXPECT_TRUE(ShowsPiece(kTagMenuSheet, {0, 96 + 42 * (item - 1), 168, 42}, 427, y)) << c.x << "," << c.y;
      } else {
        // Starts at 394 to take in the mark's place left of the button, and ends with it at 394 +
        // 201 = 427 + 168.
        EXPECT_TRUE(ShowsPiece(kTagTitleMenu, {394, y, 201, 42}, 394, y)) << "button " << item << " at rest";
      }
    }
    if (c.item)
      EXPECT_EQ(f.host.debugLabels[9], "SEL:" + std::to_string(c.item));
    else
      EXPECT_EQ(f.host.debugLabels.count(9), 0u);
  }
}

TEST_F(TitleMenu, TheCursorMarkChangesFrameEveryThreeTenths) {
  // Frame centres: (32, 0) while Tick100 div 3 is odd, (64, 0) while even;
  // the frames' see-through border leaves the menu picture showing.
  for (int tick = 0; tick < 12; ++tick) {
    s().Tick100 = tick;
    Hover(500, 290);  // item 4
    // Ticks 0 to 2 give 0, even, so frame 64; ticks 3 to 5 give 1, odd, so frame 32; then the pair
    // repeats.
    const int frame = (tick / 3) % 2 ? 32 : 64;
    EXPECT_TRUE(ShowsPiece(kTagParts, {frame + 8, 8, 16, 16}, 394 + 8, 282 + 8)) << "Tick100 " << tick;
    EXPECT_EQ(img().DispImage.Pixel(394, 282), CodedPixel(kTagTitleMenu, 394, 282));
  }
}

TEST_F(TitleMenu, ChoicesStartTheGameOpenTheLoadMenuOrTheExtrasOrAskToQuit) {
  Click(500, 170);
  EXPECT_EQ(s().TaskNo, kTaskScript) << "はじめから: the script goes on after the title command";

  // Enters at the menu's own task, so the story's script is not run again.
  Enter(kTaskShowTitle, kTaskTitleWait);
  // Return chooses the item under the mouse, here item 3 at y 250.
  PressReturn(500, 250);
  EXPECT_EQ(s().TaskNo, kTaskShowExtras);

  Enter(kTaskShowTitle, kTaskTitleWait);
  Click(500, 210);
  EXPECT_EQ(f.host.titleLoadMenus, 1) << "つづきから opens the load menu";
  EXPECT_EQ(s().TaskNo, kTaskTitleWait) << "dismissed, the title goes on";
  Hover(500, 210);
  EXPECT_EQ(f.host.titleLoadMenus, 1) << "only a choice opens it";

  Click(500, 300);
  EXPECT_TRUE(f.host.closeRequested) << "終了 asks the window to close";
  EXPECT_EQ(s().TaskNo, kTaskTitleWait);
}

TEST_F(TitleMenu, AChoiceOverNoButtonIsConsumedAndDoesNothing) {
  PressReturn(100, 100);
  EXPECT_EQ(s().TaskNo, kTaskTitleWait);
  EXPECT_EQ(s().KeyReturn, 0);
  Click(426, 200);
  EXPECT_EQ(s().TaskNo, kTaskTitleWait);
  EXPECT_EQ(s().Clicked, 0);
  EXPECT_FALSE(f.host.closeRequested);
  // One tick in the menu ends skipping, even with the mouse over no button.
  s().SkipMode = 1;
  Hover(0, 0);
  EXPECT_EQ(s().SkipMode, 0);
}

}  // namespace
}  // namespace polmea::test
