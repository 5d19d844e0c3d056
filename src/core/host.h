#pragma once
// Everything the game needs from the world outside comes through Host. The Qt
// desktop host (ui/) and the headless host (platform/) implement it; nothing
// in the game's own folders knows which one it runs on.

#include <cstdint>
#include <string>

namespace polmea {

class AudioOutput;

enum class Key { Ctrl, Space, Return };
enum class Timer { DXTimer1, Timer100, SoundTimer };
enum class MouseButton { Left, Right, Middle };

// Items of the two popup menus: PopupMenu1 (N1..N10, Exit1 and the S and L
// submenu items) and PopupMenu2 (T1..T16, the title screen's load menu).
enum class MenuItem : int {
  N1 = 1, N2, N3, N4, N5, N6, N7, N8, N9, N10, Exit1,
  S1 = 101,  // S1 .. S16 are S1 + 0 .. S1 + 15
  L1 = 201,  // L1 .. L16
  T1 = 301,  // T1 .. T16
};
inline MenuItem SaveItem(int slot) { return static_cast<MenuItem>(static_cast<int>(MenuItem::S1) + slot - 1); }
inline MenuItem LoadItem(int slot) { return static_cast<MenuItem>(static_cast<int>(MenuItem::L1) + slot - 1); }
inline MenuItem TitleLoadItem(int slot) { return static_cast<MenuItem>(static_cast<int>(MenuItem::T1) + slot - 1); }

// The six settings of the options dialog, as the system file holds them.
struct OptionSettings {
  bool MsgSpeedNormal = true;
  bool EffectOn = true;
  bool FullScreenOn = true;
  bool VoiceOn = true;
  bool BgmOn = true;
  bool SeOn = true;
};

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
  // the game's handlers. May wait up to `maxSleepMs` for something to happen,
  // so that a pause does not spin a core.
  virtual void ProcessMessages(int maxSleepMs = 0) = 0;

  virtual void SetTimer(Timer timer, bool on) = 0;
  virtual bool TimerOn(Timer timer) const = 0;

  // A modal box with the text and one OK button.
  virtual void MessageBox(const std::string& text) = 0;
  // The confirmation dialog (TQueryForm) with its question: true for OK.
  virtual bool Confirm(const std::string& question) = 0;
  // The options dialog: true for OK, with `settings` holding the choices.
  virtual bool EditOptions(OptionSettings& settings) = 0;

  // PopupMenu1 as the right-click menu of the picture, or none.
  virtual void SetPopupAttached(bool attached) = 0;
  // Caption and greying of a menu item, shown the next time its menu opens.
  virtual void SetMenuItem(MenuItem item, const std::string& caption, bool enabled) = 0;
  virtual void SetMenuItemEnabled(MenuItem item, bool enabled) = 0;
  // Opens PopupMenu2 at the cursor; a chosen item comes back through the
  // game's MenuItemClick.
  virtual void ShowTitleLoadMenu() = 0;

  // The normal arrow or no cursor over the picture.
  virtual void SetCursorVisible(bool visible) = 0;
  // Greys or enables the window's Close command.
  virtual void SetCloseEnabled(bool enabled) = 0;
  // Asks the main window to close; the close goes through FormCloseQuery.
  virtual void RequestClose() = 0;

  // Full screen (true) or the framed, centred 640x480 window (false). Returns
  // whether the window system gave what was asked.
  virtual bool SetFullScreen(bool on) = 0;

  // The flag viewer window and its labels (1..12) and text box.
  virtual void ShowFlagViewer(bool visible) = 0;
  virtual void SetDebugLabel(int label, const std::string& text) = 0;

  // The audio device the mixer plays through.
  virtual AudioOutput& Audio() = 0;
};

}  // namespace polmea
