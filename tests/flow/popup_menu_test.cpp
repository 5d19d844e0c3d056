// SPDX-License-Identifier: GPL-3.0-or-later
// The game menu: which items it offers in each task, the options dialog's
// effects, and the return to the title.
#include <gtest/gtest.h>

#include "core/engine_flags.h"
#include "core/game.h"
#include "core/tasks.h"
#include "flow/popup_menu.h"
#include "flow/startup.h"
#include "sound/sound.h"
#include "sound/sound_fixture.h"
#include "support/fixture.h"

namespace polmea {
namespace {

using test::Cmd;
using test::GameFixture;
using test::ReadBytes;

// The menu handlers are called directly on a started game, and a fake host records enabled items,
// timers, questions and full-screen requests. The Options fixture hooks the host's dialog
// callback, so that edit and ok stand for what the player does in it. ReturnToTitle starts from a
// waiting message with music and a sound effect playing, and answers the confirmation. Effects are
// then read from the game state, the sound reports and the bytes of Save00.dat. Sound moves only
// when a test advances it.
TEST(GameMenu, ItemsAreEnabledByTaskSwitchesAndLog) {
  struct Case {
    int32_t task;
    uint8_t saveAllowed, loadAllowed;
    int32_t olderMessage, logPos;
    bool rewind, hide, save, load;
  } cases[] = {
      {kTaskMessageWait, 1, 1, 12, 1, true, true, true, true},
      {kTaskChoiceWait, 1, 0, 12, 1, true, true, true, false},
      {kTaskMapWait, 1, 1, 12, 1, false, false, true, true},
      {kTaskMapWait, 0, 1, 12, 1, false, false, false, true},
      {kTaskDissolve, 1, 1, 12, 1, false, false, false, true},
      {kTaskPressWait, 1, 0, 12, 1, false, false, false, false},
      {kTaskTypeMessage, 1, 1, 12, 1, false, false, false, true},
      {kTaskMessageWait, 0, 0, 12, 1, true, true, false, false},
      {kTaskMessageWait, 1, 1, 0, 1, false, true, true, true},   // no older message
      {kTaskMessageWait, 1, 1, 12, 20, false, true, true, true},  // at the end of the log
  };
  GameFixture f;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "task " << c.task << " save " << int(c.saveAllowed) << " log pos " << c.logPos);
    GameState& s = f.st();
    s.TaskNo = c.task;
    s.Save.SaveAllowed = c.saveAllowed;
    s.Save.LoadAllowed = c.loadAllowed;
    s.MsgLog.fill(0);
    s.MsgLogPos = c.logPos;
    // The older message sits one entry after the current position: at position 1, a 12 in entry 2
    // allows Rewind and a 0 does not. At position 20 nothing is written, and Rewind must be off.
    if (c.logPos < 20) s.MsgLog[static_cast<size_t>(c.logPos) + 1] = c.olderMessage;
    // Both start non-zero, so the zeros checked below can only come from GameMenuOpening.
    s.MsgWaitTicks = 33;
    s.RewindRequest = 1;
    GameMenuOpening(*f.game);
    EXPECT_EQ(f.host.enabled[MenuItem::Rewind], c.rewind);
    EXPECT_EQ(f.host.enabled[MenuItem::HideWindow], c.hide);
    EXPECT_EQ(f.host.enabled[MenuItem::SaveMenu], c.save);
    EXPECT_EQ(f.host.enabled[MenuItem::LoadMenu], c.load);
    EXPECT_EQ(s.MsgWaitTicks, 0);
    EXPECT_EQ(s.RewindRequest, 0);
  }
}

