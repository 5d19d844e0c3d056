// SPDX-License-Identifier: GPL-3.0-or-later
// The save and load menus: captions rebuilt from the slot files, which items
// can be chosen, and what a save or a load does.
#include <gtest/gtest.h>

#include "core/game.h"
#include "core/tasks.h"
#include "flow/popup_menu.h"
#include "flow/startup.h"
#include "flow/tick.h"
#include "platform/utf.h"
#include "save/save_menus.h"
#include "save/save_slots.h"
#include "save/slot_captions.h"
#include "support/fixture.h"

namespace polmea {
namespace {

using test::Cmd;
using test::GameFixture;
using test::ReadBytes;
using test::WriteBytes;

namespace fs = std::filesystem;

// The captions compared below are UTF-8 std::strings, so the empty-slot text is converted once
// here.
const std::string kEmpty = ToUtf8(kEmptySlotCaption);

// Writes a slot file straight to disk, without going through the game's own save code. The array
// counts from 0 while GameState::Flg counts from 1, so Flg[10] is the place that other tests set
// as Flg(11), and Flg[129] is the day set as Flg(130).
void WriteSlot(GameFixture& f, int slot, int16_t place, int16_t day = 0) {
  SaveRecord r{};
  r.Flg[10] = place;
  r.Flg[129] = day;
  auto bytes = ToBytes(r);
  WriteBytes(f.dir / SaveFileName(slot), {bytes.begin(), bytes.end()});
}

// Only slot 3 gets a place and a day. Day 5 shows as 10/05, since days count from 1 October as day
// 1.
TEST(SlotMenus, EveryMenuReadsTheSlotsAndOnlyTheInGameLoadMenuGreysEmptySlots) {
  GameFixture f;
  WriteSlot(f, 3, 503, 5);
  struct Case {
    SlotMenu menu;
    bool emptyEnabled;
  } cases[] = {{SlotMenu::Save, true}, {SlotMenu::Load, false}, {SlotMenu::TitleLoad, true}};
  for (const Case& c : cases) {
    RefreshSlotCaptions(*f.game, c.menu);
    for (int slot = 1; slot <= 16; ++slot) {
      const MenuItem item = SlotMenuItem(c.menu, slot);
      if (slot == 3) {
        EXPECT_EQ(f.host.captions[item], " 10/05\xE3\x80\x80\xE3\x80\x80噴水\t" + FileTimeOf(f.dir / "Save03.dat"));
        // The expected caption above calls FileTimeOf itself, so an empty time would match on both
        // sides. The fixed length of 14 rules that out.
        EXPECT_EQ(FileTimeOf(f.dir / "Save03.dat").size(), 14u);
        EXPECT_TRUE(f.host.enabled[item]);
      } else {
        EXPECT_EQ(f.host.captions[item], kEmpty) << MenuItemName(item);
        EXPECT_EQ(f.host.enabled[item], c.emptyEnabled) << MenuItemName(item);
      }
    }
  }
  EXPECT_TRUE(f.host.messageBoxes.empty());
}

// Refreshing the captions is enough to make the missing file again, filled from the live save
// record. Day 32 runs past October's 31 days and so must show as 11/01.
TEST(SlotMenus, ASlotDeletedWhileTheGameRunsComesBackHoldingTheGame) {
  GameFixture f;
  fs::remove(f.dir / "Save05.dat");
  f.st().Flg(11) = 801;
  f.st().Flg(130) = 32;
  RefreshSlotCaptions(*f.game, SlotMenu::Save);
  std::vector<uint8_t> file = ReadBytes(f.dir / "Save05.dat");
  auto live = ToBytes(f.st().Save);
  EXPECT_EQ(file, std::vector<uint8_t>(live.begin(), live.end()));
  EXPECT_EQ(f.host.captions[SaveItem(5)], " 11/01\xE3\x80\x80\xE3\x80\x80駅\t" + FileTimeOf(f.dir / "Save05.dat"));
}

// A slot counts as damaged here by its length, 312 bytes instead of 1260. The caption carries the
// reason in all three menus, while only the save menu leaves the item enabled.
TEST(SlotMenus, ADamagedSlotSaysSoAndCannotBeLoadedButCanBeSavedOver) {
  GameFixture f;
  WriteBytes(f.dir / "Save05.dat", std::vector<uint8_t>(312, 0x22));
  const std::string said = "Save05.dat is damaged: 312 bytes, a save holds 1260";
  for (SlotMenu menu : {SlotMenu::Save, SlotMenu::Load, SlotMenu::TitleLoad}) {
    RefreshSlotCaptions(*f.game, menu);
    EXPECT_EQ(f.host.captions[SlotMenuItem(menu, 5)], said);
    EXPECT_EQ(f.host.enabled[SlotMenuItem(menu, 5)], menu == SlotMenu::Save);
  }

  // Chosen anyway (the file went bad after the menu opened): the game is untouched.
  GameState& s = f.st();
  // These values would change if the load went ahead, because a load clears the message log and
  // switches the task to the dissolve.
  s.TaskNo = kTaskMessageWait;
  s.Flg(11) = 7;
  s.MsgLog[1] = 12;
  s.MsgLogPos = 1;
  const auto before = ToBytes(s.Save);
  // The click counts as handled even though the load fails, so the true result alone doesn't show
  // that anything was loaded.
  EXPECT_TRUE(MenuItemClick(*f.game, TitleLoadItem(5)));
  EXPECT_EQ(f.host.messageBoxes, std::vector<std::string>{said + ". The game goes on as it was."});
  EXPECT_EQ(ToBytes(s.Save), before);
  EXPECT_EQ(s.TaskNo, kTaskMessageWait);
  EXPECT_EQ(s.MsgLog[1], 12);

  // Saving over it mends it.
  EXPECT_TRUE(MenuItemClick(*f.game, SaveItem(5)));
  EXPECT_EQ(ReadBytes(f.dir / "Save05.dat").size(), 1260u);
}

TEST(SlotMenus, ASaveWritesTheSlotAndTheSystemFileAndChangesNothingElse) {
  GameFixture f;
  GameState& s = f.st();
  s.TaskNo = kTaskMessageWait;
  s.Flg(11) = 5;
  // A marker in the reserved bytes: the comparison with the file below covers the whole record, so
  // these must be saved too.
  s.Save.reserved3[4] = 0x77;
  s.SystemFlg(3) = 9;
  ASSERT_TRUE(MenuItemClick(*f.game, SaveItem(12)));
  auto live = ToBytes(s.Save);
  EXPECT_EQ(ReadBytes(f.dir / "Save12.dat"), std::vector<uint8_t>(live.begin(), live.end()));
  // System flags count from 1 and take two bytes each, low byte first, so flag 3 starts at byte (3
  // - 1) * 2 = 4.
  EXPECT_EQ(ReadBytes(f.dir / "Save00.dat")[4], 9) << "the system file follows every save";
  EXPECT_EQ(s.TaskNo, kTaskMessageWait);
  EXPECT_TRUE(f.host.messageBoxes.empty());
}

TEST(SlotMenus, ASlotThatCannotBeWrittenIsReportedAndKeepsItsOldBytes) {
  GameFixture f;
  WriteSlot(f, 3, 901, 2);
  const std::vector<uint8_t> old = ReadBytes(f.dir / "Save03.dat");
  // Makes the live game differ from the slot, which holds place 901, so that a write that got
  // through would show in the final comparison.
  f.st().Flg(11) = 5;
  {
    // A 1260-byte save can't fit under a 100-byte limit, so the write must fail. The inner block
    // ends the limit before the results are checked.
    test::FileSizeLimit full(100);
    EXPECT_FALSE(SaveGame(*f.game, 3));
  }
  ASSERT_EQ(f.host.messageBoxes.size(), 1u);
  EXPECT_EQ(f.host.messageBoxes[0], "The game was not saved: Save03.dat: cannot write: File too large. The slot keeps what it held.");
  EXPECT_EQ(ReadBytes(f.dir / "Save03.dat"), old);
}

// A slot that cannot be made again (its link leads into a folder that is
// gone) is one fault: said once a session, in the words start-up used, not
// at every opening of a slot menu.
TEST(SlotMenus, ASlotThatCannotBeMadeAgainIsSaidOnceASession) {
  GameFixture f;
  fs::remove(f.dir / "Save05.dat");
  // The link's target lies in a folder that doesn't exist, so creating the file through it fails
  // with "No such file or directory".
  fs::create_symlink("gone/Save05.dat", f.dir / "Save05.dat");
  // Four menu openings and the title refresh after them meet the same fault five times, yet one
  // message is expected.
  for (MenuItem item : {MenuItem::SaveMenu, MenuItem::LoadMenu, MenuItem::SaveMenu, MenuItem::LoadMenu})
    ASSERT_TRUE(MenuItemClick(*f.game, item));
  RefreshSlotCaptions(*f.game, SlotMenu::TitleLoad);
  const std::string said =
      "The save files could not be made (Save05.dat: cannot write: No such file or directory). The game plays on; "
      "saving there will fail.";
  EXPECT_EQ(f.host.messageBoxes, std::vector<std::string>{said});
  EXPECT_EQ(f.host.captions[LoadItem(5)], kEmpty);
  EXPECT_FALSE(f.host.enabled[LoadItem(5)]);

  // A new start on the folder says the same fault in the same words.
  test::FakeHost host;
  // A second Game with its own host stands for a new session, so the fault is due to be reported
  // once more.
  Game again(host);
  host.audio.Attach(again.mixer);
  ASSERT_TRUE(StartGame(again, f.dir.path().string()));
  EXPECT_EQ(host.messageBoxes, std::vector<std::string>{said});
}

// Label 1, the place, a message-like key wait at position 2, another at 3.
const std::map<int, std::vector<ScriptCommand>> kWaits = {
    {1, {Cmd(281, 1), Cmd(501, 11, 5, 0, 0, 0, 0, 1), Cmd(251, 0, 2), Cmd(251, 0, 2), Cmd(201, 2)}}};

// Follows a load tick by tick: dissolve to black, restore, dissolve into the saved scene, then the
// script. Each stage is checked through TaskNo and NextTaskNo.
TEST(LoadPath, ALoadClearsTheLogFadesToBlackRestoresAndRunsTheSavedCommandAgain) {
  GameFixture f(kWaits);
  GameState& s = f.st();
  // The tick limit keeps a script that never reaches its wait from hanging the test; the assertion
  // after the loop then reports it.
  for (int i = 0; i < 4 && s.TaskNo != kTaskPressWait; ++i) MainTick(*f.game);
  ASSERT_EQ(s.TaskNo, kTaskPressWait);
  ASSERT_EQ(s.Save.ScriptPos, 2);
  s.Save.BgArg2 = 200;  // a red background, as "bg 0 200 0 0" records it
  ASSERT_TRUE(SaveGame(*f.game, 4));

  // The game moves on; then slot 4 is loaded from the menu.
  s.Save.ScriptPos = 3;
  s.Flg(11) = 0;
  s.MsgLog[1] = 5;
  s.MsgLog[2] = 4;
  s.MsgLogPos = 2;
  // Starts from white, so that the black pixel checked later can only come from the fade.
  f.game->img.DispImage.Fill(Color{255, 255, 255});
  ASSERT_TRUE(MenuItemClick(*f.game, LoadItem(4)));
  EXPECT_EQ(s.MsgLog, (std::array<int32_t, 21>{}));
  EXPECT_EQ(s.MsgLogPos, 0);
  // The game was saved at position 2 and comes back at 1, because the script moves on one position
  // before it runs a command. Restoring 2 unchanged would skip to the wait at 3.
  EXPECT_EQ(s.Save.ScriptPos, 1);
  EXPECT_EQ(s.Flg(11), 5);
  EXPECT_EQ(s.TaskNo, kTaskDissolve);
  EXPECT_EQ(s.NextTaskNo, kTaskRestore);
  EXPECT_EQ(s.EffectDelay, 0);

  // The count carries on into the second loop, so both dissolves together get at most 40 ticks.
  int ticks = 0;
  while (s.TaskNo == kTaskDissolve && ticks++ < 20) MainTick(*f.game);
  ASSERT_EQ(s.TaskNo, kTaskRestore);
  EXPECT_EQ(f.game->img.DispImage.Pixel(320, 240), kBlack) << "faded to black";
  MainTick(*f.game);
  EXPECT_EQ(s.TaskNo, kTaskDissolve) << "the restored scene dissolves in";
  EXPECT_EQ(s.NextTaskNo, kTaskScript);
  while (s.TaskNo == kTaskDissolve && ticks++ < 40) MainTick(*f.game);
  EXPECT_EQ(f.game->img.DispImage.Pixel(320, 240), (Color{200, 0, 0}));
  MainTick(*f.game);
  EXPECT_EQ(s.TaskNo, kTaskPressWait);
  EXPECT_EQ(s.Save.ScriptPos, 2) << "the command the game was saved at runs again";
}

// The load has to replace the next task and reset the step. With the old values left, the dissolve
// would start at step 5 and lead to the script instead of the restore.
TEST(LoadPath, ALoadDuringATransitionStillFadesAndTheTransitionDoesNotResume) {
  GameFixture f;
  GameState& s = f.st();
  s.TaskNo = kTaskCrossFade;
  s.NextTaskNo = kTaskScript;
  s.EffectStep = 5;
  ASSERT_TRUE(MenuItemClick(*f.game, TitleLoadItem(9)));
  EXPECT_EQ(s.TaskNo, kTaskDissolve);
  EXPECT_EQ(s.NextTaskNo, kTaskRestore);
  EXPECT_EQ(s.EffectStep, 0);
}

}  // namespace
}  // namespace polmea
