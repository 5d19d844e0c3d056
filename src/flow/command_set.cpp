// SPDX-License-Identifier: GPL-3.0-or-later
#include "flow/command_set.h"

#include "core/engine_flags.h"
#include "core/game.h"
#include "core/tasks.h"
#include "graphics/effects.h"
#include "script/interpreter.h"
#include "flow/startup.h"
#include "graphics/graphics.h"
#include "map/town_map.h"
#include "sound/sound.h"
#include "text/choice.h"
#include "text/message_display.h"
#include "text/message_log.h"

namespace polmea {

namespace {

constexpr int32_t kTitlePicture = 80;
constexpr int32_t kMenuSheet = 86;
constexpr int32_t kTitleDissolveDelay = 50;
constexpr int32_t kTitleTrack = 1;

// A CmdP1 of 0 means a fill made from CmdP2 to CmdP4 in place of a picture in layer 0. All four
// parameters are recorded either way, so a BgPicture of 0 in the save stands for a fill whose
// arguments are the other three.
void Background(Game& g) {
  GameState& s = g.st;
  if (s.CmdP1 != 0) {
    ReadGraphic(g, 0, s.CmdP1, 0, 0);
  } else {
    FillBackground(g, s.CmdP2, s.CmdP3, s.CmdP4);
  }
  s.Save.BgPicture = s.CmdP1;
  s.Save.BgArg2 = s.CmdP2;
  s.Save.BgArg3 = s.CmdP3;
  s.Save.BgArg4 = s.CmdP4;
}

void Character(Game& g) {
  GameState& s = g.st;
  if (s.CmdP1 != 1 && s.CmdP1 != 2) return;
  const int32_t which = s.CmdP1;
  // The first character has layers 1 and 2, the second 3 and 4. With CmdP1 2 and CmdP2 40, picture
  // 40 goes into layer 3 and its mask, 41, into layer 4. ClearImage takes the character's number,
  // not the layer.
  const int32_t layer = which == 1 ? 1 : 3;
  ClearImage(g, which);
  // Picture 0 takes the character away: the clear is all that happens, and 0 is recorded.
  if (s.CmdP2 != 0) {
    // The mask is always the picture numbered one above the character.
    ReadGraphic(g, layer, s.CmdP2, s.CmdP3, s.CmdP4);
    ReadGraphic(g, layer + 1, s.CmdP2 + 1, s.CmdP3, s.CmdP4);
  }
  int32_t& picture = which == 1 ? s.Save.Char1Picture : s.Save.Char2Picture;
  int32_t& x = which == 1 ? s.Save.Char1X : s.Save.Char2X;
  int32_t& y = which == 1 ? s.Save.Char1Y : s.Save.Char2Y;
  picture = s.CmdP2;
  x = s.CmdP3;
  y = s.CmdP4;
}

void Show(Game& g) {
  GameState& s = g.st;
  DrawMakeImage(g);
  switch (s.CmdP1) {
    case 0:
      g.img.DispImage.CopyFrom(g.img.NextImage);
      break;
    case 1:
      StartDissolve(g, s.CmdP2, kTaskScript);
      break;
    case 2:
      StartCrossFade(g, s.CmdP2, s.CmdP3, kTaskScript);
      break;
    default:
      break;
  }
  // These resets run for every mode, even an unknown CmdP1 that puts up no new picture.
  s.TextWindowUp = 0;
  s.Flg(kFlgMessage) = 0;
  s.Save.CurrentMessage = 0;
}

void Quake(Game& g) { StartQuake(g, kTaskScript); }

void Wait(Game& g) {
  GameState& s = g.st;
  switch (s.CmdP2) {
    case -1:
      s.WaitStart = static_cast<int32_t>(g.host.TickCount());
      break;
    case 0:
      // A negative time is no pause; taken as unsigned it could wrap into a
      // wait of weeks.
      Delay(g, s.CmdP1 > 0 ? static_cast<uint32_t>(s.CmdP1) : 0u);
      break;
    case 1:
      s.WaitStart = static_cast<int32_t>(g.host.TickCount());
      s.TaskNo = kTaskTimedWait;
      break;
    case 2:
      s.TaskNo = kTaskPressWait;
      break;
    case 3:
      // WaitStart is left alone here, because without music WaitMusicPosition counts from the
      // stamp already there, such as one set by mode -1: a CmdP1 of 25 then ends the wait once
      // more than 2500 ms have passed since it.
      s.TaskNo = kTaskMusicWait;
      break;
    default:
      break;
  }
}

void SaveLoadPermission(GameState& s) {
  struct Permission {
    uint8_t save, load;
  };
  constexpr Permission kByP1[] = {{0, 0}, {1, 1}, {0, 1}, {1, 0}};
  // Outside 0 to 3 there is no row to index, so both permissions stay as they were. Within it, 2
  // for example forbids saving and allows loading.
  if (s.CmdP1 < 0 || s.CmdP1 > 3) return;
  s.Save.SaveAllowed = kByP1[s.CmdP1].save;
  s.Save.LoadAllowed = kByP1[s.CmdP1].load;
}

void Popup(Game& g) {
  const bool on = g.st.CmdP1 != 0;
  g.st.Save.PopupMenuOn = on ? 1 : 0;
  g.host.SetPopupAttached(on);
  if (on)
    CloseMenuOn(g);
  else
    CloseMenuOff(g);
}

void Cursor(Game& g) {
  const bool on = g.st.CmdP1 != 0;
  g.st.Save.CursorOn = on ? 1 : 0;
  g.host.SetCursorVisible(on);
}

// Back to the title: every story flag 0 for the next play-through, the title
// picture with the menu sheet parked behind a black mask, the title music
// from its start. The scene fields of a save are left as they are.
void Title(Game& g) {
  GameState& s = g.st;
  for (int i = 1; i <= kFlagCount; ++i) s.Flg(i) = 0;
  ReadGraphic(g, 0, kTitlePicture, 0, 0);
  // The clears come before the menu sheet is read into layer 1; clearing the first character
  // afterwards would take the sheet out again.
  ClearImage(g, 1);
  ClearImage(g, 2);
  ReadGraphic(g, 1, kMenuSheet, 0, 0);
  DrawMakeImage(g);
  // Show hands its effects kTaskScript; the title hands over kTaskShowTitle instead, so control
  // does not go straight back to the script.
  StartDissolve(g, kTitleDissolveDelay, kTaskShowTitle);
  PlayBGM(g, kTitleTrack, 1, 1);
}

void Message(Game& g) { MessageCommand(g, g.st.CmdP1); }
void Choice(Game& g) { ChoiceCommand(g, g.st.CmdP1); }
void TownMap(Game& g) { MapCommand(g, g.st.CmdP1); }
void Music(Game& g) { PlayBGM(g, g.st.CmdP1, g.st.CmdP2, g.st.CmdP3); }
void FadeOut(Game& g) { StartBgmFadeOut(g, g.st.CmdP1); }
void SoundEffect(Game& g) { PlaySE(g, g.st.CmdP1, g.st.CmdP2, g.st.CmdP3); }
void PlaceName(Game& g) { g.st.Save.PlaceNameOn = g.st.CmdP1 != 0 ? 1 : 0; }
// CheckKeyPush tests CtrlSkipOn before the Ctrl key, so after a 0 here a held Ctrl leaves KeyCtrl
// at 0.
void CtrlSkip(Game& g) { g.st.Save.CtrlSkipOn = g.st.CmdP1 != 0 ? 1 : 0; }
void SaveLoad(Game& g) { SaveLoadPermission(g.st); }
// The rebuild runs on the next tick, from the record as it then stands.
void Restore(Game& g) { g.st.TaskNo = kTaskRestore; }

constexpr CommandBinding kBindings[] = {
    {kCmdBackground, Background},
    {kCmdCharacter, Character},
    {kCmdShow, Show},
    {kCmdQuake, Quake},
    {kCmdWait, Wait},
    {kCmdMessage, Message},
    {kCmdChoice, Choice},
    {kCmdMusic, Music},
    {kCmdFadeOut, FadeOut},
    {kCmdSoundEffect, SoundEffect},
    {kCmdClearLog, ClearMsgLog},
    {kCmdTitle, Title},
    {kCmdPlaceName, PlaceName},
    {kCmdCtrlSkip, CtrlSkip},
    {kCmdSaveLoad, SaveLoad},
    {kCmdPopup, Popup},
    {kCmdCursor, Cursor},
    {kCmdMap, TownMap},
    {kCmdRestore, Restore},
};

}  // namespace

// constinit makes the compiler reject a table that would need filling at run time, so no other
// static initializer can find it still empty.
constinit const CommandHandlers kCommandHandlers = BindCommands(kBindings);

void TaskScript(Game& g) { RunScript(g, kCommandHandlers); }

}  // namespace polmea