// Captions are looked up by item alone, with no game started, so the slot items show their initial
// text and nothing from a save file.
TEST(GameMenu, EveryItemHasItsCaptionAndTheSlotItemsStartAsBuilt) {
  EXPECT_STREQ(MenuItemCaption(MenuItem::ReturnToTitle), "タイトルへ戻る");
  EXPECT_STREQ(MenuItemCaption(MenuItem::Options), "オプション");
  EXPECT_STREQ(MenuItemCaption(SaveItem(1)), "QuickSave");
  EXPECT_STREQ(MenuItemCaption(LoadItem(16)), "--未登録--");
  EXPECT_STREQ(MenuItemCaption(TitleLoadItem(2)), "--未登録--");
}

class Options : public ::testing::Test {
 protected:
  Options() {
    test::WriteTrack(f.dir / "Sound" / "M03.wav", 5000);
    f.host.fullScreenRequests.clear();  // the first start's
    // Runs in place of the dialog. The settings are copied before edit touches them, so seen holds
    // what the game passed in, and the returned ok tells OK from cancel.
    f.host.onOptions = [this](OptionSettings& o) {
      ++shown;
      seen = o;
      // Sampled inside the callback because the timer is on again once OptionsItemClick returns.
      tickOnInside = f.host.TimerOn(Timer::MainTick);
      edit(o);
      return ok;
    };
  }
  // Lets the music play on for `ms` as the sound timer would refill it.
  void Play(uint32_t ms) {
    // Time moves first, so that SoundTick works on the state after those milliseconds.
    f.host.audio.Advance(ms);
    SoundTick(*f.game);
  }
  GameFixture f;
  // By default the dialog is left with OK and no change; a test replaces edit or ok before the
  // click.
  std::function<void(OptionSettings&)> edit = [](OptionSettings&) {};
  bool ok = true;
  int shown = 0;
  OptionSettings seen;
  bool tickOnInside = true;
};

TEST_F(Options, TheDialogShowsTheStoredSettingsAndOkWithoutChangeDoesNothing) {
  f.st().System.SeOn = 0;
  f.st().System.EffectOn = 7;  // any non-zero byte is on
  PlayBGM(*f.game, 3, 1, 1);
  Play(1000);
  // Taken after a second of play, so a restarted track would show as a different position.
  const int32_t at = BgmPositionTenths(*f.game);
  const auto sysBefore = ReadBytes(f.dir / "Save00.dat");
  OptionsItemClick(*f.game);
  EXPECT_EQ(shown, 1);
  EXPECT_FALSE(tickOnInside) << "no tick runs while the dialog is up";
  EXPECT_TRUE(f.host.TimerOn(Timer::MainTick));
  EXPECT_FALSE(seen.SeOn);
  EXPECT_TRUE(seen.EffectOn);
  EXPECT_EQ(BgmPositionTenths(*f.game), at) << "no restart of the music";
  EXPECT_TRUE(f.host.fullScreenRequests.empty());
  EXPECT_EQ(ReadBytes(f.dir / "Save00.dat"), sysBefore) << "nothing changed, nothing written";
  // Memory goes from 7 to 1 while the file stays as it was: evening out the byte does not count as
  // a change worth writing.
  EXPECT_EQ(f.st().System.EffectOn, 1) << "OK stores every option as 0 or 1";
}

TEST_F(Options, MusicOffStopsTheTrackAndOnAgainInALaterVisitStaysSilent) {
  PlayBGM(*f.game, 3, 1, 1);
  Play(500);
  edit = [](OptionSettings& o) { o.BgmOn = false; };
  OptionsItemClick(*f.game);
  EXPECT_FALSE(BgmPlaying(*f.game));
  EXPECT_EQ(f.st().System.BgmOn, 0);
  // Byte 1292 of the system file holds BgmOn.
  EXPECT_EQ(ReadBytes(f.dir / "Save00.dat")[1292], 0) << "written at once";
  Play(30);  // the sound timer notes that the music stopped
  // The recorded track is now 0, so switching music on later finds nothing to play. That is the
  // difference from the next test.
  EXPECT_EQ(f.st().Flg(kFlgMusicTrack), 0);
  edit = [](OptionSettings& o) { o.BgmOn = true; };
  OptionsItemClick(*f.game);
  EXPECT_FALSE(BgmPlaying(*f.game));
  EXPECT_EQ(f.st().System.BgmOn, 1);
}

