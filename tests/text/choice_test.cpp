// SPDX-License-Identifier: GPL-3.0-or-later
// Choices: the choice command (command 311), the first display (task 3110)
// and the wait (task 3111), tick by tick.

#include <filesystem>

#include "core/game_state.h"
#include "flow/tick.h"
#include "map/place_name.h"
#include "save/save_slots.h"
#include "text/choice.h"
#include "text/message_display.h"
#include "text/message_log.h"
#include "text/message_window.h"
#include "support/text_fixture.h"

namespace polmea::test {
namespace {

constexpr Color kSilver{192, 192, 192};
constexpr Color kAqua{0, 255, 255};
constexpr Color kWhite{255, 255, 255};
constexpr Color kQuickSaveLit{1, 200, 1};
constexpr Color kBackLit{2, 201, 2};
constexpr int16_t kUntouched = 77;  // flag 1 before the choice

// Message entries of the fixture archive.
constexpr int kSaid = 1;        // the message the choice stands over
constexpr int kTwo = 2;         // two choices
constexpr int kFive = 3;        // five records
constexpr int kNone = 4;        // no records
constexpr int kOlder = 5;       // a message before kSaid, for the rewind
constexpr int kFour = 6;        // four choices
constexpr int kMissing = 99;    // past the end of the index

class ChoiceTest : public TextTest {
 protected:
  ChoiceTest() {
    WriteMessages({{u"一二三"},
                   {u"はい", u"いいえ"},
                   {u"あ", u"い", u"う", u"え", u"お"},
                   {},
                   {u"まえ"},
                   {u"東", u"西", u"南", u"北"}});
    for (int i = 0; i < 2; ++i) {
      const Rect& h = kWindowButtons[i].highlight;
      img().PartsImage.Fill(h, i == 0 ? kQuickSaveLit : kBackLit);
      img().PartsImage.SetPixel(h.x, h.y + h.h - 1, kParts);
    }
    s().Flg(1) = kUntouched;
  }

  // The last message pushed as the message command pushes it, then the
  // choice command; the dissolve is brought to its end and the first display
  // runs, so the choice waits in task 3111.
  void StartChoice(int32_t entry) {
    AddMsgLog(g(), kSaid);
    s().MsgLogPos = 1;
    s().Save.CurrentMessage = kSaid;
    s().CmdP1 = entry;
    ChoiceCommand(g(), entry);
    ASSERT_EQ(s().TaskNo, 1510);
    ASSERT_EQ(s().NextTaskNo, 3110);
    img().DispImage.CopyFrom(img().NextImage);
    s().TaskNo = s().NextTaskNo;
    MainTick(g());
    ASSERT_EQ(s().TaskNo, 3111);
  }

  void Hover(int x, int y) {
    f.host.mouseX = x;
    f.host.mouseY = y;
  }
  void Hold(Key k, bool down) { f.host.keys[static_cast<int>(k)] = down; }
  // One tick of the wait, with a click latched before it when asked.
  void Tick(bool click = false) {
    ASSERT_EQ(s().TaskNo, 3111);
    if (click) s().Clicked = 1;
    MainTick(g());
  }

