/*
 * Carries out the script commands for pictures, effects, waits, messages, sound and game-wide
 * switches, using parameters the interpreter has already resolved into the Cmd fields. RunCommand
 * picks the action by CmdCode; the helpers here do part of the work and other modules the rest.
 * Screen effects and the longer waits are only started here, by setting TaskNo and the fields
 * beside it. Background, character and switch settings are written to Save as well as applied.
 */
#include "script/command_set.h"

#include "core/game.h"
#include "core/input.h"
#include "core/startup.h"
#include "graphics/graphics.h"
#include "sound/sound.h"
#include "text/message_display.h"
#include "text/message_log.h"

namespace polmea {

namespace {

void Background(Game& g) {
  GameState& s = g.st;
  if (s.CmdP1 != 0) {
    ReadGraphic(g, 0, s.CmdP1, 0, 0);
  } else {
    // The colour is a packed value; parts beyond 255 carry into the next
    // channel as they do in the packed form.
    const auto c = static_cast<uint32_t>(int64_t{s.CmdP4} * 65536 + int64_t{s.CmdP3} * 256 + s.CmdP2);
    // The lowest byte is the first channel: P2 = 300 with P3 and P4 at 0 gives 44, 1, 0.
    g.img.BgImage.Fill(Color{static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c >> 16)});
  }
  // Stored for both branches as given; a BgPicture of 0 means the other three are colour parts.
  s.Save.BgPicture = s.CmdP1;
  s.Save.BgArg2 = s.CmdP2;
  s.Save.BgArg3 = s.CmdP3;
  s.Save.BgArg4 = s.CmdP4;
}

void Character(Game& g) {
  GameState& s = g.st;
  if (s.CmdP1 != 1 && s.CmdP1 != 2) return;
  const int32_t which = s.CmdP1;
  const int32_t layer = which == 1 ? 1 : 3;
  // Runs even when P2 is 0, which then loads nothing. Character 1 uses layers 1 and 2, character 2
  // layers 3 and 4.
  ClearImage(g, which);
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
  // Must come before the switch: mode 0 copies the composed MakeImage to the display image at
  // once, while modes 1 and 2 leave that to tasks 1510 and 1512.
  DrawMakeImage(g);
  switch (s.CmdP1) {
    case 0:
      g.img.DispImage.CopyFrom(g.img.MakeImage);
      break;
    case 1:
      s.TaskNo = 1510;
      s.NextTaskNo = 0;
      s.EffectStep = 0;
      s.EffectDelay = s.CmdP2;
      break;
    case 2:
      s.TaskNo = 1512;
      s.NextTaskNo = 0;
      s.EffectStep = 0;
      s.EffectDelay = s.CmdP2;
      s.EffectSteps = s.CmdP3;
      break;
    default:
      break;
  }
  // Reached in every mode, an unknown one included.
  s.TextWindowUp = 0;
  s.Flg(13) = 0;
  s.Save.CurrentMessage = 0;
}

void Quake(Game& g) {
  GameState& s = g.st;
  s.TaskNo = 1910;
  s.NextTaskNo = 0;
  s.EffectStep = 0;
  s.EffectDelay = 0;
}

void Wait(Game& g) {
  GameState& s = g.st;
  // P2 picks the kind of wait. Kind -1 only stamps WaitStart and leaves TaskNo alone; kinds 2 and
  // 3 change TaskNo and keep the earlier stamp.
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
      s.TaskNo = 2511;
      break;
    case 2:
      s.TaskNo = 2512;
      break;
    case 3:
      s.TaskNo = 2513;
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
  // Any other value leaves both permissions as they were. P1 = 2 forbids saving and allows
  // loading.
  if (s.CmdP1 < 0 || s.CmdP1 > 3) return;
  s.Save.SaveAllowed = kByP1[s.CmdP1].save;
  s.Save.LoadAllowed = kByP1[s.CmdP1].load;
}

void Popup(Game& g) {
  const bool on = g.st.CmdP1 != 0;
  // Any nonzero P1, negative ones too, is stored as 1.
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

}  // namespace

void RunCommand(Game& g) {
  GameState& s = g.st;
  switch (s.CmdCode) {
    case 101: Background(g); break;
    case 111: Character(g); break;
    case 151: Show(g); break;
    case 191: Quake(g); break;
    case 251: Wait(g); break;
    case 301: MessageCommand(g, s.CmdP1); break;
    case 401: PlayBGM(g, s.CmdP1, s.CmdP2, s.CmdP3); break;
    case 405: StartBgmFadeOut(g, s.CmdP1); break;
    case 411: PlaySE(g, s.CmdP1, s.CmdP2, s.CmdP3); break;
    case 619: ClearMsgLog(g); break;
    case 921: s.Save.PlaceNameOn = s.CmdP1 != 0 ? 1 : 0; break;
    case 931: s.Save.CtrlSkipOn = s.CmdP1 != 0 ? 1 : 0; break;
    case 941: SaveLoadPermission(s); break;
    case 951: Popup(g); break;
    case 961: Cursor(g); break;
    // 311 (choice), 901 (title), 911 (map) and 999 (restore) hand over to
    // parts of the game that are not built yet; until then they only yield.
    default: break;
  }
}

}  // namespace polmea
