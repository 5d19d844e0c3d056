// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Everything the game needs from the world outside comes through Host. The Qt
// desktop host (hosts/desktop/) and the headless host (hosts/headless/)
// implement it; nothing in the game's own folders knows which one it runs on.

#include <cstdint>
#include <string>
#include <vector>

#include "core/program_messages.h"

namespace polmea {

class AudioOutput;
class Speech;

enum class Key { Ctrl, Space, Return };
// The game's three timers: the main tick, the tenth-of-a-second counter that
// blinks and times the waits, and the music refill.
enum class Timer { MainTick, Tenths, Sound };
enum class MouseButton { Left, Right, Middle };

// Items of the game menu (the right-click menu of the picture, with the save
// and load submenus) and of the title screen's load menu. The comments give
// the names the events language and the saves' captions use.
enum class MenuItem : int {
  Skip = 1,       // N1 "メッセージスキップ"
  Rewind,         // N2 "テキストの巻き戻し"
  HideWindow,     // N3 "ウィンドウ消去"
  Rule1,          // N4, a separator
  SaveMenu,       // N5 "ＳＡＶＥ", the save submenu
  LoadMenu,       // N6 "ＬＯＡＤ", the load submenu
  Rule2,          // N7
  Options,        // N8 "オプション"
  Rule3,          // N9
  ReturnToTitle,  // N10 "タイトルへ戻る"
  Quit,           // Exit1 "終了"
  SaveSlot1 = 101,       // S1 .. S16: SaveSlot1 + 0 .. 15
  LoadSlot1 = 201,       // L1 .. L16
  TitleLoadSlot1 = 301,  // T1 .. T16
};
inline constexpr int kSlotCount = 16;
inline MenuItem SaveItem(int slot) { return static_cast<MenuItem>(static_cast<int>(MenuItem::SaveSlot1) + slot - 1); }
inline MenuItem LoadItem(int slot) { return static_cast<MenuItem>(static_cast<int>(MenuItem::LoadSlot1) + slot - 1); }
inline MenuItem TitleLoadItem(int slot) {
  return static_cast<MenuItem>(static_cast<int>(MenuItem::TitleLoadSlot1) + slot - 1);
}

// The name of an item in the events language ("N5", "Exit1", "S3", "T16"),
// empty for a value that is no item.
std::string MenuItemName(MenuItem item);
// The item of such a name; false for an unknown one.
bool MenuItemByName(const std::string& name, MenuItem& item);

// The six settings of the options dialog, as the system file holds them.
struct OptionSettings {
  bool MsgSpeedNormal = true;
  bool EffectOn = true;
  bool FullScreenOn = true;
  bool VoiceOn = true;
  bool BgmOn = true;
  bool SeOn = true;
};

// The flag viewer's live labels, by the number the game writes them under:
// the script position, the command code and its six parameters, the
// selection, the task, the music position in tenths and the message wait.
enum class ViewerLabel : int {
  ScriptPos = 1,
  Command,
  Param1,
  Param2,
  Param3,
  Param4,
  Param5,
  Param6,
  Selection,
  Task,
  MusicPosition,
  MessageWait,
};
inline constexpr int kViewerLabelCount = 12;

class Host {
 public:
  virtual ~Host() = default;

  // The millisecond tick count (32 bits, wrapping).
  virtual uint32_t TickCount() = 0;
  // Down state of Ctrl, Space and Return at this moment.
  virtual bool KeyDown(Key key) = 0;
  // Cursor position in picture coordinates (may lie outside the picture).
  virtual void CursorPos(int& x, int& y) = 0;
  // Handles every pending event (clicks, menu choices, due timers) by calling
  // the game's handlers. May wait for something to happen until the tick
  // count reads `maxSleepMs` more than now, so that a pause does not spin a
  // core.
  virtual void ProcessMessages(int maxSleepMs = 0) = 0;

  virtual void SetTimer(Timer timer, bool on) = 0;
  virtual bool TimerOn(Timer timer) const = 0;

  // A modal box with the text and one OK button.
  virtual void MessageBox(const std::string& text) = 0;
  // One of the program's own messages, filled: in English unless the host
  // knows the player's language.
  virtual std::string ProgramText(const ProgramMessageRow& row, const std::vector<std::string>& args) {
    return FillProgramMessage(row.text, args);
  }
  // Its message box.
  void ProgramMessageBox(const ProgramMessageRow& row, const std::vector<std::string>& args) {
    MessageBox(ProgramText(row, args));
  }
  // The confirmation dialog with its question: true for OK.
  virtual bool Confirm(const std::string& question) = 0;
  // The options dialog: true for OK, with `settings` holding the choices.
  virtual bool EditOptions(OptionSettings& settings) = 0;

  // The game menu as the right-click menu of the picture, or none.
  virtual void SetPopupAttached(bool attached) = 0;
  // Caption and greying of a menu item, shown the next time its menu opens.
  virtual void SetMenuItem(MenuItem item, const std::string& caption, bool enabled) = 0;
  virtual void SetMenuItemEnabled(MenuItem item, bool enabled) = 0;
  // Opens the title load menu at the picture point (320, 120); a chosen item
  // comes back through the game's MenuItemClick.
  virtual void ShowTitleLoadMenu() = 0;

  // The normal arrow or no cursor over the picture.
  virtual void SetCursorVisible(bool visible) = 0;
  // Greys or enables the window's Close command.
  virtual void SetCloseEnabled(bool enabled) = 0;
  // Asks the main window to close; the close asks the player first.
  virtual void RequestClose() = 0;

  // Full screen (true) or the framed, centred 640x480 window (false). Returns
  // whether the window system gave what was asked.
  virtual bool SetFullScreen(bool on) = 0;

  // The flag viewer window and its live labels (a ViewerLabel's number).
  virtual void ShowFlagViewer(bool visible) = 0;
  virtual void SetDebugLabel(int label, const std::string& text) = 0;

  // The audio device the mixer plays through.
  virtual AudioOutput& Audio() = 0;

  // Message `number` is being shown. True asks the game to stop skipping
  // there: a host that offers to skip read text only says so for a message
  // never shown before. By default nothing stops, as the game always did.
  virtual bool StopSkipAt(int32_t number) {
    (void)number;
    return false;
  }

  // A short notice of the program's own ("saved to slot 3"), shown over the
  // picture for a few seconds, never into it. A host without a screen keeps
  // it for the state.
  virtual void ShowNotice(const std::string& text) { (void)text; }

  // Where self-voicing speaks, made on the first call (the game asks only
  // while self-voicing is on, so with it off no speech service is ever
  // reached); nullptr for a host that cannot speak.
  virtual Speech* SpeechOut() { return nullptr; }
};

}  // namespace polmea
