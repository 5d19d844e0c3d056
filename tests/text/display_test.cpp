// SPDX-License-Identifier: GPL-3.0-or-later
// The message command, the typewriter reveal (task 3010) and the wait (task
// 3011), tick by tick.

#include "flow/input.h"
#include "map/place_name.h"
#include "save/save_slots.h"
#include "text/message_display.h"
#include "text/message_log.h"
#include "text/message_window.h"
#include "support/text_fixture.h"

namespace polmea::test {
namespace {

// Drives a message from the command through the reveal (task 3010) and the wait (task 3011),
// calling the tick functions by hand and checking task numbers and game state after each step. The
// fixture fills highlights and cursor frames with flat colours, so exact pixel counts on the
// screen tell which image a region was copied from. Tests of the reveal flatten the layer after
// the command and before the first tick; tests of the wait start from ShowAndReveal. Mouse, keys
// and clock live in the fake host, and a change to them shows only at the next tick.
constexpr int kCellPixels = 21 * 21;
// One colour for each entry of kWindowButtons, by the same index. They differ from each other, so
// a count also tells which button is lit.
constexpr Color kHighlight[3] = {{1, 200, 1}, {2, 201, 2}, {3, 202, 3}};
constexpr Color kCursorA{250, 1, 1}, kCursorB{1, 1, 250};

class DisplayTest : public TextTest {
 protected:
  // Message 1 has an empty line between two filled ones for the reveal order; message 2 is a
  // single character, so its reveal takes one tick and the wait is reached quickly.
  DisplayTest() {
    WriteMessages({{u"一二三", u"", u"四五六七"}, {u"八"}, {u"九十"}});
    // Highlights and cursor frames in flat colours, each with a see-through
    // bottom-left corner and one more see-through pixel.
    for (int i = 0; i < 3; ++i) {
      const Rect& h = kWindowButtons[i].highlight;
      img().PartsImage.Fill(h, kHighlight[i]);
      // Each piece gets two see-through pixels, which is why a lit button counts 56 * 24 - 2 =
      // 1342 pixels and a cursor 32 * 32 - 2 = 1022.
      img().PartsImage.SetPixel(h.x, h.y + h.h - 1, kParts);
      img().PartsImage.SetPixel(h.x + 5, h.y + 5, kParts);
    }
    img().PartsImage.Fill(kCursorFrameA, kCursorA);
    img().PartsImage.Fill(kCursorFrameB, kCursorB);
    for (const Rect& r : {kCursorFrameA, kCursorFrameB}) {
      img().PartsImage.SetPixel(r.x, r.y + r.h - 1, kParts);
      img().PartsImage.SetPixel(r.x + 3, r.y + 3, kParts);
    }
  }

  // After the command: the glyphs of the layer replaced by one flat colour,
  // so that what the reveal uncovers can be counted exactly.
  void FlattenLayer() { img().WindowImage.Fill(kMessageBand, kLayer); }
  // Means something only after FlattenLayer: before that the layer holds glyphs, and the pixels
  // uncovered could not be counted exactly.
  int Revealed() { return Count(img().DispImage, kMessageBand, kLayer); }
  // True only when all 441 pixels of the cell are uncovered; a partly copied cell counts as not
  // revealed.
  bool CellRevealed(int r, int k) { return Count(img().DispImage, MessageCell(r, k), kLayer) == kCellPixels; }

