// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Qt desktop host: the game's window, dialogs, menus, timers and clock.
// Its parts, each in a file of its own: the host and its ticks
// (desktop_host.cpp), the window and its painting (desktop_display.cpp),
// menus and dialogs (desktop_menus.cpp), gamepads (desktop_gamepads.cpp),
// live and recorded time (play_clock.h) and the user's settings
// (user_settings.h).

#include <QTimer>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/game.h"
#include "core/host.h"
#include "flow/pad_mapping.h"
#include "flow/pointer.h"
#include "flow/session.h"
#include "hosts/desktop/play_clock.h"
#include "hosts/desktop/tick_pacer.h"
#include "hosts/desktop/user_settings.h"

class QAction;
class QMenu;
class QWidget;

namespace polmea {

class FlagViewer;
class Gamepads;
class MainWindow;
class OptionsDialog;
class ConfirmDialog;
class HistoryWindow;
class SettingsDialog;
class AccessibleScreen;
class Speech;

class DesktopHost final : public Host {
 public:
  // `scale` is the window's scale (1 to 3); 0 takes the one remembered in
  // the desktop's settings.
  explicit DesktopHost(int tickMs = 16, int scale = 0);
  ~DesktopHost() override;
  DesktopHost(const DesktopHost&) = delete;
  DesktopHost& operator=(const DesktopHost&) = delete;

  // The game's start-up in `gameDir`, then the window is shown. False when
  // start-up stopped on a missing file (reported; the window stays empty).
  bool Start(const std::string& gameDir, const std::string& saveDir = {});
  // The translation pack Start loads; empty for the game's own language.
  void SetLanguage(const std::string& lang) { session_.SetLanguage(lang); }
  // Runs once the game has allowed a close and closed.
  void OnClosed(std::function<void()> closed) { onClosed_ = std::move(closed); }
  // Runs after every tick of the game, once the window shows its picture:
  // for whoever follows the play from outside it (a test's player).
  void OnTickEnd(std::function<void()> tickEnd) { onTickEnd_ = std::move(tickEnd); }
  // Records the play into the events file `path`, on a clock that a
  // headless run keeps too, so that it replays to the same state; sound is
  // silent meanwhile, since a device keeps a time of its own. Before Start.
  // False (said on standard error) when the file cannot be written.
  bool Record(const std::string& path);
  bool Recording() const { return clock_->Recording(); }
  // The state and picture the window wrote at the end of a recorded play.
  std::string RecordedStatePath() const { return recordPath_ + ".desktop.json"; }
  std::string RecordedShotPath() const { return recordPath_ + ".desktop.png"; }
  uint64_t RecordedTicks() const { return clock_->Ticks(); }
  // The pointer to the next hit area in `d`, as an arrow key moves it.
  void StepPointer(Direction d);
  // Esc or the Menu key: a right click where the pointer is.
  void MenuKey();
  // Page Up / wheel up (true), Page Down / wheel down (false); up where
  // the rewind can step no further opens the history (flow/player_keys.h).
  void LogKey(bool back);
  // F5, F9 and A as the events language names them ("key f5"): quick save,
  // quick load (asked first), auto-forward on or off (kept for the user).
  void QuickKey(const std::string& line);
  // F12: the game picture at 640x480 as a PNG in the user's pictures
  // folder; a notice says where. Returns the
  // file written, empty when it could not be.
  std::string Screenshot();
  // An item chosen in one of the window's menus (the game asks first where
  // it would save over a slot or load over a game).
  void Choose(MenuItem item);
  // F1 or the pad's Back: the program's settings dialog, from anywhere.
  void OpenSettings();
  // H or the pad's left shoulder: the history window, where the player
  // reads; the game stands still until it closes.
  void OpenHistory();
  // Brings the window to the front (a second start asked for it).
  void RaiseWindow();