  int Aqua(int row) { return Count(img().DispImage, ChoiceRow(row), kAqua); }
  int Silver(int row) { return Count(img().DispImage, ChoiceRow(row), kSilver); }
  // The row drawn in aqua on the screen, 0 for none (and -1 for more than one).
  int LitRow() {
    int lit = 0;
    for (int k = 1; k <= 4; ++k)
      if (Aqua(k) > 0) lit = lit == 0 ? k : -1;
    return lit;
  }
};

TEST_F(ChoiceTest, TwoChoicesLieOverTwoFrameRowsAndThePlainSceneBelow) {
  s().Save.PlaceNameOn = 1;
  s().Flg(11) = 4;
  AddMsgLog(g(), kSaid);
  s().Save.CurrentMessage = kSaid;
  ChoiceCommand(g(), kTwo);
  EXPECT_EQ(s().SelectCount, 2);
  EXPECT_EQ(s().SelectTexts[1], u"はい");
  EXPECT_EQ(s().SelectTexts[2], u"いいえ");
  EXPECT_EQ(s().SelectTexts[3], u"");
  const Image& layer = img().WindowImage;
  // Rows 1 and 2: the frame with the text starting at (32, 197) and (48, 229)
  // in silver with its black shadow; rows 3 and 4 the plain scene.
  for (int k = 1; k <= 2; ++k) {
    const Rect row = ChoiceRow(k);
    EXPECT_GT(Count(layer, row, kSilver), 30) << k;
    EXPECT_GT(Count(layer, row, kBlack), 0) << "the shadow of " << k;
    EXPECT_EQ(Count(layer, row, kScene), 0) << k;
    EXPECT_EQ(CountNot(layer, {0, row.y, ChoiceTextX(k), 32}, kFrame), 0) << "nothing left of the text of " << k;
    EXPECT_EQ(CountNot(layer, {0, row.y, 640, ChoiceTextY(k) - row.y}, kFrame), 0) << "nothing above " << k;
  }
  for (int k = 3; k <= 4; ++k) EXPECT_EQ(CountNot(layer, ChoiceRow(k), kScene), 0) << k;
  // What the dissolve brings in: empty frame rows, the last message, the label.
  const Image& scene = img().NextImage;
  EXPECT_EQ(CountNot(scene, {0, 192, 640, 64}, kFrame), 0);
  EXPECT_EQ(Count(scene, kMessageBand, kWhite), Count(layer, kMessageBand, kWhite));
  EXPECT_GT(Count(scene, kMessageBand, kWhite), 30) << "message 1 under the choices";
  EXPECT_GT(CountNot(scene, kPlaceLabel, kFrame), 100) << "大学";
  EXPECT_EQ(s().TaskNo, 1510);
  EXPECT_EQ(s().NextTaskNo, 3110);
  EXPECT_EQ(s().EffectDelay, 0);
  EXPECT_EQ(s().EffectStep, 0);
  EXPECT_TRUE(f.host.messageBoxes.empty());
}

TEST_F(ChoiceTest, AfterASceneUpdateTheWindowUnderTheChoicesIsTheEmptyFrame) {
  s().Save.CurrentMessage = 0;
  ChoiceCommand(g(), kTwo);
  EXPECT_EQ(CountNot(img().NextImage, kMessageBand, kFrame), 0);
  EXPECT_EQ(s().TaskNo, 1510);
}

TEST_F(ChoiceTest, FirstDisplayPutsTheWholeBandOnScreen) {
  StartChoice(kTwo);
  EXPECT_EQ(s().SelectWindowVisible, 1);
  EXPECT_GT(Silver(1), 30);
  EXPECT_GT(Silver(2), 30);
  EXPECT_EQ(CountNot(img().DispImage, ChoiceRow(3), kScene), 0);
}

TEST_F(ChoiceTest, AnEntryOfFiveRecordsOffersItsFirstFour) {
  StartChoice(kFive);
  EXPECT_EQ(s().SelectCount, 4);
  EXPECT_EQ(s().SelectTexts[4], u"え");
  EXPECT_GT(Silver(4), 10);
  Hover(300, 300);
  Tick(true);
  EXPECT_EQ(s().Flg(1), 4);
}

TEST_F(ChoiceTest, TheRowUnderTheMouseIsLitInAquaWhateverItsX) {
  struct Case {
    int entry, x, y, lit;
  };
  const Case cases[] = {
      {kFour, 300, 191, 0}, {kFour, 0, 192, 1},   {kFour, 639, 223, 1}, {kFour, 300, 224, 2},
      {kFour, 300, 288, 4}, {kFour, 300, 319, 4}, {kFour, 300, 320, 0}, {kTwo, 300, 255, 2},
      {kTwo, 300, 256, 0},  {kTwo, 300, 319, 0},
  };
  for (const Case& c : cases) {
    s().TaskNo = 0;
    StartChoice(c.entry);
    Hover(300, 200);
    Tick();
    ASSERT_EQ(LitRow(), 1);
    // Moving on takes the last highlight back.
    Hover(c.x, c.y);
    Tick();
    EXPECT_EQ(LitRow(), c.lit) << c.entry << " at y " << c.y;
    EXPECT_EQ(f.host.debugLabels[9], "SEL:" + std::to_string(c.lit)) << c.y;
    EXPECT_EQ(s().TaskNo, 3111);
  }
}

TEST_F(ChoiceTest, AClickOnARowDecidesAtOnce) {
  s().Save.PlaceNameOn = 1;
  s().Flg(11) = 4;
  StartChoice(kFour);
  img().DispImage.Fill({320, 0, 320, 160}, kScreen);
  Hover(100, 250);
  Tick(true);
  EXPECT_EQ(s().Flg(1), 2);
  EXPECT_EQ(s().TaskNo, 1510);
  EXPECT_EQ(s().NextTaskNo, 0);
  EXPECT_EQ(s().ShowingLog, 0);
  EXPECT_EQ(LitRow(), 0) << "the highlight goes";
  // The scene the dissolve brings: without the rows, the top right as the
  // screen had it, the message band as the choice command put it.
  const Image& scene = img().NextImage;
  EXPECT_EQ(CountNot(scene, {0, 0, 320, 320}, kScene), 0);
  EXPECT_EQ(CountNot(scene, {320, 160, 320, 160}, kScene), 0);
  EXPECT_EQ(CountNot(scene, {320, 0, 320, 160}, kScreen), 0);
  EXPECT_GT(Count(scene, kMessageBand, kWhite), 30);
  EXPECT_EQ(s().SelectWindowVisible, 1);
}

TEST_F(ChoiceTest, ReturnDecidesOnARowOnly) {
  StartChoice(kTwo);
  s().ReturnGuard = 0;
  Hover(300, 100);
  Hold(Key::Return, true);
  Tick();
  EXPECT_EQ(s().TaskNo, 3111);
  EXPECT_EQ(s().KeyReturn, 0) << "ignored and cleared";
  EXPECT_EQ(s().Flg(1), kUntouched);
  Hover(300, 200);
  Tick();
  EXPECT_EQ(s().TaskNo, 1510);
  EXPECT_EQ(s().Flg(1), 1);
}

TEST_F(ChoiceTest, PressesOffTheChoicesNeverWriteTheResult) {
  s().Save.PopupMenuOn = 1;
  s().Save.SaveAllowed = 0;  // the quick-save button does nothing here
  const std::pair<int, int> places[] = {
      {300, 191}, {300, 100}, {300, 256}, {300, 300}, {600, 410}, {600, 440}, {600, 460}, {300, 400},
  };
  StartChoice(kTwo);
  for (auto [x, y] : places) {
    Hover(x, y);
    Tick(true);
    EXPECT_EQ(s().TaskNo, 3111) << x << "," << y;
    EXPECT_EQ(s().Flg(1), kUntouched) << x << "," << y;
    EXPECT_EQ(s().Clicked, 0) << x << "," << y;
  }
  EXPECT_EQ(f.host.debugLabels[9], "SEL:0");
}

TEST_F(ChoiceTest, QuickSaveButtonSavesAndSelectsNothing) {
  s().Save.PopupMenuOn = 1;
  s().Save.SaveAllowed = 1;
  std::filesystem::remove(f.dir / SaveFileName(1));
  StartChoice(kFour);
  Hover(600, 402);
  Tick();
  EXPECT_GT(Count(img().DispImage, kButtonColumn, kQuickSaveLit), 100) << "lit while the mouse is on it";
  EXPECT_FALSE(std::filesystem::exists(f.dir / SaveFileName(1)));
  s().Flg(100) = 1234;
  Tick(true);
  auto bytes = ToBytes(s().Save);
  EXPECT_EQ(ReadBytes(f.dir / SaveFileName(1)), std::vector<uint8_t>(bytes.begin(), bytes.end()));
  EXPECT_EQ(s().Flg(1), kUntouched);
  EXPECT_EQ(s().TaskNo, 3111);
  EXPECT_EQ(s().Clicked, 0);
  // Off the button the highlight goes.
  Hover(600, 300);
  Tick();
  EXPECT_EQ(Count(img().DispImage, kButtonColumn, kQuickSaveLit), 0);
}

TEST_F(ChoiceTest, StepBackChangesOnlyTheWindowAndAClickOffTheRowsReturns) {
  s().Save.PopupMenuOn = 1;
  AddMsgLog(g(), kOlder);  // pushed before kSaid
  StartChoice(kTwo);
  Hover(600, 440);
  Tick();
  EXPECT_GT(Count(img().DispImage, kButtonColumn, kBackLit), 100);
  Tick(true);
  EXPECT_EQ(s().ShowingLog, 1);
  EXPECT_EQ(s().MsgLogPos, 2);
  EXPECT_EQ(s().TaskNo, 3111);
  EXPECT_GT(Count(img().DispImage, kMessageBand, kSilver), 30) << "the older message, in silver";
  EXPECT_EQ(Count(img().DispImage, kMessageBand, kWhite), 0);
  for (int k = 1; k <= 2; ++k) EXPECT_GT(Silver(k), 10) << "row " << k << " stays";
  // A click beside the rows brings the newest message back and decides nothing.
  Hover(300, 100);
  Tick(true);
  EXPECT_EQ(s().ShowingLog, 0);
  EXPECT_EQ(s().MsgLogPos, 1);
  EXPECT_GT(Count(img().DispImage, kMessageBand, kWhite), 30);
  EXPECT_EQ(s().Flg(1), kUntouched);
  EXPECT_EQ(s().TaskNo, 3111);
}

TEST_F(ChoiceTest, ADecisionFromARecalledMessageLeavesTheRecall) {
  s().Save.PopupMenuOn = 1;
  AddMsgLog(g(), kOlder);
  StartChoice(kTwo);
  RewindItemClick(g());
  Hover(300, 230);
  Tick();
  ASSERT_EQ(s().ShowingLog, 1);
  EXPECT_EQ(s().RewindRequest, 0);
  EXPECT_EQ(s().TaskNo, 3111);
  Tick(true);
  EXPECT_EQ(s().Flg(1), 2);
  EXPECT_EQ(s().ShowingLog, 0);
  EXPECT_EQ(s().TaskNo, 1510);
}

TEST_F(ChoiceTest, SpaceHidesEverythingAndTheNextPressOnlyShowsItAgain) {
  s().Save.PlaceNameOn = 1;
  s().Flg(11) = 4;
  StartChoice(kTwo);
  Hover(300, 200);
  Hold(Key::Space, true);
  const uint32_t before = f.host.clock;
  Tick();
  Hold(Key::Space, false);
  EXPECT_GE(f.host.clock - before, 300u);
  EXPECT_EQ(s().SelectWindowVisible, 0);
  EXPECT_EQ(CountNot(img().DispImage, {0, 0, 640, 480}, kScene), 0);
  // The mouse on a row does not light it while hidden, and a click there
  // only shows the choices, the message and the label again.
  Tick();
  EXPECT_EQ(CountNot(img().DispImage, {0, 0, 640, 480}, kScene), 0);
  Tick(true);
  EXPECT_EQ(s().SelectWindowVisible, 1);
  EXPECT_EQ(s().Flg(1), kUntouched);
  EXPECT_EQ(s().TaskNo, 3111);
  EXPECT_GT(Silver(1), 10);
  EXPECT_GT(Count(img().DispImage, kMessageBand, kWhite), 30);
  EXPECT_GT(CountNot(img().DispImage, kPlaceLabel, kScene), 100);
  Tick(true);
  EXPECT_EQ(s().Flg(1), 1) << "the next click picks";
}

TEST_F(ChoiceTest, HideItemHidesTheChoicesUntilTheNextPress) {
  StartChoice(kTwo);
  HideWindowItemClick(g());
  EXPECT_EQ(s().SelectWindowVisible, 0);
  Hover(300, 200);
  s().ReturnGuard = 0;
  Hold(Key::Return, true);
  Tick();
  Hold(Key::Return, false);
  EXPECT_EQ(s().SelectWindowVisible, 1);
  EXPECT_EQ(s().Flg(1), kUntouched);
}

TEST_F(ChoiceTest, SkipModeEndsAtAChoice) {
  StartChoice(kTwo);
  s().SkipMode = 1;
  Tick();
  EXPECT_EQ(s().SkipMode, 0);
  EXPECT_EQ(s().TaskNo, 3111);
}

TEST_F(ChoiceTest, AnEntryWithNothingToPickIsReportedAndTheStoryGoesOn) {
  struct Case {
    int entry;
    const char* names;
  };
  for (const Case& c : {Case{kNone, "Choice 4"}, Case{kMissing, "Message 99"}}) {
    f.host.messageBoxes.clear();
    s().TaskNo = 0;
    s().Save.CurrentMessage = kSaid;
    img().DispImage.Fill(kScreen);
    ChoiceCommand(g(), c.entry);
    EXPECT_EQ(s().SelectCount, 0) << c.entry;
    EXPECT_EQ(s().TaskNo, 0) << "the script goes on at the next tick";
    EXPECT_EQ(s().Flg(1), kUntouched);
    ASSERT_EQ(f.host.messageBoxes.size(), 1u) << c.entry;
    EXPECT_NE(f.host.messageBoxes[0].find(c.names), std::string::npos) << f.host.messageBoxes[0];
    EXPECT_EQ(CountNot(img().DispImage, {0, 0, 640, 480}, kScreen), 0) << "the screen stays";
  }
}

TEST_F(ChoiceTest, TheScriptGoesOnAfterAnEntryWithNothingToPick) {
  s().ScriptBanks[0] = Cmd(311, kNone);
  s().ScriptBanks[1] = Cmd(251, 0, 2);  // a wait for a press
  s().Save.ScriptPos = -1;
  s().TaskNo = 0;
  MainTick(g());
  EXPECT_EQ(s().TaskNo, 0);
  EXPECT_EQ(f.host.messageBoxes.size(), 1u);
  MainTick(g());
  EXPECT_EQ(s().TaskNo, 2512) << "the command after the choice ran";
  EXPECT_EQ(s().Flg(1), kUntouched);
}

TEST_F(ChoiceTest, ADamagedArchiveIsReportedWithoutACrash) {
  std::filesystem::remove(f.dir / "MESSAGE.DAT");
  s().Save.CurrentMessage = 0;
  ChoiceCommand(g(), kTwo);
  EXPECT_EQ(s().TaskNo, 0);
  ASSERT_EQ(f.host.messageBoxes.size(), 1u);
  EXPECT_NE(f.host.messageBoxes[0].find("MESSAGE.DAT"), std::string::npos) << f.host.messageBoxes[0];
}

}  // namespace
}  // namespace polmea::test