  void Hover(int x, int y) {
    f.host.mouseX = x;
    f.host.mouseY = y;
  }
};

// With no window up, the command composes the empty frame in NextImage and hands over to the
// dissolve, with the reveal queued behind it.
TEST_F(DisplayTest, FirstMessageBringsTheEmptyFrameInThroughTheDissolve) {
  s().Save.PlaceNameOn = 1;
  s().Flg(11) = 1;
  s().CmdP2 = 0;
  MessageCommand(g(), 1);
  EXPECT_EQ(s().TaskNo, 1510);
  EXPECT_EQ(s().NextTaskNo, 3010);
  EXPECT_EQ(s().EffectDelay, 0);
  EXPECT_EQ(s().EffectStep, 0);
  EXPECT_EQ(s().TextWindowUp, 1);
  EXPECT_EQ(s().TextWindowVisible, 1);
  EXPECT_EQ(s().Flg(13), 1);
  EXPECT_EQ(s().Save.CurrentMessage, 1);
  EXPECT_EQ(s().MsgLog[1], 1);
  EXPECT_EQ(s().MsgLogPos, 1);
  // Lines and columns count from 1, so the reveal begins at the first cell of the first line.
  EXPECT_EQ((std::pair{s().MsgLine, s().MsgColumn}), (std::pair{1, 1}));
  // The composed scene the dissolve brings in: empty frame and the label.
  EXPECT_EQ(Count(img().NextImage, kMessageBand, kFrame), 640 * 160);
  EXPECT_GT(CountNot(img().NextImage, kPlaceLabel, kFrame), 100);
  EXPECT_EQ(Count(img().DispImage, {0, 0, 640, 480}, kScreen), 640 * 480) << "the screen waits for the dissolve";
}

TEST_F(DisplayTest, NextMessageReplacesTheTextInPlaceWithoutATransition) {
  ShowAndReveal(1);
  // The press is put straight into the key state and WaitMessage called directly. The wait ends
  // but the window stays up, which is the condition for replacing text in place.
  s().KeyReturn = 1;
  WaitMessage(g());
  ASSERT_EQ(s().TaskNo, 0);
  // A colour that neither the frame nor the label uses here shows whether the command wrote to
  // this area at all.
  img().DispImage.Fill(kPlaceLabel, kScreen);
  MessageCommand(g(), 2);
  EXPECT_EQ(s().TaskNo, 3010);
  EXPECT_EQ(Count(img().DispImage, kMessageBand, kFrame), 640 * 160) << "the empty frame replaces the old text";
  EXPECT_EQ(CountNot(img().DispImage, kPlaceLabel, kScreen), 0) << "no label while PlaceNameOn is clear";
  s().Save.PlaceNameOn = 1;
  MessageCommand(g(), 3);
  // All 6144 pixels change, so the label's whole rectangle is copied, not just its glyphs.
  EXPECT_EQ(CountNot(img().DispImage, kPlaceLabel, kScreen), 192 * 32) << "the label of WindowImage comes with it";
}

TEST_F(DisplayTest, CloseWindowDissolvesTheFrameAwayAndTheNextMessageComesInAgain) {
  ShowAndReveal(1);
  s().TaskNo = 0;
  // Message number 0 closes the window. Only the band's text is cleared at once; the frame leaves
  // through the dissolve to the plain scene in NextImage.
  MessageCommand(g(), 0);
  EXPECT_EQ(s().TaskNo, 1510);
  EXPECT_EQ(s().NextTaskNo, 0);
  EXPECT_EQ(s().TextWindowUp, 0);
  EXPECT_EQ(Count(img().NextImage, {0, 0, 640, 480}, kScene), 640 * 480);
  EXPECT_EQ(Count(img().DispImage, kMessageBand, kFrame), 640 * 160) << "the text goes, the frame stays";

  // Closing again does nothing but yield.
  s().TaskNo = 0;
  MessageCommand(g(), 0);
  EXPECT_EQ(s().TaskNo, 0);

  // Closing cleared TextWindowUp, so this message takes the dissolve again instead of replacing
  // text in place.
  MessageCommand(g(), 2);
  EXPECT_EQ(s().TaskNo, 1510);
  EXPECT_EQ(s().NextTaskNo, 3010);
}

// A line of n characters uncovers n + 1 cells, the last one together with its final character.
// Lines of 3, 0 and 4 characters give 4 + 1 + 5 cells by that rule, and the empty line adds one
// more because its single tick uncovers cells 1 and 2.
TEST_F(DisplayTest, RevealUncoversOneCellATickAndTheCellAfterEachLine) {
  Command(1);
  FlattenLayer();
  ASSERT_EQ(s().TaskNo, 3010);
  ASSERT_EQ(Revealed(), 0);
  // Lines of 3, 0 and 4 characters: 3 + 1 + 4 ticks.
  const std::vector<std::vector<std::pair<int, int>>> cellsAfterTick = {
      {{1, 1}}, {{1, 2}}, {{1, 3}, {1, 4}},  // line 1 and its extra cell
      {{2, 1}, {2, 2}},                      // the empty line in one tick
      {{3, 1}}, {{3, 2}}, {{3, 3}}, {{3, 4}, {3, 5}},
  };
  int cells = 0;
  for (size_t t = 0; t < cellsAfterTick.size(); ++t) {
    EXPECT_EQ(s().TaskNo, 3010) << "tick " << t + 1;
    Tick();
    for (auto [r, k] : cellsAfterTick[t]) {
      EXPECT_TRUE(CellRevealed(r, k)) << "tick " << t + 1 << " cell " << r << "," << k;
      ++cells;
    }
    // The exact total catches cells uncovered too early or in the wrong place; after the eighth
    // tick it is 11 * 441 = 4851.
    EXPECT_EQ(Revealed(), cells * kCellPixels) << "tick " << t + 1;
  }
  EXPECT_EQ(s().TaskNo, 3011);
  // The wait's count starts from zero, so time spent typing does not shorten a message's time-out.
  EXPECT_EQ(s().MsgWaitTicks, 0);
}

// The odd value is negative on purpose: in C++ -1 % 2 is -1, so a parity check that compares with
// 1 would miss it.
TEST_F(DisplayTest, OddOptionsShakeWhenTheRevealEnds) {
  Command(2, /*p2=*/-1);
  Tick();
  EXPECT_EQ(s().TaskNo, 1910);
  EXPECT_EQ(s().NextTaskNo, 3011);
  EXPECT_EQ(s().EffectStep, 0);
}

// One way of hurrying, or failing to hurry, message 1. Held keys are set once before the command,
// while a click or skip mode is set again before each tick.
struct Hurry {
  const char* name;
  bool ctrlSkipOn;
  bool fastSpeed;
  bool holdCtrl, holdReturn, click, skipMode;
  int16_t p2, p3;
  int ticks;          // reveal ticks of message 1 (3 + 1 + 4 typed)
  int32_t taskAfter;  // 3011, or 1910 for a shake
};
// Lets a failing case print its name instead of the raw bytes of the struct.
void PrintTo(const Hurry& c, std::ostream* os) { *os << c.name; }


class RevealHurryTest : public DisplayTest, public ::testing::WithParamInterface<Hurry> {};

TEST_P(RevealHurryTest, CompletesOnTheFirstTickOnlyWithCtrlSkipOn) {
  const Hurry& c = GetParam();
  s().Save.CtrlSkipOn = c.ctrlSkipOn;
  s().System.MsgSpeedNormal = !c.fastSpeed;
  f.host.keys[static_cast<int>(Key::Ctrl)] = c.holdCtrl;
  f.host.keys[static_cast<int>(Key::Return)] = c.holdReturn;
  Command(1, c.p2, c.p3);
  FlattenLayer();
  int ticks = 0;
  // The bound of 100 ends the loop if the reveal never finishes, and the tick count then fails the
  // check below.
  while (s().TaskNo == 3010 && ticks < 100) {
    if (c.click) s().Clicked = 1;
    if (c.skipMode) s().SkipMode = 1;
    Tick();
    ++ticks;
  }
  EXPECT_EQ(ticks, c.ticks);
  EXPECT_EQ(s().TaskNo, c.taskAfter);
  // Typed: cells 1..4, 1..2 and 1..5 of the three lines; completed: the band.
  EXPECT_EQ(Revealed(), c.ticks == 1 ? 640 * 160 : 11 * kCellPixels);
  // The press that completed the text is used up here, so the click is not still latched when the
  // wait begins.
  if (c.ticks == 1) {
    EXPECT_EQ(s().Clicked, 0);
    EXPECT_EQ(s().ReturnGuard, 10);
  }
}

// The last three cases pin the shake rule. Text completed at once shakes when p3 is set, whatever
// the parity of p2: 0, 5 shakes and 1, 0 does not. Typed text with 0, 5 does not shake, since
// there an odd p2 decides.
INSTANTIATE_TEST_SUITE_P(
    Cases, RevealHurryTest,
    ::testing::Values(
        Hurry{"FastSpeed", true, true, false, false, false, false, 0, 0, 1, 3011},
        Hurry{"FastSpeedWithoutCtrlSkipIsTyped", false, true, false, false, false, false, 0, 0, 8, 3011},
        Hurry{"HeldCtrl", true, false, true, false, false, false, 0, 0, 1, 3011},
        Hurry{"HeldReturn", true, false, false, true, false, false, 0, 0, 1, 3011},
        Hurry{"Click", true, false, false, false, true, false, 0, 0, 1, 3011},
        Hurry{"SkipMode", true, false, false, false, false, true, 0, 0, 1, 3011},
        Hurry{"ClickWithoutCtrlSkipIsTyped", false, false, false, false, true, false, 0, 0, 8, 3011},
        Hurry{"CompletedWithAutoAdvanceShakes", true, true, false, false, false, false, 0, 5, 1, 1910},
        Hurry{"CompletedOddWithoutAutoAdvanceDoesNotShake", true, true, false, false, false, false, 1, 0, 1, 3011},
        Hurry{"TypedWithAutoAdvanceDoesNotShake", false, false, false, false, false, false, 0, 5, 8, 3011}),
    [](const auto& p) { return std::string(p.param.name); });

// The first tick completes the text and the second ends the wait. The clock check makes sure that
// passing a message adds no delay while Ctrl stays down.
TEST_F(DisplayTest, HeldCtrlPassesEachMessageOnTheNextTickWithoutAPause) {
  s().Save.CtrlSkipOn = 1;
  f.host.keys[static_cast<int>(Key::Ctrl)] = true;
  Command(1);
  Tick();
  ASSERT_EQ(s().TaskNo, 3011);
  uint32_t before = f.host.clock;
  Tick();
  EXPECT_EQ(s().TaskNo, 0);
  EXPECT_LT(f.host.clock - before, 10u);
}

TEST_F(DisplayTest, CursorBlinksBetweenItsTwoFramesEveryThreeHundredMilliseconds) {
  ShowAndReveal(2);
  const Rect c = kWaitCursor;
  // Tick100 divided by 3 picks the frame: 0 and 2 give 0 and show B, 3 and 5 give 1 and show A, 6
  // gives 2 and shows B again.
  for (auto [tick100, frame] : {std::pair{0, kCursorB}, {2, kCursorB}, {3, kCursorA}, {5, kCursorA}, {6, kCursorB}}) {
    s().Tick100 = tick100;
    Tick();
    ASSERT_EQ(s().TaskNo, 3011);
    const Image& d = img().DispImage;
    EXPECT_EQ(Count(d, c, frame), 32 * 32 - 2) << tick100;
    // See-through pixels show the frame from FrameImage, not last tick's cursor.
    EXPECT_EQ(d.Pixel(c.x, c.y + 31), kFrame);
    EXPECT_EQ(d.Pixel(c.x + 3, c.y + 3), kFrame);
  }
}

TEST_F(DisplayTest, HighlightsFollowTheMouseOnlyWhileThePopupMenuIsOn) {
  // Together with the older message pushed below, these let all three buttons act; a button that
  // cannot act stays dark even under the mouse.
  s().Save.SaveAllowed = 1;
  s().Save.CtrlSkipOn = 1;
  AddMsgLog(g(), 3);  // something to step back to
  ShowAndReveal(2);
  // Draw something over the column, as last tick's highlight would be.
  img().DispImage.Fill(kButtonColumn, kScreen);
  Hover(600, 410);
  Tick();
  EXPECT_EQ(Count(img().DispImage, kButtonColumn, kFrame), 56 * 80) << "without the popup menu: restored, no highlight";

  s().Save.PopupMenuOn = 1;
  // The top and bottom rows of each hit range, and the right edge x = 640.
  const std::pair<int, int> points[3][2] = {{{584, 402}, {640, 425}}, {{584, 428}, {639, 451}}, {{600, 454}, {600, 477}}};
  for (int i = 0; i < 3; ++i)
    for (auto [x, y] : points[i]) {
      Hover(x, y);
      Tick();
      const WindowButton& b = kWindowButtons[i];
      EXPECT_EQ(Count(img().DispImage, {b.x, b.y, 56, 24}, kHighlight[i]), 56 * 24 - 2) << i << " at " << x << "," << y;
      EXPECT_EQ(img().DispImage.Pixel(b.x + 5, b.y + 5), kFrame);
      // The other buttons show the plain column.
      EXPECT_EQ(CountNot(img().DispImage, kButtonColumn, kFrame), 56 * 24 - 2);
    }
  // Between buttons: nothing lights up.
  Hover(600, 426);
  Tick();
  EXPECT_EQ(Count(img().DispImage, kButtonColumn, kFrame), 56 * 80);
}

// Guards both sides of skipping needless redraws: an unchanged column must not touch the screen
// image, yet a change in the frame, the sheet or the mouse position must still show at the next
// tick.
TEST_F(DisplayTest, ButtonColumnFollowsTheFrameAndTheSheetWhenOnlyTheyChange) {
  s().Save.SaveAllowed = 1;
  s().Save.PopupMenuOn = 1;
  ShowAndReveal(2);
  Hover(600, 410);
  Tick();
  // Nothing new: neither the column with its highlight nor the cursor beside
  // it counts as a change of the screen.
  const uint64_t before = img().DispImage.Version();
  Tick();
  EXPECT_EQ(img().DispImage.Version(), before);
  const WindowButton& b = kWindowButtons[0];
  const Rect lit{b.x, b.y, 56, 24};
  EXPECT_EQ(Count(img().DispImage, lit, kHighlight[0]), 56 * 24 - 2);
  // The frame under the column changes and the screen does not.
  img().FrameImage.Fill(kButtonColumn, kScreen);
  Tick();
  // The column outside the highlight takes the new frame: 4480 - 1342 = 3138 pixels, the two
  // see-through ones not among them because
  EXPECT_EQ(Count(img().DispImage, kButtonColumn, kScreen), 56 * 80 - (56 * 24 - 2));
  EXPECT_EQ(img().DispImage.Pixel(b.x + 5, b.y + 5), kScreen) << "see-through shows the new frame";
  // The highlight's piece of the sheet changes.
  img().PartsImage.Fill({b.highlight.x + 10, b.highlight.y + 10, 4, 4}, kHighlight[2]);
  Tick();
  EXPECT_EQ(Count(img().DispImage, lit, kHighlight[2]), 16);
  // The mouse leaves the buttons: the plain new frame.
  Hover(300, 300);
  Tick();
  EXPECT_EQ(Count(img().DispImage, kButtonColumn, kScreen), 56 * 80);
}

TEST_F(DisplayTest, ButtonsThatCannotActStayDark) {
  s().Save.PopupMenuOn = 1;
  ShowAndReveal(2);  // no save permission, no older message, no Ctrl skip
  for (int y : {410, 440, 460}) {
    Hover(600, y);
    Tick();
    EXPECT_EQ(Count(img().DispImage, kButtonColumn, kFrame), 56 * 80) << y;
  }
}

TEST_F(DisplayTest, QuickSaveButtonSavesSlotOneAndDoesNotAdvance) {
  s().Save.PopupMenuOn = 1;
  s().Save.SaveAllowed = 1;
  ShowAndReveal(2);
  s().Flg(100) = 4321;
  std::filesystem::remove(f.dir / SaveFileName(1));
  Hover(600, 410);
  s().Clicked = 1;
  Tick();
  EXPECT_EQ(s().TaskNo, 3011);
  EXPECT_EQ(s().Clicked, 0);
  auto bytes = ToBytes(s().Save);
  EXPECT_EQ(ReadBytes(f.dir / SaveFileName(1)), std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

TEST_F(DisplayTest, SkipButtonSetsSkipModeAndAdvancesInTheSameTick) {
  s().Save.PopupMenuOn = 1;
  s().Save.CtrlSkipOn = 1;
  ShowAndReveal(2);
  Hover(600, 460);
  s().Clicked = 1;
  Tick();
  EXPECT_EQ(s().SkipMode, 1);
  EXPECT_EQ(s().TaskNo, 0);
  EXPECT_EQ(s().Clicked, 0);
  EXPECT_EQ(s().ReturnGuard, 10);
}

TEST_F(DisplayTest, AdvanceOnReturnCtrlClickOrSkipMode) {
  for (int how = 0; how < 4; ++how) {
    s().Save.CtrlSkipOn = 1;
    s().TaskNo = 0;
    ShowAndReveal(2);
    s().ReturnGuard = 0;
    f.host.keys[static_cast<int>(Key::Return)] = how == 0;
    f.host.keys[static_cast<int>(Key::Ctrl)] = how == 1;
    if (how == 2) s().Clicked = 1;
    if (how == 3) s().SkipMode = 1;
    Tick();
    EXPECT_EQ(s().TaskNo, 0) << how;
    EXPECT_EQ(s().Clicked, 0);
    EXPECT_EQ(s().ReturnGuard, 10);
    f.host.keys[0] = f.host.keys[2] = false;
  }
}

TEST_F(DisplayTest, SpaceHidesTheWindowAndTheNextKeyOnlyShowsItAgain) {
  ShowAndReveal(2);
  s().MsgWaitTicks = 7;
  f.host.keys[static_cast<int>(Key::Space)] = true;
  uint32_t before = f.host.clock;
  Tick();
  f.host.keys[static_cast<int>(Key::Space)] = false;
  EXPECT_EQ(s().TextWindowVisible, 0);
  EXPECT_EQ(s().MsgWaitTicks, 0);
  EXPECT_EQ(img().DispImage, img().SceneImage);
  EXPECT_GE(f.host.clock - before, 300u);

  // Hidden, the wait does not count.
  TenthsTick(g());
  EXPECT_EQ(s().MsgWaitTicks, 0);

  s().Clicked = 1;
  Tick();
  EXPECT_EQ(s().TaskNo, 3011) << "the click shows the window and does nothing else";
  EXPECT_EQ(s().TextWindowVisible, 1);
  EXPECT_EQ(s().Clicked, 0);
  const Rect line1{20, 372, 504, 21};
  EXPECT_EQ(CountNot(img().DispImage, line1, kFrame), CountNot(img().WindowImage, line1, kFrame));
  EXPECT_GT(CountNot(img().DispImage, line1, kFrame), 0) << "the text is back";
}

TEST_F(DisplayTest, WindowEraseItemHidesUntilTheNextKey) {
  ShowAndReveal(2);
  HideWindowItemClick(g());
  EXPECT_EQ(img().DispImage, img().SceneImage);
  EXPECT_EQ(s().TextWindowVisible, 0);
  f.host.keys[static_cast<int>(Key::Return)] = true;
  s().ReturnGuard = 0;
  Tick();
  EXPECT_EQ(s().TaskNo, 3011);
  EXPECT_EQ(s().TextWindowVisible, 1);
}

TEST_F(DisplayTest, SkipItemNeedsCtrlSkipOn) {
  SkipItemClick(g());
  EXPECT_EQ(s().SkipMode, 0);
  s().Save.CtrlSkipOn = 1;
  SkipItemClick(g());
  EXPECT_EQ(s().SkipMode, 1);
}

TEST_F(DisplayTest, AutoAdvanceCallsItsPositionWhenTheTimeRunsOut) {
  ShowAndReveal(2, /*p2=*/0, /*p3=*/50, /*p4=*/1200);
  s().Save.ScriptPos = 77;
  s().MsgWaitTicks = 49;
  Tick();
  EXPECT_EQ(s().TaskNo, 3011);
  s().MsgWaitTicks = 50;
  Tick();
  EXPECT_EQ(s().TaskNo, 0);
  EXPECT_EQ(s().Save.ScriptPos, 1199);
}

TEST_F(DisplayTest, AutoAdvanceWaitsWhileAnOlderMessageIsShown) {
  ShowAndReveal(2, 0, 5, 1200);
  s().ShowingLog = 1;
  s().MsgWaitTicks = 99;
  Tick();
  EXPECT_EQ(s().TaskNo, 3011);
}

TEST_F(DisplayTest, NegativeOptionsOnlyEndByTheTimeAndCallNothing) {
  s().Save.PopupMenuOn = 1;
  s().Save.SaveAllowed = 1;
  ShowAndReveal(2, /*p2=*/-2, /*p3=*/30, /*p4=*/1200);
  s().Save.ScriptPos = 77;
  img().DispImage.Fill(kWaitCursor, kScreen);
  img().DispImage.Fill(kButtonColumn, kScreen);
  Hover(600, 410);
  s().Clicked = 1;
  Tick();
  EXPECT_EQ(s().TaskNo, 3011) << "a click does not advance";
  EXPECT_EQ(Count(img().DispImage, kWaitCursor, kFrame), 32 * 32) << "no cursor; the click re-showed the frame";
  EXPECT_EQ(CountNot(img().DispImage, kButtonColumn, kFrame), 0) << "no highlight";
  f.host.keys[static_cast<int>(Key::Space)] = true;
  Tick();
  f.host.keys[static_cast<int>(Key::Space)] = false;
  EXPECT_EQ(s().TextWindowVisible, 1) << "Space does not hide it";
  s().MsgWaitTicks = 30;
  Tick();
  EXPECT_EQ(s().TaskNo, 0);
  EXPECT_EQ(s().Save.ScriptPos, 77) << "no call";
}

TEST_F(DisplayTest, SkippingStopsAtAMessageTheHostHasNotSeenAndPassesARead) {
  f.host.unread = {2};
  s().SkipMode = 1;
  MessageCommand(g(), 1);
  EXPECT_EQ(s().SkipMode, 1) << "a read message is skipped on";
  MessageCommand(g(), 2);
  EXPECT_EQ(s().SkipMode, 0) << "skipping stops at the unread one";
  s().SkipMode = 1;
  MessageCommand(g(), 2);
  EXPECT_EQ(s().SkipMode, 1) << "read now";
}

}  // namespace
}  // namespace polmea::test