TEST_F(Options, MusicOnPlaysTheRecordedTrackFromItsBeginning) {
  PlayBGM(*f.game, 3, 1, 1);
  Play(1500);
  f.st().System.BgmOn = 0;  // switched off earlier, the track number still recorded
  // The mixer is stopped directly and no SoundTick follows, so kFlgMusicTrack still holds 3 when
  // the dialog opens.
  f.game->mixer.StopMusic();
  edit = [](OptionSettings& o) { o.BgmOn = true; };
  OptionsItemClick(*f.game);
  EXPECT_TRUE(BgmPlaying(*f.game));
  // The track was 1.5 seconds in, so position 0 means it was started anew.
  EXPECT_EQ(BgmPositionTenths(*f.game), 0);
  EXPECT_EQ(f.st().Flg(kFlgMusicRewind), 1);
}

// Three visits run in turn: OK with full screen on, OK with it off, and a cancel after switching
// it on.
TEST_F(Options, FullScreenFollowsEveryChangedOkAndNeverACancel) {
  f.st().System.FullScreenOn = 0;
  edit = [](OptionSettings& o) { o.FullScreenOn = true; };
  OptionsItemClick(*f.game);
  edit = [](OptionSettings& o) { o.FullScreenOn = false; };
  OptionsItemClick(*f.game);
  ok = false;
  edit = [](OptionSettings& o) { o.FullScreenOn = true; };
  OptionsItemClick(*f.game);
  ASSERT_FALSE(f.host.fullScreenRequests.empty());
  EXPECT_TRUE(f.host.fullScreenRequests.front());
  // A request made by the cancelled third visit would come last and be true.
  EXPECT_FALSE(f.host.fullScreenRequests.back());
  // FullScreen tries the depths in turn while the window system refuses.
  for (size_t i = 0; i + 1 < f.host.fullScreenRequests.size(); ++i) EXPECT_TRUE(f.host.fullScreenRequests[i]);
  EXPECT_EQ(f.st().System.FullScreenOn, 0);
  EXPECT_EQ(ReadBytes(f.dir / "Save00.dat")[1294], 0);
}

TEST_F(Options, TheOtherFourAreStoredAndWritten) {
  edit = [](OptionSettings& o) {
    o.MsgSpeedNormal = false;
    o.EffectOn = false;
    o.VoiceOn = false;
    o.SeOn = false;
  };
  OptionsItemClick(*f.game);
  const auto sys = ReadBytes(f.dir / "Save00.dat");
  // Bytes 1289 to 1294 hold the six options. The four switched off read 0; the untouched BgmOn at
  // 1292 and FullScreenOn at 1294 stay 1.
  EXPECT_EQ(std::vector<uint8_t>(sys.begin() + 1289, sys.begin() + 1295), (std::vector<uint8_t>{0, 0, 0, 1, 0, 1}));
  ok = false;
  edit = [](OptionSettings& o) { o.MsgSpeedNormal = true; };
  OptionsItemClick(*f.game);
  EXPECT_EQ(f.st().System.MsgSpeedNormal, 0) << "cancel keeps the settings";
}

// Label 2 first, then label 1 at position 3; the game waits at position 5.
const std::map<int, std::vector<ScriptCommand>> kTitleScript = {
    {1, {Cmd(281, 2), Cmd(251, 0, 2), Cmd(201, 1), Cmd(281, 1), Cmd(251, 0, 2), Cmd(251, 0, 2)}}};

