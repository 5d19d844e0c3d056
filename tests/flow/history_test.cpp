// SPDX-License-Identifier: GPL-3.0-or-later
// The history read back from the log, the game standing still under it,
// and the quick keys with their notices.

#include <filesystem>
#include <string>
#include <vector>

#include "core/notices.h"
#include "flow/history.h"
#include "flow/input.h"
#include "flow/player_keys.h"
#include "flow/player_settings.h"
#include "save/save_slots.h"
#include "text/message_display.h"
#include "text/message_log.h"
#include "support/text_fixture.h"

namespace polmea::test {
namespace {

// Follows the message log as the player meets it: read back as history lines, opened over a game
// that stands still, and reached with the wheel. The quick save and load keys and the notices of
// the settings are tested on the same fixture. ShowAndReveal puts a message in the log and leaves
// the game in task 3011, waiting on the player, which is the state the keys are tried from. The
// conditions of each key are then changed through the state and the save record.
class HistoryTest : public TextTest {
 protected:
  HistoryTest() {
    // The four lists become messages 1 to 4, one string to a line: a speaker with two lines, plain
    // narration, empty brackets, and brackets with text after them.
    WriteMessages({{u"【ミナ】", u"おはよう。", u"今日は晴れ。"}, {u"風が吹いた。"}, {u"【】"}, {u"【名前】です"}});
    // Message 1 is voiced.
    WriteBytes(f.dir / "Voice/00000/V00001.wav", {'R', 'I', 'F', 'F'});
  }
};

TEST_F(HistoryTest, ListsTheLogOldestFirstWithSpeakerLinesAndVoice) {
  for (int32_t n : {1, 2, 3, 4}) ShowAndReveal(n);
  const std::vector<HistoryLine> h = History(g());
  ASSERT_EQ(h.size(), 4u);
  EXPECT_EQ(h[0].number, 1);
  // The bracketed first line turns into the speaker, without its brackets, and is left out of the
  // lines below.
  EXPECT_EQ(h[0].speaker, "ミナ");
  EXPECT_EQ(h[0].lines, (std::vector<std::string>{"おはよう。", "今日は晴れ。"}));
  // The name is expected with backslashes, though the file was written under a path with slashes.
  EXPECT_EQ(h[0].voiceFile, "Voice\\00000\\V00001.wav");
  EXPECT_EQ(h[1].number, 2);
  EXPECT_EQ(h[1].speaker, "") << "narration";
  EXPECT_EQ(h[1].lines, (std::vector<std::string>{"風が吹いた。"}));
  EXPECT_EQ(h[1].voiceFile, "");
  // Brackets with nothing inside, or text after them, are no speaker.
  EXPECT_EQ(h[2].speaker, "");
  // A first line that names no speaker stays in the text, so nothing of the message is lost.
  EXPECT_EQ(h[2].lines, (std::vector<std::string>{"【】"}));
  EXPECT_EQ(h[3].speaker, "");
  EXPECT_EQ(HistoryNumbers(g()), (std::vector<int32_t>{1, 2, 3, 4}));
}

TEST_F(HistoryTest, HoldsTheLastTwentyLikeTheRewindAndEmptiesWithIt) {
  // 25 numbers go into a log that holds 20: the first five, 100 to 104, drop out and 105 to 124
  // remain.
  for (int i = 0; i < 25; ++i) AddMsgLog(g(), 100 + i);
  const std::vector<int32_t> numbers = HistoryNumbers(g());
  ASSERT_EQ(numbers.size(), 20u);
  EXPECT_EQ(numbers.front(), 105);
  EXPECT_EQ(numbers.back(), 124);
  ClearMsgLog(g());
  EXPECT_TRUE(History(g()).empty());
}

TEST_F(HistoryTest, AVoiceReplaysOnlyForALineOfTheLogThatHasOne) {
  // With only message 2 in the log, message 1 is refused although its voice file exists. Message 2
  // is refused further on for the opposite reason: it is in the log but has no file.
  ShowAndReveal(2);
  EXPECT_FALSE(PlayHistoryVoice(g(), 1)) << "not in the log";
  ShowAndReveal(1);
  EXPECT_FALSE(PlayHistoryVoice(g(), 2)) << "no voice file";
  EXPECT_TRUE(PlayHistoryVoice(g(), 1));
}

TEST_F(HistoryTest, OpenTheGameStandsStillAndClosingReturnsWhereItWas) {
  s().Save.PopupMenuOn = 1;
  // Starts a message and leaves it typing in task 3010; TicksWhile then runs it out to the wait in
  // 3011.
  Command(2);
  EXPECT_FALSE(OpenHistory(g())) << "not while the message types out";
  TicksWhile(3010);
  ASSERT_EQ(s().TaskNo, 3011);
  ASSERT_TRUE(OpenHistory(g()));
  // Kept to show that both counters freeze: in task 3011 each call of TenthsTick would otherwise
  // add one to both, 50 over the loop.
  const int32_t ticks100 = s().Tick100, waited = s().MsgWaitTicks;
  f.host.keys[static_cast<int>(Key::Return)] = true;
  DispImageMouseDown(g(), MouseButton::Left);
  for (int i = 0; i < 50; ++i) {
    MainTick(g());
    TenthsTick(g());
  }
  EXPECT_EQ(s().TaskNo, 3011) << "neither the held key nor the click went to the game";
  EXPECT_EQ(s().Clicked, 0);
  EXPECT_EQ(s().Tick100, ticks100);
  EXPECT_EQ(s().MsgWaitTicks, waited);
  // Let go before closing, so that the next tick meets no key and the wait can be seen to have
  // survived.
  f.host.keys[static_cast<int>(Key::Return)] = false;
  CloseHistory(g());
  EXPECT_FALSE(HistoryOpen(g()));
  MainTick(g());
  EXPECT_EQ(s().TaskNo, 3011);
  s().Clicked = 1;
  MainTick(g());
  EXPECT_EQ(s().TaskNo, 0) << "and the game goes on from there";
}

// The wheel up steps back while the rewind can, then goes on into the
// history; the wheel down comes out of it onto the same older message, and
// then returns to the newest as before.
TEST_F(HistoryTest, TheWheelUpPastTheOldestMessageOpensTheHistoryAndDownLeavesItWhereTheGameWas) {
  s().Save.PopupMenuOn = 1;
  ShowAndReveal(1);
  ShowAndReveal(2);
  ASSERT_TRUE(LogBackKey(g(), true));
  EXPECT_FALSE(HistoryOpen(g())) << "a step back is there: the rewind takes it";
  // The key call only asks for the step back; the older message comes up in the tick.
  MainTick(g());
  // Positions count back from the newest message: 1 is the newest, 2 the one before it.
  ASSERT_EQ(s().MsgLogPos, 2);
  ASSERT_EQ(s().ShowingLog, 1);
  const Image& pic = g().img.DispImage;
  // A copy is needed because pic refers to the live picture and would follow any redraw.
  const std::vector<uint8_t> shown(pic.Data(), pic.Data() + pic.Size());
  ASSERT_TRUE(LogBackKey(g(), true)) << "message 1 is the oldest: on into the history";
  EXPECT_TRUE(HistoryOpen(g()));
  EXPECT_EQ(s().RewindRequest, 0) << "no step asked past the end of the log";
  EXPECT_FALSE(LogBackKey(g(), true)) << "further up is the history's own scrolling";
  // Ticks under the open history must not touch the game, which the position and the picture
  // compared below would show.
  for (int i = 0; i < 5; ++i) MainTick(g());
  ASSERT_TRUE(LogForwardKey(g()));
  EXPECT_FALSE(HistoryOpen(g()));
  EXPECT_EQ(s().TaskNo, 3011);
  EXPECT_EQ(s().MsgLogPos, 2) << "still on the older message";
  EXPECT_EQ(s().ShowingLog, 1);
  EXPECT_EQ(std::vector<uint8_t>(pic.Data(), pic.Data() + pic.Size()), shown) << "the same picture";
  ASSERT_TRUE(LogForwardKey(g()));
  EXPECT_EQ(s().ShowingLog, 0) << "the next turn down returns to the newest";
  EXPECT_EQ(s().MsgLogPos, 1);
  EXPECT_FALSE(HistoryOpen(g()));
}

TEST_F(HistoryTest, TheWheelUpOpensTheHistoryOnlyWhereThePlayerReads) {
  struct Case {
    const char* what;
    bool menuAttached;
    int32_t task;
    bool opens;
  };
  // The task decides, not the menu: the message wait and the choice wait open the history, even
  // with no menu attached, while typing and the title do not.
  const Case cases[] = {
      {"one message only: no step back", true, 3011, true},
      {"the game menu not attached", false, 3011, true},
      {"the choices waiting", true, 3111, true},
      {"the message typing out", true, 3010, false},
      {"the title", true, 9011, false},
  };
  s().Save.PopupMenuOn = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // With a single message in the log there is no step back to take, so the key either opens the
    // history or does nothing.
    ClearMsgLog(g());
    ShowAndReveal(2);
    s().TaskNo = c.task;
    EXPECT_EQ(LogBackKey(g(), c.menuAttached), c.opens);
    EXPECT_EQ(HistoryOpen(g()), c.opens);
    EXPECT_EQ(s().RewindRequest, 0);
    EXPECT_EQ(s().TaskNo, c.task);
    // Shuts the history a row may have opened, so that the next row starts without it.
    CloseHistory(g());
  }
}

TEST_F(HistoryTest, QuickSaveKeySavesOnlyWhereTheSaveButtonCouldBePressed) {
  struct Case {
    const char* what;
    bool menuOn, saveAllowed, showingLog, hidden;
    bool saves;
  };
  // The first row meets every condition and saves; each later row breaks exactly one of them.
  const Case cases[] = {
      {"waiting on a message", true, true, false, false, true},
      {"the game menu off", false, true, false, false, false},
      {"saving not allowed", true, false, false, false, false},
      {"an older message on screen", true, true, true, false, false},
      {"the window hidden", true, true, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A file left by the saving row would make CheckSaveFile succeed in the rows that must not
    // save.
    std::filesystem::remove(f.dir / "Save01.dat");
    f.host.notices.clear();
    ShowAndReveal(2);
    s().Save.PopupMenuOn = c.menuOn;
    s().Save.SaveAllowed = c.saveAllowed;
    s().ShowingLog = c.showingLog;
    s().TextWindowVisible = c.hidden ? 0 : 1;
    EXPECT_EQ(QuickSaveKey(g()), c.saves);
    EXPECT_EQ(CheckSaveFile(g(), 1), c.saves);
    EXPECT_EQ(f.host.notices, c.saves ? std::vector<std::string>{"スロット1にセーブしました"}
                                      : std::vector<std::string>{});
    EXPECT_EQ(s().TaskNo, 3011) << "the key does not answer the wait";
  }
  // The showing log and the visible window are put right after the last row, so only the task
  // stands in the way of the save.
  s().TaskNo = 1510;
  s().ShowingLog = 0;
  s().TextWindowVisible = 1;
  EXPECT_FALSE(QuickSaveKey(g())) << "nor during a transition";
}

TEST_F(HistoryTest, QuickLoadKeyLoadsSlotOneOnlyWhenItHoldsAGameAndLoadingIsAllowed) {
  ShowAndReveal(2);
  // Loading is allowed from the start, so the first refusal can only come from the empty slot.
  s().Save.LoadAllowed = 1;
  EXPECT_FALSE(QuickLoadKey(g())) << "no quick save yet";
  s().Save.PopupMenuOn = s().Save.SaveAllowed = 1;
  s().Flg(11) = 3;  // at a place, as a loadable slot is
  ASSERT_TRUE(QuickSaveKey(g()));
  // Switched off after the save, so the refusal comes from the running game's record and not from
  // the one in the slot.
  s().Save.LoadAllowed = 0;
  EXPECT_FALSE(QuickLoadKey(g()));
  s().Save.LoadAllowed = 1;
  f.host.notices.clear();
  ASSERT_TRUE(QuickLoadKey(g()));
  EXPECT_EQ(s().TaskNo, 1510) << "the load fades out into the restore";
  EXPECT_EQ(s().NextTaskNo, 999);
  EXPECT_EQ(s().MsgLogPos, 0) << "the log is the left game's";
  EXPECT_EQ(f.host.notices, std::vector<std::string>{"スロット1をロードしました"});
}

TEST_F(HistoryTest, SettingsThePlayerSwitchesRaiseTheirNotices) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"autoforward", "on"}, "オート オン"},        {{"autoforward", "off"}, "オート オフ"},
      {{"skip-read-only", "on"}, "既読スキップ オン"}, {{"volume", "music", "40"}, "ＢＧＭ音量 40"},
      {{"volume", "effects", "0"}, "効果音音量 0"},    {{"volume", "voices", "55"}, "ボイス音量 55"},
      {{"volume", "all", "100"}, "全体音量 100"},
  };
  for (const auto& [words, notice] : cases) {
    f.host.notices.clear();
    // An empty answer means the value was taken; a refused one, such as the volume of 101 below,
    // returns a text.
    EXPECT_EQ(SetSetting(g(), words), "");
    EXPECT_EQ(f.host.notices, std::vector<std::string>{notice}) << words[0];
  }
  f.host.notices.clear();
  EXPECT_NE(SetSetting(g(), {"volume", "music", "101"}), "");
  EXPECT_EQ(SetSetting(g(), {"textspeed", "200"}), "");
  EXPECT_TRUE(f.host.notices.empty()) << "a refused value and the text speed say nothing";
  AutoForwardKey(g());
  EXPECT_TRUE(g().settings.autoForward);
  EXPECT_EQ(f.host.notices, std::vector<std::string>{"オート オン"});
}

}  // namespace
}  // namespace polmea::test