  Game& game() { return session_.game(); }
  MainWindow& Window() { return *window_; }
  ConfirmDialog& ConfirmWindow() { return *query_; }
  // The program's own questions (overwrite a slot, load over a game).
  ConfirmDialog& ProgramConfirmWindow() { return *programQuery_; }
  SettingsDialog& SettingsWindow() { return *settings_; }
  HistoryWindow& HistoryWindowWidget() { return *history_; }
  OptionsDialog& OptionsWindow() { return *options_; }
  FlagViewer& FlagViewerWindow() { return *flagViewer_; }
  QMenu& GameMenu() { return *gameMenu_; }
  QMenu& TitleLoadMenu() { return *titleLoadMenu_; }
  QAction* Action(MenuItem item) const;
  bool CloseEnabled() const { return shown_.closeEnabled; }
  bool Closed() const { return closed_; }
  bool FullScreenOn() const { return shown_.fullscreen; }
  // Repaints the parts of the window whose pixels changed since the last
  // repaint.
  void MaybeRepaint();
  // The window's scale, remembered for the user in the desktop's settings.
  int WindowScale() const { return scale_; }
  void SetWindowScale(int scale);
  // Alt+Enter and F11: full screen on or off, kept as the options dialog
  // keeps it.
  void ToggleFullScreen();
  // The scale menus and dialogs are shown at: that of the picture.
  int PopupScale() const;

  // Host
  uint32_t TickCount() override { return clock_->Now(); }
  bool KeyDown(Key key) override;
  void CursorPos(int& x, int& y) override;
  void ProcessMessages(int maxSleepMs = 0) override;
  void SetTimer(Timer timer, bool on) override;
  bool TimerOn(Timer timer) const override;
  void MessageBox(const std::string& text) override;
  std::string ProgramText(const ProgramMessageRow& row, const std::vector<std::string>& args) override;
  void ShowNotice(const std::string& text) override;
  bool Confirm(const std::string& question) override;
  bool EditOptions(OptionSettings& settings) override;
  void SetPopupAttached(bool attached) override { shown_.popupAttached = attached; }
  void SetMenuItem(MenuItem item, const std::string& caption, bool enabled) override;
  void SetMenuItemEnabled(MenuItem item, bool enabled) override;
  void ShowTitleLoadMenu() override;
  void SetCursorVisible(bool visible) override;
  void SetCloseEnabled(bool enabled) override { shown_.closeEnabled = enabled; }
  void RequestClose() override { clock_->CloseRequested(); }
  bool SetFullScreen(bool on) override;
  void ShowFlagViewer(bool visible) override;
  void SetDebugLabel(int label, const std::string& text) override;
  AudioOutput& Audio() override { return *audio_; }
  // "Skip read text only" (off unless set): skip mode stops at the first
  // message never shown before on this computer in this game.
  bool StopSkipAt(int32_t number) override;
  // Alt+S in the window: the setting switched now, kept for the user, and
  // said in a notice.
  void ToggleSkipReadOnly();
  void SetSkipReadOnly(bool on);
  // V and R in the window: self-voicing on or off (kept for the user), the
  // last thing said again.
  void SwitchSpeech();
  void RepeatSpeech();
  // Speech through the desktop's speech service, connected when first used.
  Speech* SpeechOut() override;
  bool SkipReadOnly() const { return session_.Settings().skipReadOnly; }
  static bool SkipReadOnlySetting() { return polmea::SkipReadOnlySetting(); }
  static void SetSkipReadOnlySetting(bool on) { polmea::SetSkipReadOnlySetting(on); }
  // A setting of the program changed by the player (`NAME VALUE` as the
  // events language has it): at once in the game, kept for the user, and in
  // a recording as its line. Empty when set, else what is wrong.
  std::string ChangeSetting(const std::vector<std::string>& words);
  const PlayerSettings& Settings() const { return session_.Settings(); }
  Session& session() { return session_; }
  static std::string ReadMessagesFile(const std::string& gameDir) { return polmea::ReadMessagesFile(gameDir); }

 private:
  friend class LiveClock;
  friend class RecordedClock;
  class Blocked;  // a modal menu or dialog is up: no tick starts meanwhile