class ReturnToTitle : public ::testing::Test {
 protected:
  // The script map is a parameter so that a derived fixture can use the same running game with
  // other labels.
  explicit ReturnToTitle(const std::map<int, std::vector<ScriptCommand>>& scripts = kTitleScript) : f(scripts) {
    test::WriteTrack(f.dir / "Sound" / "M03.wav", 5000);
    test::WriteTrack(f.dir / "Sound" / "S04.wav", 5000);
    GameState& s = f.st();
    s.TaskNo = kTaskMessageWait;
    s.Save.ScriptPos = 5;
    // Armed here, and the popup attached below, so that a test can see whether the return clears
    // them.
    s.Save.SkipArmed = 1;
    f.host.popupAttached = true;
    PlayBGM(*f.game, 3, 1, 1);
    PlaySE(*f.game, 2, 4, 1);
  }
  void Choose(bool answer) {
    // The answer has to be in place before the click, because the question is asked and answered
    // inside it.
    f.host.confirmAnswer = answer;
    ASSERT_TRUE(MenuItemClick(*f.game, MenuItem::ReturnToTitle));
    EXPECT_EQ(f.host.questions.back(), "タイトルに戻ります。");
    // The tick must run again after either answer.
    EXPECT_TRUE(f.host.TimerOn(Timer::MainTick));
  }
  bool AnySound() {
    SoundReport r = ReportSound(*f.game);
    return r.music_playing || r.se[0].playing || r.se[1].playing || r.se[2].playing || r.voice.playing;
  }
  GameFixture f;
};

TEST_F(ReturnToTitle, ConfirmedTheScriptGoesOnAfterLabel1WithEverySoundStopped) {
  Choose(true);
  GameState& s = f.st();
  // Positions count from 0, so label 1, the fourth command, is at 3. Label 2 at position 0 must
  // not be taken for it.
  EXPECT_EQ(s.Save.ScriptPos, 3);
  EXPECT_EQ(s.TaskNo, kTaskScript);
  EXPECT_EQ(s.Save.SkipArmed, 0);
  EXPECT_FALSE(f.host.popupAttached);
  EXPECT_FALSE(AnySound());
}

TEST_F(ReturnToTitle, CancelledNothingChanges) {
  Choose(false);
  GameState& s = f.st();
  EXPECT_EQ(s.Save.ScriptPos, 5);
  EXPECT_EQ(s.TaskNo, kTaskMessageWait);
  EXPECT_EQ(s.Save.SkipArmed, 1);
  EXPECT_TRUE(f.host.popupAttached);
  EXPECT_TRUE(BgmPlaying(*f.game));
  // The effect was started on channel 2, which is entry 1 of the report.
  EXPECT_TRUE(ReportSound(*f.game).se[1].playing);
}

class ReturnToTitleWithoutLabel1 : public ReturnToTitle {
 protected:
  // The only label is 2, so the search for label 1 fails. The script has positions 0 to 2; the
  // inherited position 5 serves as a value that must not move.
  ReturnToTitleWithoutLabel1() : ReturnToTitle({{1, {Cmd(281, 2), Cmd(251, 0, 2), Cmd(201, 1)}}}) {}
};

// Stopping the sounds and detaching the popup do not depend on finding the label; only the move in
// the script and the change of task do.
TEST_F(ReturnToTitleWithoutLabel1, ConfirmedTheSoundsStopButTheGameStaysInItsTask) {
  Choose(true);
  EXPECT_EQ(f.st().Save.ScriptPos, 5);
  EXPECT_EQ(f.st().TaskNo, kTaskMessageWait);
  EXPECT_FALSE(f.host.popupAttached);
  EXPECT_FALSE(AnySound());
}

TEST(QuitItem, AsksTheWindowToCloseWhichAsksThePlayer) {
  GameFixture f;
  ASSERT_TRUE(MenuItemClick(*f.game, MenuItem::Quit));
  EXPECT_TRUE(f.host.closeRequested);
  EXPECT_TRUE(f.host.questions.empty()) << "the window's close asks, not the item";
}

}  // namespace
}  // namespace polmea
