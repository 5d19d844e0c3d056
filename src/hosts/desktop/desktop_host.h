// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Qt desktop host: the game's window, dialogs, menus, timers and clock.

#include <QPoint>
#include <QTimer>
#include <deque>
#include <set>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/game.h"
#include "core/host.h"
#include "flow/pointer.h"
#include "hosts/desktop/gamepad.h"
#include "hosts/desktop/recorder.h"
#include "hosts/desktop/tick_pacer.h"

class QAction;
class QMenu;

namespace polmea {

class FlagViewer;
class Gamepads;
class MainWindow;
class OptionsDialog;
class ConfirmDialog;

class DesktopHost final : public Host {
 public:
  // `scale` is the window's scale (1 to 3); 0 takes the one remembered in
  // the desktop's settings.
  explicit DesktopHost(int tickMs = 16, int scale = 0);
  ~DesktopHost() override;
  DesktopHost(const DesktopHost&) = delete;
  DesktopHost& operator=(const DesktopHost&) = delete;

  // FormCreate on `gameDir`, then the window is shown. False when start-up
  // stopped on a missing file (reported; the window stays empty).
  bool Start(const std::string& gameDir, const std::string& saveDir = {});
  // Runs once the game has allowed a close and FormClose has run.
  void OnClosed(std::function<void()> closed) { onClosed_ = std::move(closed); }
  // Runs after every tick of the game, once the window shows its picture:
  // for whoever follows the play from outside it (a test's player).
  void OnTickEnd(std::function<void()> tickEnd) { onTickEnd_ = std::move(tickEnd); }
  // Records the play into the events file `path`, on a clock that a
  // headless run keeps too, so that it replays to the same state; sound is
  // silent meanwhile, since a device keeps a time of its own. Before Start.
  // False (said on standard error) when the file cannot be written.
  bool Record(const std::string& path);
  bool Recording() const { return recorder_ != nullptr; }
  // The state and picture the window wrote at the end of a recorded play.
  std::string RecordedStatePath() const { return recordPath_ + ".desktop.json"; }
  std::string RecordedShotPath() const { return recordPath_ + ".desktop.png"; }
  // The pointer to the next hit area in `d`, as an arrow key moves it.
  void StepPointer(Direction d);
  // Esc or the Menu key: a right click where the pointer is.
  void MenuKey();
  // Page Up / wheel up (true), Page Down / wheel down (false).
  void LogKey(bool back);
  // F12: the game picture at 640x480 as a PNG in the user's pictures
  // folder; the window's title says where for a few seconds. Returns the
  // file written, empty when it could not be.
  std::string Screenshot();
  // Brings the window to the front (a second start asked for it).
  void RaiseWindow();

  Game& game() { return *game_; }
  MainWindow& Window() { return *window_; }
  ConfirmDialog& ConfirmWindow() { return *query_; }
  OptionsDialog& OptionsWindow() { return *options_; }
  FlagViewer& FlagViewerWindow() { return *flagViewer_; }
  QMenu& GameMenu() { return *gameMenu_; }
  QMenu& TitleLoadMenu() { return *titleLoadMenu_; }
  QAction* Action(MenuItem item) const;
  bool CloseEnabled() const { return closeEnabled_; }
  bool Closed() const { return closed_; }
  bool FullScreenOn() const { return fullscreen_; }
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
  uint32_t TickCount() override;
  bool KeyDown(Key key) override;
  void CursorPos(int& x, int& y) override;
  void ProcessMessages(int maxSleepMs = 0) override;
  void SetTimer(Timer timer, bool on) override;
  bool TimerOn(Timer timer) const override;
  void MessageBox(const std::string& text) override;
  bool Confirm(const std::string& question) override;
  bool EditOptions(OptionSettings& settings) override;
  void SetPopupAttached(bool attached) override { popupAttached_ = attached; }
  void SetMenuItem(MenuItem item, const std::string& caption, bool enabled) override;
  void SetMenuItemEnabled(MenuItem item, bool enabled) override;
  void ShowTitleLoadMenu() override;
  void SetCursorVisible(bool visible) override;
  uint64_t RecordedTicks() const { return vticks_; }
  void SetCloseEnabled(bool enabled) override { closeEnabled_ = enabled; }
  void RequestClose() override;
  bool SetFullScreen(bool on) override;
  void ShowFlagViewer(bool visible) override;
  void SetDebugLabel(int label, const std::string& text) override;
  AudioOutput& Audio() override { return *audio_; }
  // "Skip read text only", a setting of the desktop for the user (off
  // unless set): skip mode stops at the first message never shown before
  // on this computer in this game.
  bool StopSkipAt(int32_t number) override;
  // Alt+S in the window: the setting switched now, kept for the user, and
  // said in the window's title for a few seconds.
  void ToggleSkipReadOnly();
  void SetSkipReadOnly(bool on);
  bool SkipReadOnly() const { return skipReadOnly_; }
  static bool SkipReadOnlySetting();
  static void SetSkipReadOnlySetting(bool on);
  // The file keeping the messages shown so far in the game in `gameDir`.
  static std::string ReadMessagesFile(const std::string& gameDir);

