// SPDX-License-Identifier: GPL-3.0-or-later
// Task 999: what a loaded record rebuilds, and what it leaves out.
#include <gtest/gtest.h>

#include <climits>

#include "core/engine_flags.h"
#include "core/game.h"
#include "core/tasks.h"
#include "flow/popup_menu.h"
#include "flow/tick.h"
#include "save/restore.h"
#include "save/save_menus.h"
#include "save/save_slots.h"
#include "script/script_archive.h"
#include "sound/sound.h"
#include "sound/sound_fixture.h"
#include "support/fixture.h"

namespace polmea {
namespace {

using test::Cmd;
using test::GameFixture;

// Script 1 waits at its label; scripts 2 and 4 begin with telling commands.
const std::map<int, std::vector<ScriptCommand>> kScripts = {
    {1, {Cmd(281, 1), Cmd(251, 0, 2), Cmd(201, 1)}},
    {2, {Cmd(281, 22)}},
    {4, {Cmd(281, 44)}},
};

// BgPicture stays 0 here, so the background comes from BgArg2, BgArg3 and BgArg4, used as red,
// green and blue. RestoreGame does not jump straight into the script: it prepares the picture,
// sets the dissolve as the current task and leaves the script task in NextTaskNo to follow it.
TEST(Restore, AColourBackgroundIsFilledAndTheSceneDissolvesInToTheScript) {
  GameFixture f(kScripts);
  GameState& s = f.st();
  s.Save = SaveRecord{};
  s.Save.BgArg2 = 10;
  s.Save.BgArg3 = 20;
  s.Save.BgArg4 = 30;
  s.Save.CursorOn = 1;
  // A leftover delay from before the load; the zero expected below shows that RestoreGame clears
  // it.
  s.EffectDelay = 40;
  RestoreGame(*f.game);
  EXPECT_EQ(f.game->img.BgImage.Pixel(0, 0), (Color{10, 20, 30}));
  // Checked far from the first pixel as well, so that a fill covering only part of the image
  // fails.
  EXPECT_EQ(f.game->img.BgImage.Pixel(639, 479), (Color{10, 20, 30}));
  EXPECT_EQ(f.game->img.NextImage.Pixel(320, 240), (Color{10, 20, 30}));
  EXPECT_EQ(s.TaskNo, kTaskDissolve);
  EXPECT_EQ(s.NextTaskNo, kTaskScript);
  EXPECT_EQ(s.EffectDelay, 0);
  EXPECT_EQ(s.EffectStep, 0);
  EXPECT_TRUE(f.host.cursorVisible);
  EXPECT_FALSE(f.host.popupAttached);
  EXPECT_FALSE(f.host.closeEnabled);
  EXPECT_TRUE(f.host.messageBoxes.empty());
}

// A saved bank number of 0 means that no script was recorded, and the bank is then not touched. In
// the case {2, 0}, bank 2 loads script 2 and shows 22, while bank 3 still shows the 44 of script 4
// read beforehand. In {0, 4}, bank 2 was never filled, so its label stays 0.
TEST(Restore, SavedBanksAreLoadedAndABankSavedAsNoneKeepsWhatThisRunHas) {
  struct Case {
    int32_t bank2, bank3;
    int32_t wantBank2Label, wantBank3Label;
  } cases[] = {{2, 0, 22, 44}, {0, 4, 0, 44}, {2, 4, 22, 44}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bank2 << " " << c.bank3);
    GameFixture f(kScripts);
    GameState& s = f.st();
    ReadScript(*f.game, 4, 3);  // what this run had in bank 3
    s.Save = SaveRecord{};
    s.Save.Bank2Script = c.bank2;
    s.Save.Bank3Script = c.bank3;
    RestoreGame(*f.game);
    // The banks lie one after another in ScriptBanks: bank 2 begins at kBankCommands and bank 3 at
    // twice that. The p1 of the first command is the label that tells which script was loaded.
    EXPECT_EQ(s.ScriptBanks[kBankCommands].p1, c.wantBank2Label);
    EXPECT_EQ(s.ScriptBanks[2 * kBankCommands].p1, c.wantBank3Label);
    EXPECT_TRUE(f.host.messageBoxes.empty());
  }
}

// The sound state is rebuilt from flags in the record, not from what the mixer was doing. A sound
// effect restarts only if its loop flag is exactly 1.
TEST(Restore, MusicAndLoopingEffectsStartAgainButOneShotEffectsDoNot) {
  GameFixture f(kScripts);
  test::WriteTrack(f.dir / "Sound" / "M03.wav", 2000);
  for (const char* e : {"S04.wav", "S05.wav", "S06.wav"}) test::WriteTrack(f.dir / "Sound" / e, 500);
  GameState& s = f.st();
  s.Save = SaveRecord{};
  // This one field drives both popupAttached and closeEnabled; the first test leaves it 0 and
  // expects both to be off.
  s.Save.PopupMenuOn = 1;
  s.Flg(kFlgMusicTrack) = 3;
  s.Flg(kFlgMusicLoop) = 1;
  s.Flg(kFlgMusicRewind) = 1;
  s.Flg(FlgEffectNumber(1)) = 5;  // a one-shot effect
  s.Flg(FlgEffectLoop(1)) = 0;
  s.Flg(FlgEffectNumber(2)) = 4;  // looping
  s.Flg(FlgEffectLoop(2)) = 1;
  s.Flg(FlgEffectNumber(3)) = 6;  // a loop flag other than 1 is no loop
  s.Flg(FlgEffectLoop(3)) = 2;
  RestoreGame(*f.game);
  SoundReport r = ReportSound(*f.game);
  EXPECT_TRUE(r.music_playing);
  EXPECT_EQ(r.music_file, "Sound\\M03.wav");
  // The report counts effects from 0 while the flags count from 1, so se[0] belongs to
  // FlgEffectNumber(1) and se[1] to FlgEffectNumber(2).
  EXPECT_FALSE(r.se[0].playing);
  EXPECT_TRUE(r.se[1].playing);
  EXPECT_TRUE(r.se[1].looped);
  EXPECT_EQ(r.se[1].file, "Sound\\S04.wav");
  EXPECT_FALSE(r.se[2].playing);
  EXPECT_TRUE(f.host.popupAttached);
  EXPECT_TRUE(f.host.closeEnabled);
  EXPECT_TRUE(f.host.messageBoxes.empty());
}

TEST(Restore, TheAllZeroRecordResumesAtCommandZeroWithNothingOn) {
  GameFixture f(kScripts);
  GameState& s = f.st();
  test::WriteTrack(f.dir / "Sound" / "M02.wav", 2000);
  // Music, cursor, popup menu and close button are all turned on first, so the checks at the end
  // prove that the load switched them off.
  PlayBGM(*f.game, 2, 1, 1);
  f.host.cursorVisible = true;
  f.host.popupAttached = true;
  f.host.closeEnabled = true;
  s.TaskNo = kTaskMessageWait;
  ASSERT_TRUE(MenuItemClick(*f.game, TitleLoadItem(6)));  // a slot start-up made: all zero
  // The tick limit keeps a load that never reaches the key wait from hanging the test. The wait is
  // command 1 of script 1, hence the position 1 expected below.
  for (int i = 0; i < 30 && s.TaskNo != kTaskPressWait; ++i) MainTick(*f.game);
  EXPECT_EQ(s.TaskNo, kTaskPressWait);
  EXPECT_EQ(s.Save.ScriptPos, 1) << "command 0 of bank 1 ran first";
  EXPECT_FALSE(ReportSound(*f.game).music_playing);
  EXPECT_FALSE(f.host.cursorVisible);
  EXPECT_FALSE(f.host.popupAttached);
  EXPECT_FALSE(f.host.closeEnabled);
  EXPECT_EQ(f.game->img.DispImage.Pixel(10, 10), kBlack);
}

// Missing parts do not stop the restore: they are gathered into one message, joined by semicolons,
// and the dissolve starts all the same. A character's mask is the picture after its own, so 2500
// also asks for 2501. Character 1 has picture 0 and is not mentioned.
TEST(Restore, WhatTheRecordNamesButTheGameLacksIsReportedAndLeftOut) {
  GameFixture f(kScripts);
  GameState& s = f.st();
  s.Save = SaveRecord{};
  s.Save.BgPicture = 1500;
  s.Save.Char2Picture = 2500;
  s.Save.Char2X = 1 << 30;
  s.Save.ScriptPos = 50000;
  RestoreGame(*f.game);
  ASSERT_EQ(f.host.messageBoxes.size(), 1u);
  EXPECT_EQ(f.host.messageBoxes[0],
            "The saved game could not be rebuilt in full: picture 1500 (the background) is not in the picture "
            "archive; picture 2500 (character 2) is not in the picture archive; picture 2501 (the mask of "
            "character 2) is not in the picture archive; the script position 50001 lies outside the script, so "
            "the story starts again from its beginning.");
  // The position is one before the first command, so that advancing by one starts at command 0; in
  // the same way the saved 50000 is reported as 50001.
  EXPECT_EQ(s.Save.ScriptPos, -1);
  EXPECT_EQ(s.TaskNo, kTaskDissolve);

  // A bank that is not in the archive: ReadScript says which; the rest goes on.
  f.host.messageBoxes.clear();
  // A fresh record, so none of the pictures or positions reported above can show up again.
  s.Save = SaveRecord{};
  s.Save.Bank2Script = 7;
  s.Save.Bank3Script = 99;
  RestoreGame(*f.game);
  EXPECT_EQ(f.host.messageBoxes, (std::vector<std::string>{"Script Read Error No.7", "Script Read Error No.99"}));
  EXPECT_EQ(s.TaskNo, kTaskDissolve);
}

// A slot from elsewhere can hold the largest numbers a field takes: loaded
// from the title's menu and from the game's, it is reported in range (the
// mask after picture 2147483647 is 2147483648) and the game goes on.
TEST(Restore, ASlotOfExtremeNumbersLoadsFromBothMenusAndIsReportedInRange) {
  for (MenuItem item : {TitleLoadItem(4), LoadItem(4)}) {
    SCOPED_TRACE(MenuItemName(item));
    GameFixture f(kScripts);
    GameState& s = f.st();
    SaveRecord r{};
    // Flg is a plain array counted from 0, while kFlgPlace counts from 1. The place must not be 0,
    // since SlotCaption shows a record without a place as an unregistered slot.
    r.Flg[kFlgPlace - 1] = 3;
    r.BgPicture = INT32_MIN;
    // Picture plus one no longer fits in 32 bits here, so the mask number must be worked out in a
    // wider type to be reported as 2147483648 and not as a negative number.
    r.Char1Picture = r.Char2Picture = INT32_MAX;
    r.Char1X = r.Char2Y = INT32_MIN;
    r.Char1Y = r.Char2X = INT32_MAX;
    // Adding one would overflow; the message is expected to give 2147483647 itself, unlike the
    // 50001 reported for 50000.
    r.ScriptPos = INT32_MAX;
    r.SkipLabel = INT32_MIN;
    auto bytes = ToBytes(r);
    test::WriteBytes(f.dir / "Save04.dat", {bytes.begin(), bytes.end()});
    RefreshSlotCaptions(*f.game, item == LoadItem(4) ? SlotMenu::Load : SlotMenu::TitleLoad);
    ASSERT_TRUE(f.host.enabled[item]);
    ASSERT_TRUE(MenuItemClick(*f.game, item));
    for (int i = 0; i < 200 && s.TaskNo != kTaskPressWait; ++i) MainTick(*f.game);
    EXPECT_EQ(s.TaskNo, kTaskPressWait) << "the story starts again and waits at its first key wait";
    EXPECT_EQ(f.host.messageBoxes,
              std::vector<std::string>{
                  "The saved game could not be rebuilt in full: picture -2147483648 (the background) is not in the "
                  "picture archive; picture 2147483647 (character 1) is not in the picture archive; picture "
                  "2147483648 (the mask of character 1) is not in the picture archive; picture 2147483647 "
                  "(character 2) is not in the picture archive; picture 2147483648 (the mask of character 2) is not "
                  "in the picture archive; the script position 2147483647 lies outside the script, so the story "
                  "starts again from its beginning."});
  }
}

// The command only switches the task to kTaskRestore. The record is applied when the following
// tick runs that task, which is why the background is checked once before and once after it.
TEST(Restore, Command999RebuildsOnTheNextTickNotInTheSameOne) {
  GameFixture f({{1, {Cmd(999), Cmd(251, 0, 2)}}});
  GameState& s = f.st();
  MainTick(*f.game);  // InitGame
  s.Save.BgArg2 = 99;  // the record as a load left it
  MainTick(*f.game);
  EXPECT_EQ(s.TaskNo, kTaskRestore);
  EXPECT_EQ(s.Save.ScriptPos, 0);
  EXPECT_NE(f.game->img.BgImage.Pixel(0, 0), (Color{99, 0, 0}));
  MainTick(*f.game);
  EXPECT_EQ(f.game->img.BgImage.Pixel(0, 0), (Color{99, 0, 0}));
  EXPECT_EQ(s.TaskNo, kTaskDissolve);
}

}  // namespace
}  // namespace polmea
