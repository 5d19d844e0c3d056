// SPDX-License-Identifier: GPL-3.0-or-later
// The scene, wait and game-wide commands: what each one records, which task
// it enters and what it asks of the host.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/command_set.h"
#include "script/interpreter.h"
#include "support/fixture.h"

namespace polmea::test {
namespace {

// Runs single script commands through TaskScript on a game built by the fixture, then reads the
// state, the save record, the images and the fake host. Each Run starts over at task 0, while the
// record and the rest of the state carry over, so a test can issue several commands in a row. The
// key wait placed after the command shows whether it yields: task 2512 means the script went on
// into that wait, unless the command enters 2512 itself.
class ScriptCommands : public ::testing::Test {
 protected:
  // Runs `cmd` at position 0, followed by a key wait, in one call of task 0.
  void Run(const ScriptCommand& cmd) {
    GameState& s = f.st();
    s.ScriptBanks[0] = cmd;
    s.ScriptBanks[1] = Cmd(251, 0, 2);
    // TaskScript moves on before it reads, so -1 makes it begin with the command in bank 0.
    s.Save.ScriptPos = -1;
    s.TaskNo = 0;
    TaskScript(*f.game);
  }
  GameFixture f;
};

TEST_F(ScriptCommands, BackgroundColourFillAndRecord) {
  struct Case {
    int16_t r, g, b;
  };
  for (const Case& c : {Case{255, 0, 0}, Case{10, 20, 30}}) {
    Run(Cmd(101, 0, c.r, c.g, c.b));
    const Image& bg = f.game->img.BgImage;
    EXPECT_EQ(bg.Pixel(0, 0), (Color{static_cast<uint8_t>(c.r), static_cast<uint8_t>(c.g), static_cast<uint8_t>(c.b)}));
    // The far corner has to match the near one, so a fill that covers only part of the 640 by 480
    // picture fails.
    EXPECT_EQ(bg.Pixel(639, 479), bg.Pixel(0, 0));
    EXPECT_EQ(f.st().Save.BgPicture, 0);
    EXPECT_EQ(f.st().Save.BgArg2, c.r);
    EXPECT_EQ(f.st().Save.BgArg3, c.g);
    EXPECT_EQ(f.st().Save.BgArg4, c.b);
    EXPECT_EQ(f.st().TaskNo, 2512) << "101 continues";
  }
  Run(Cmd(101, 12, 1, 2, 3));
  EXPECT_EQ(f.st().Save.BgPicture, 12);
  EXPECT_EQ(f.st().Save.BgArg4, 3);
}

TEST_F(ScriptCommands, CharactersAreRecordedForARestore) {
  SaveRecord& r = f.st().Save;
  Run(Cmd(111, 2, 40, 100, -50));
  EXPECT_EQ(r.Char2Picture, 40);
  EXPECT_EQ(r.Char2X, 100);
  EXPECT_EQ(r.Char2Y, -50);
  r.Char1Picture = 7;
  Run(Cmd(111, 1, 0, 5, 6));  // removes character 1
  EXPECT_EQ(r.Char1Picture, 0);
  EXPECT_EQ(r.Char1X, 5);
  EXPECT_EQ(r.Char1Y, 6);
  EXPECT_EQ(r.Char2Picture, 40);
  // A character number of 3 leaves both records as they were, still 0 and 40.
  Run(Cmd(111, 3, 9, 9, 9));
  EXPECT_EQ(r.Char1Picture, 0);
  EXPECT_EQ(r.Char2Picture, 40);
}

TEST_F(ScriptCommands, ShowTheSceneByMode) {
  struct Case {
    int32_t mode;
    int32_t task, effectDelay, effectSteps;
    bool shownAtOnce;
  };
  // An expected -1 is the preset value, left alone by the command: mode 1 takes the 30 as its
  // delay but not the 16, mode 2 takes both, and modes 0 and 3 take neither.
  const Case cases[] = {{0, 0, -1, -1, true}, {1, 1510, 30, -1, false}, {2, 1512, 30, 16, false}, {3, 0, -1, -1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    GameState& s = f.st();
    Images& img = f.game->img;
    img.BgImage.Fill(Color{1, 2, 3});  // with no character or window, the scene is the background
    img.DispImage.Fill(kBlack);
    s.EffectDelay = s.EffectSteps = -1;
    s.EffectStep = 9;
    s.NextTaskNo = 77;
    s.TextWindowUp = 1;
    s.Flg(13) = 1;
    s.Save.CurrentMessage = 120;
    Run(Cmd(151, c.mode, 30, 16));
    EXPECT_EQ(s.TaskNo, c.task) << "151 yields";
    EXPECT_EQ(s.EffectDelay, c.effectDelay);
    EXPECT_EQ(s.EffectSteps, c.effectSteps);
    // Only a mode that enters an effect task has to clear the 77 and the 9 set above.
    if (c.task) {
      EXPECT_EQ(s.NextTaskNo, 0);
      EXPECT_EQ(s.EffectStep, 0);
    }
    EXPECT_EQ(img.DispImage.Pixel(320, 240), c.shownAtOnce ? (Color{1, 2, 3}) : kBlack);
    EXPECT_EQ(s.TextWindowUp, 0);
    EXPECT_EQ(s.Flg(13), 0);
    EXPECT_EQ(s.Save.CurrentMessage, 0);
  }
}

TEST_F(ScriptCommands, QuakeEntersTheShake) {
  GameState& s = f.st();
  // Leftovers of an earlier effect, so the zeroes expected below can only come from the command.
  s.EffectDelay = s.EffectStep = 5;
  s.NextTaskNo = 77;
  Run(Cmd(191));
  EXPECT_EQ(s.TaskNo, 1910);
  EXPECT_EQ(s.NextTaskNo, 0);
  EXPECT_EQ(s.EffectStep, 0);
  EXPECT_EQ(s.EffectDelay, 0);
}

TEST_F(ScriptCommands, WaitsByKind) {
  struct Case {
    int32_t time;
    int16_t kind;
    int32_t task;
    bool startsClock;
    uint32_t minPause, maxPause;  // clock moved by the command itself
  };
  // Kind 0 pauses inside the command: 50 moves the clock by 50 to 60 ms, and -20 still by at least
  // 1. Kinds -1 and 1 note the starting time for later, and kind 4 yields with neither a task nor
  // a pause.
  const Case cases[] = {
      {500, -1, 0, true, 0, 0},    {50, 0, 0, false, 50, 60},  {-20, 0, 0, false, 1, 2},
      {500, 1, 2511, true, 0, 0},  {500, 2, 2512, false, 0, 0}, {30, 3, 2513, false, 0, 0},
      {500, 4, 0, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.time) + " " + std::to_string(c.kind));
    GameState& s = f.st();
    f.host.clock = 100000;
    // The 7 survives unless the command writes the clock, 100000, over it.
    s.WaitStart = 7;
    Run(Cmd(251, c.time, c.kind));
    EXPECT_EQ(s.TaskNo, c.task) << "every wait yields";
    EXPECT_EQ(s.WaitStart, c.startsClock ? 100000 : 7);
    EXPECT_GE(f.host.clock - 100000, c.minPause);
    EXPECT_LE(f.host.clock - 100000, c.maxPause);
    EXPECT_EQ(s.CmdP1, c.time) << "the waiting task reads the time from CmdP1";
  }
}

TEST_F(ScriptCommands, SwitchesOfTheSaveRecord) {
  SaveRecord& r = f.st().Save;
  // Arguments other than 0 are stored as 1, not as given: -1 here, 2 and 5 further on.
  Run(Cmd(921, -1));
  EXPECT_EQ(r.PlaceNameOn, 1);
  Run(Cmd(921, 0));
  EXPECT_EQ(r.PlaceNameOn, 0);
  Run(Cmd(931, 2));
  EXPECT_EQ(r.CtrlSkipOn, 1);
  Run(Cmd(931, 0));
  EXPECT_EQ(r.CtrlSkipOn, 0);
  EXPECT_EQ(f.st().TaskNo, 0) << "921 and 931 yield without a task";

  struct Permission {
    int32_t p1;
    uint8_t save, load;
  };
  // The rows share one record, so each starts from what the row before left: 2 turns 1, 1 into 0,
  // 1, then 3 turns that into 1, 0, which stands through 4 and -1.
  r.SaveAllowed = r.LoadAllowed = 1;
  for (const Permission& p : {Permission{0, 0, 0}, Permission{1, 1, 1}, Permission{2, 0, 1}, Permission{3, 1, 0},
                              Permission{4, 1, 0}, Permission{-1, 1, 0}}) {
    SCOPED_TRACE(p.p1);
    Run(Cmd(941, p.p1));
    EXPECT_EQ(r.SaveAllowed, p.save);
    EXPECT_EQ(r.LoadAllowed, p.load);
  }
}

TEST_F(ScriptCommands, PopupMenuAndCursor) {
  SaveRecord& r = f.st().Save;
  // The switch reaches the host as well: attaching the popup menu and enabling the close go
  // together, both on and off.
  Run(Cmd(951, 1));
  EXPECT_EQ(r.PopupMenuOn, 1);
  EXPECT_TRUE(f.host.popupAttached);
  EXPECT_TRUE(f.host.closeEnabled);
  Run(Cmd(951, 0));
  EXPECT_EQ(r.PopupMenuOn, 0);
  EXPECT_FALSE(f.host.popupAttached);
  EXPECT_FALSE(f.host.closeEnabled);
  Run(Cmd(961, 5));
  EXPECT_EQ(r.CursorOn, 1);
  EXPECT_TRUE(f.host.cursorVisible);
  Run(Cmd(961, 0));
  EXPECT_EQ(r.CursorOn, 0);
  EXPECT_FALSE(f.host.cursorVisible);
}

}  // namespace
}  // namespace polmea::test