 private:
  class Blocked;  // a modal menu or dialog is up: no tick starts meanwhile

  void BuildMenus();
  QAction* AddItem(QMenu* menu, MenuItem item, const QString& caption);
  void AddSlotItems(QMenu* menu, MenuItem (*slotItem)(int));
  void MouseDown(MouseButton button, QPoint global);
  void StartGamepads();
  // A gamepad button while a menu or dialog is open: the key it stands for.
  bool PopupPadKey(PadButton button);
  // The chosen item of a menu, or null.
  QAction* OpenMenu(QMenu* menu, QPoint global);
  void GameMenu(QPoint global);
  // A recorded play: inputs are taken at the tick boundaries, where an
  // events file puts them.
  void RecordedTick();
  void AdvanceVirtual(uint32_t ms);
  void PaceToVirtual();
  void WriteRecordedEnd();
  void HandleRecordedClose();
  void Click(MenuItem item);
  void CloseCommand();
  void HandleCloseRequest();
  void RunTick();
  void ScheduleTick();
  void Unblocked();
  void AdvanceAudio();
  void ShowWindowed();
  // Menus and dialogs at the picture's scale before they open.
  void ScalePopup(QWidget* popup) const;
  // Runs a game handler; what it throws is reported, never left to Qt.
  template <typename F>
  void Guarded(const char* what, F&& f);

  std::unique_ptr<Game> game_;
  std::unique_ptr<AudioOutput> audio_;
  std::unique_ptr<MainWindow> window_;
  std::unique_ptr<Gamepads> gamepads_;
  ConfirmDialog* query_ = nullptr;      // owned by the window
  OptionsDialog* options_ = nullptr;  // owned by the window
  FlagViewer* flagViewer_ = nullptr;
  QMenu* gameMenu_ = nullptr;
  QMenu* titleLoadMenu_ = nullptr;
  std::map<MenuItem, QAction*> actions_;

  TickPacer pacer_;
  QTimer tickTimer_;
  QTimer tenthsTimer_;
  QTimer soundTimer_;
  QTimer wakeTimer_;
  QTimer titleTimer_;
  bool dxOn_ = false;
  bool inTick_ = false;
  bool inTenthsTick_ = false;
  bool inSoundTick_ = false;
  int blocked_ = 0;

  bool popupAttached_ = false;
  bool closeEnabled_ = true;
  bool closePending_ = false;
  bool closed_ = false;
  bool fullscreen_ = false;
  bool fullScreenPending_ = false;
  int scale_ = 1;
  uint32_t audioClock_ = 0;
  int tickMs_ = 16;
  bool cursorVisible_ = true;
  std::map<MenuItem, std::pair<std::string, bool>> itemStates_;
  std::vector<std::string> messageBoxes_;

  // The messages read in this game, and where they are kept.
  std::set<int32_t> readMessages_;
  std::string readFile_;
  bool skipReadOnly_ = false;
  bool ctrlStopped_ = false;  // skipping stopped while Ctrl was held: until it is let go

  // Recording.
  std::unique_ptr<Recorder> recorder_;
  std::string recordPath_;
  struct VirtualTimer {
    bool on = false;
    uint32_t interval = 0;
    uint32_t due = 0;
  };
  uint32_t vclock_ = 0;
  uint64_t vticks_ = 0;
  int64_t vstartUs_ = 0;
  VirtualTimer vtenths_, vsound_;
  bool latchedKeys_[3] = {false, false, false};
  QPoint latchedPointer_{0, 0};
  int queuedClicks_ = 0;     // made since the last tick started
  int deliverableClicks_ = 0;  // delivered one per message processing
  bool recordCloseRequested_ = false;
  bool endWritten_ = false;
  std::deque<std::function<void()>> queued_;
  bool inGameMenu_ = false;
  std::vector<MenuItem> openedSubmenus_;
  std::function<void()> onClosed_;
  std::function<void()> onTickEnd_;
};

}  // namespace polmea