  // Menus and dialogs (desktop_menus.cpp).
  void BuildMenus();
  QAction* AddItem(QMenu* menu, MenuItem item, const QString& caption);
  void AddSlotItems(QMenu* menu, MenuItem (*slotItem)(int));
  // The chosen item of a menu, or null.
  QAction* OpenMenu(QMenu* menu, QPoint global);
  // A right click on the picture, and the game menu when it opens: the item
  // chosen, none when it is dismissed or does not open.
  QAction* RightClick(QPoint global);
  // The history window over a game whose history is open, until the player
  // leaves it; then the game's history closes.
  void ShowHistory();
  // Saving over a used slot or loading over a game in progress: the
  // player's yes, when confirmations are on. True to go on.
  bool ConfirmChoice(MenuItem item);
  // Gamepads (desktop_gamepads.cpp).
  void StartGamepads();
  // A gamepad button while a menu or dialog is open: the key it stands for.
  bool PopupPadKey(PadButton button);
  // The window (desktop_display.cpp).
  void ShowWindowed();
  // The window's scale, or the largest lower one that fits its screen.
  int FittingScale() const;
  // Menus and dialogs at the picture's scale before they open.
  void ScalePopup(QWidget* popup) const;

  // A tick, and what follows it: the picture, the tick's watcher, the next
  // tick or what waited for the tick to end.
  void RunTick();
  void TickEnded();
  void ScheduleTick();
  void Unblocked();
  void CloseCommand();
  void HandleCloseRequest();
  // Runs a game handler; what it throws is reported, never left to Qt.
  template <typename F>
  void Guarded(const char* what, F&& f);

  Session session_;
  std::unique_ptr<AudioOutput> audio_;
  std::unique_ptr<PlayClock> clock_;
  std::unique_ptr<MainWindow> window_;
  std::unique_ptr<Gamepads> gamepads_;
  std::unique_ptr<Speech> speech_;
  std::unique_ptr<AccessibleScreen> accessible_;
  std::vector<int32_t> screenKey_;  // what the accessible screen was last made from
  ConfirmDialog* query_ = nullptr;      // owned by the window
  ConfirmDialog* programQuery_ = nullptr;
  SettingsDialog* settings_ = nullptr;
  HistoryWindow* history_ = nullptr;
  OptionsDialog* options_ = nullptr;  // owned by the window
  FlagViewer* flagViewer_ = nullptr;
  QMenu* gameMenu_ = nullptr;
  QMenu* titleLoadMenu_ = nullptr;
  std::map<MenuItem, QAction*> actions_;
  ShownState shown_;

  TickPacer pacer_;
  QTimer tickTimer_;
  QTimer noticeTimer_;  // takes the notice away after a few seconds
  int tickMs_ = 16;
  bool mainTickOn_ = false;
  bool inTick_ = false;
  int blocked_ = 0;
  bool closePending_ = false;
  bool closed_ = false;
  bool fullScreenPending_ = false;
  int scale_ = 1;
  std::string recordPath_;

  ReadMessages readMessages_;
  bool ctrlStopped_ = false;  // skipping stopped while Ctrl was held: until it is let go

  std::function<void()> onClosed_;
  std::function<void()> onTickEnd_;
};

// While a menu or dialog of the host is open no tick starts, as a tick
// driven from the idle loop never runs inside a modal loop; the timers and
// the window go on.
class DesktopHost::Blocked {
 public:
  explicit Blocked(DesktopHost& h) : h_(h) { ++h_.blocked_; }
  ~Blocked() {
    --h_.blocked_;
    h_.Unblocked();
  }
  Blocked(const Blocked&) = delete;
  Blocked& operator=(const Blocked&) = delete;

 private:
  DesktopHost& h_;
};

template <typename F>
void DesktopHost::Guarded(const char* what, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    session_.Report(std::string(what) + ": " + e.what());
  }
}

}  // namespace polmea
