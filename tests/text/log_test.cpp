// SPDX-License-Identifier: GPL-3.0-or-later
// The message log: push, clear, and stepping back through it from the wait.

#include "flow/input.h"
#include "text/message_display.h"
#include "text/message_log.h"
#include "text/message_window.h"
#include "support/text_fixture.h"

namespace polmea::test {
namespace {

constexpr Color kWhite{255, 255, 255};
constexpr Color kSilver{192, 192, 192};
constexpr Rect kTextArea{20, 372, 504, 105};

class LogTest : public TextTest {
 protected:
  LogTest() {
    std::vector<std::vector<std::u16string>> messages;
    for (int n = 1; n <= 25; ++n) messages.push_back({u"第" + std::u16string(static_cast<size_t>(n % 7 + 1), u'話')});
    WriteMessages(messages);
    s().Save.PopupMenuOn = 1;
  }
  // Clicks the back button during the wait.
  void ClickBack() {
    f.host.mouseX = 600;
    f.host.mouseY = 440;
    s().Clicked = 1;
    Tick();
  }
  // What is in the text area of the screen.
  int Shows(Color c) { return Count(img().DispImage, kTextArea, c); }
};

TEST_F(LogTest, KeepsTheLastTwentyNumbersNewestFirst) {
  for (int n = 1; n <= 25; ++n) AddMsgLog(g(), n);
  for (int i = 1; i <= 20; ++i) EXPECT_EQ(s().MsgLog[i], 26 - i) << i;
  s().MsgLogPos = 4;
  ClearMsgLog(g());
  for (int i = 1; i <= 20; ++i) EXPECT_EQ(s().MsgLog[i], 0);
  EXPECT_EQ(s().MsgLogPos, 0);
  EXPECT_FALSE(CanStepBack(g()));
}

TEST_F(LogTest, NoStepBackUntilTwoMessagesArePushedAfterAClear) {
  ClearMsgLog(g());
  ShowAndReveal(1);
  EXPECT_FALSE(CanStepBack(g()));
  s().TaskNo = 0;
  ShowAndReveal(2);
  EXPECT_TRUE(CanStepBack(g()));
}

TEST_F(LogTest, StepBackShowsTheOlderMessageInSilverAndTheNextClicksReturnThenAdvance) {
  ShowAndReveal(10);
  s().TaskNo = 0;
  ShowAndReveal(11);
  ASSERT_GT(Shows(kWhite), 0);
  Image newest = img().DispImage;

  ClickBack();
  EXPECT_EQ(s().TaskNo, 3011);
  EXPECT_EQ(s().ShowingLog, 1);
  EXPECT_EQ(s().MsgLogPos, 2);
  EXPECT_EQ(s().Clicked, 0);
  EXPECT_EQ(s().ReturnGuard, 10);
  EXPECT_EQ(Shows(kWhite), 0);
  EXPECT_GT(Shows(kSilver), 0);
  EXPECT_EQ(s().MsgLineLengths[1], 10 % 7 + 2) << "message 10 is laid out";
  EXPECT_FALSE(CanStepBack(g())) << "entry 3 is empty";

  // The back button is off now: the click on it returns to the newest.
  ClickBack();
  EXPECT_EQ(s().TaskNo, 3011);
  EXPECT_EQ(s().ShowingLog, 0);
  EXPECT_EQ(s().MsgLogPos, 1);
  EXPECT_EQ(CountNot(img().DispImage, kTextArea, kFrame), CountNot(newest, kTextArea, kFrame));
  for (int y = kTextArea.y; y < kTextArea.y + kTextArea.h; ++y)
    for (int x = kTextArea.x; x < kTextArea.x + kTextArea.w; ++x)
      ASSERT_EQ(img().DispImage.Pixel(x, y), newest.Pixel(x, y)) << "the newest message in white, " << x << "," << y;
  EXPECT_EQ(s().MsgLineLengths[1], 11 % 7 + 2);

  f.host.mouseX = 100;
  f.host.mouseY = 100;
  s().Clicked = 1;
  Tick();
  EXPECT_EQ(s().TaskNo, 0);
}

TEST_F(LogTest, NineteenStepsBackAtMost) {
  for (int n = 1; n <= 25; ++n) {
    s().TaskNo = 0;
    ShowAndReveal(n);
  }
  for (int step = 1; step <= 19; ++step) {
    ASSERT_TRUE(CanStepBack(g())) << step;
    ClickBack();
    EXPECT_EQ(s().MsgLogPos, step + 1);
    EXPECT_EQ(s().MsgLineLengths[1], (25 - step) % 7 + 2);
  }
  EXPECT_EQ(s().MsgLogPos, 20);
  EXPECT_FALSE(CanStepBack(g()));
  // A pending request from the menu does not walk off the end of the log.
  RewindItemClick(g());
  Tick();
  EXPECT_EQ(s().MsgLogPos, 20);
  EXPECT_EQ(s().RewindRequest, 0);
  EXPECT_EQ(s().ShowingLog, 1);
}

TEST_F(LogTest, MenuRequestStepsBackOnTheNextWaitTick) {
  ShowAndReveal(3);
  s().TaskNo = 0;
  ShowAndReveal(4);
  s().MsgWaitTicks = 8;
  RewindItemClick(g());
  EXPECT_EQ(s().ShowingLog, 0) << "only the wait takes the request";
  Tick();
  EXPECT_EQ(s().RewindRequest, 0);
  EXPECT_EQ(s().ShowingLog, 1);
  EXPECT_EQ(s().MsgLogPos, 2);
  EXPECT_EQ(s().MsgWaitTicks, 0);
  EXPECT_EQ(s().TaskNo, 3011);
  // While the older message shows, the wait does not count and the cursor
  // is not drawn.
  img().DispImage.Fill(kWaitCursor, kScreen);
  TenthsTick(g());
  Tick();
  EXPECT_EQ(s().MsgWaitTicks, 0);
  EXPECT_EQ(Count(img().DispImage, kWaitCursor, kScreen), 32 * 32);
}

}  // namespace
}  // namespace polmea::test
