// SPDX-License-Identifier: GPL-3.0-or-later
// What the player sets around the message window: the text speed, and
// auto-forward, which goes on by itself once a message is read.

#include <memory>

#include "core/game.h"
#include "platform/mixer.h"
#include "text/message_display.h"
#include "text/message_window.h"
#include "support/text_fixture.h"

namespace polmea::test {
namespace {

class ComfortTest : public TextTest {
 protected:
  ComfortTest() {
    // Lines of 3, 0 and 4 characters: 8 ticks at the game's own speed; and
    // one of a single character.
    WriteMessages({{u"一二三", u"", u"四五六七"}, {u"八"}});
    f.host.processStepMs = 0;  // the test moves the clock
  }

  // Ticks the wait with the clock at `ms` from now; the task after.
  int32_t TickAt(uint32_t ms) {
    f.host.clock = start + ms;
    MainTick(g());
    return s().TaskNo;
  }

  // Into the wait, and its first tick, at which auto-forward starts counting.
  void Arrive(int32_t number) {
    ShowAndReveal(number);
    start = f.host.clock;
    ASSERT_EQ(TickAt(0), 3011);
  }

  uint32_t start = 0;
};

TEST_F(ComfortTest, TextSpeedScalesTheTicksOfBothSpeedsAndAHundredIsTheGamesOwn) {
  struct Case {
    int percent;
    bool fast;  // "速い" without CtrlSkipOn types as "普通" does
    int ticks;
  };
  const Case cases[] = {{100, false, 8}, {100, true, 8}, {200, false, 4}, {200, true, 4},
                        {300, false, 3}, {50, false, 16}, {10, false, 80}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.percent << "% fast " << c.fast);
    g().settings.textSpeedPercent = c.percent;
    s().System.MsgSpeedNormal = !c.fast;
    Command(1);
    img().WindowImage.Fill(kMessageBand, kLayer);
    EXPECT_EQ(TicksWhile(3010), c.ticks);
    EXPECT_EQ(s().TaskNo, 3011);
    // Every cell typed, and the one after each line: 4 + 2 + 5.
    EXPECT_EQ(Count(img().DispImage, kMessageBand, kLayer), 11 * 21 * 21);
  }
}

TEST_F(ComfortTest, TextSpeedLeavesTheHurryToCtrlSkip) {
  g().settings.textSpeedPercent = 10;
  s().Save.CtrlSkipOn = 1;
  s().System.MsgSpeedNormal = 0;
  Command(1);
  EXPECT_EQ(TicksWhile(3010), 1) << "速い with CtrlSkipOn still shows the message whole at once";
}

TEST_F(ComfortTest, AutoForwardGoesOnAfterTheDelayForTheMessagesLengthAndNotBefore) {
  g().settings.autoForward = true;
  g().settings.autoForwardDelayMs = 1000;
  for (auto [number, cells] : {std::pair{1, 7}, std::pair{2, 1}}) {
    SCOPED_TRACE(number);
    Arrive(number);
    const uint32_t delay = 1000 + kAutoForwardMsPerCell * cells;
    EXPECT_EQ(AutoForwardDelayMs(1000, cells), delay);
    EXPECT_EQ(TickAt(delay - 1), 3011);
    EXPECT_EQ(TickAt(delay), 0);
    EXPECT_EQ(s().ReturnGuard, 10) << "gone on as a click goes on";
  }
}

TEST_F(ComfortTest, AutoForwardWaitsForTheVoiceToEnd) {
  g().settings.autoForward = true;
  g().settings.autoForwardDelayMs = 1000;
  auto clip = MakeClip(44100, 2, std::vector<float>(2 * 44100, 0.1f));
  Arrive(2);
  g().mixer.LoadBuffer(Mixer::kVoiceBuffer, clip, "voice");
  g().mixer.PlayBuffer(Mixer::kVoiceBuffer, false);
  EXPECT_EQ(TickAt(60000), 3011) << "the voice still speaks";
  g().mixer.StopBuffer(Mixer::kVoiceBuffer);
  EXPECT_EQ(TickAt(60001), 3011) << "the delay starts when the voice ends";
  EXPECT_EQ(TickAt(60001 + 1049), 3011);
  EXPECT_EQ(TickAt(60001 + 1050), 0);
}

TEST_F(ComfortTest, AutoForwardLeavesWhatTheGameTimesOrHoldsAlone) {
  g().settings.autoForward = true;
  g().settings.autoForwardDelayMs = 0;
  struct Case {
    const char* what;
    int16_t p2, p3;
    bool hidden, off;
  };
  const Case cases[] = {
      {"switched off", 0, 0, false, true},
      {"a message that cannot be clicked through", -2, 0, false, false},
      {"a message with its own time-out, whose call stays the game's", 0, 50, false, false},
      {"the window hidden by the player", 0, 0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g().settings.autoForward = !c.off;
    ShowAndReveal(2, c.p2, c.p3);
    if (c.hidden) HideWindowItemClick(g());
    start = f.host.clock;
    for (uint32_t ms : {0u, 100u, 2000u}) EXPECT_EQ(TickAt(ms), 3011) << ms;
  }
}

}  // namespace
}  // namespace polmea::test
