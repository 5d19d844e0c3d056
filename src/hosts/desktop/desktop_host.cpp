// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/desktop/desktop_host.h"

#include <QAccessible>
#include <QApplication>
#include <QCoreApplication>
#include <algorithm>
#include <exception>
#include <filesystem>
#include <iostream>

#include "flow/read_text.h"
#include "hosts/desktop/accessible_screen.h"
#include "hosts/desktop/confirm_dialog.h"
#include "hosts/desktop/flag_viewer.h"
#include "hosts/desktop/gamepad.h"
#include "hosts/desktop/history_window.h"
#include "hosts/desktop/settings_dialog.h"
#include "hosts/desktop/main_window.h"
#include "hosts/desktop/options_dialog.h"
#include "hosts/desktop/program_texts.h"
#include "hosts/desktop/window_scale.h"
#include "flow/player_settings.h"
#include "platform/mixer.h"
#include "platform/speech.h"

namespace polmea {

namespace {

// How long a notice stays over the picture.
constexpr int kNoticeMs = 3000;

}  // namespace

DesktopHost::DesktopHost(int tickMs, int scale)
    : session_(*this), audio_(OpenDeviceAudio()), pacer_(int64_t{tickMs} * 1000), tickMs_(tickMs) {
  session_.AttachAudio(*audio_);
  if (scale == 0) scale = RememberedScale();
  scale_ = std::clamp(scale, kMinWindowScale, kMaxWindowScale);

  MainWindow::Handlers handlers;
  handlers.mouseDown = [this](MouseButton b, QPoint global) {
    if (!closed_) clock_->MouseDown(b, global);
  };
  handlers.closeCommand = [this] { CloseCommand(); };
  handlers.toggleFullScreen = [this] { ToggleFullScreen(); };
  handlers.chooseScale = [this](int s) { SetWindowScale(s); };
  handlers.pointerStep = [this](Direction d) { StepPointer(d); };
  handlers.menuKey = [this] { MenuKey(); };
  handlers.logKey = [this](bool back) { LogKey(back); };
  handlers.screenshot = [this] { Screenshot(); };
  handlers.toggleSkipReadOnly = [this] { ToggleSkipReadOnly(); };
  handlers.settings = [this] { OpenSettings(); };
  handlers.history = [this] { OpenHistory(); };
  handlers.quickSave = [this] { QuickKey("key f5"); };
  handlers.quickLoad = [this] { QuickKey("key f9"); };
  handlers.autoForward = [this] { QuickKey("key a"); };
  handlers.switchSpeech = [this] { SwitchSpeech(); };
  handlers.repeatSpeech = [this] { RepeatSpeech(); };
  window_ = std::make_unique<MainWindow>(std::move(handlers));
  query_ = new ConfirmDialog(window_.get());
  programQuery_ = NewProgramConfirmDialog(window_.get());
  settings_ = new SettingsDialog([this](const std::vector<std::string>& words) { ChangeSetting(words); },
                                 window_.get());
  history_ = new HistoryWindow([this](int32_t number) { session_.PlayVoice(number); }, window_.get());
  options_ = new OptionsDialog(window_.get());
  flagViewer_ = new FlagViewer(game(), window_.get());
  clock_ = std::make_unique<LiveClock>(*this);
  accessible_ = std::make_unique<AccessibleScreen>(*window_);
  // A control of a dialog taking the focus is said by its accessible name
  // (the game's window speaks for itself).
  QObject::connect(qApp, &QApplication::focusChanged, window_.get(), [this](QWidget*, QWidget* now) {
    if (!now || now->window() == window_.get()) return;
    if (QAccessibleInterface* a = QAccessible::queryAccessibleInterface(now))
      session_.SpeakItem(a->text(QAccessible::Name).toStdString());
  });
  BuildMenus();
  StartGamepads();

  tickTimer_.setSingleShot(true);
  tickTimer_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&tickTimer_, &QTimer::timeout, &tickTimer_, [this] { RunTick(); });

  noticeTimer_.setSingleShot(true);
  noticeTimer_.setInterval(kNoticeMs);
  QObject::connect(&noticeTimer_, &QTimer::timeout, &noticeTimer_, [this] { window_->SetNotice({}); });
}

DesktopHost::~DesktopHost() {
  gamepads_.reset();
  accessible_.reset();
  tickTimer_.stop();
  clock_->Stop();
}

bool DesktopHost::Record(const std::string& path) {
  auto recorder = std::make_unique<Recorder>();
  if (!recorder->Open(path)) {
    const QString said = Texts::tr("cannot write the recording %1").arg(QString::fromStdString(path));
    std::cerr << "polmea: " << said.toStdString() << "\n";
    return false;
  }
  // The game works in its own folder once started: the window's end state
  // goes beside the recording wherever that is.
  std::error_code ec;
  recordPath_ = std::filesystem::absolute(path, ec).string();
  clock_ = std::make_unique<RecordedClock>(*this, std::move(recorder));
  audio_->Detach();
  audio_ = std::make_unique<NullAudioOutput>();
  session_.AttachAudio(*audio_);
  return true;
}

bool DesktopHost::Start(const std::string& gameDir, const std::string& saveDir) {
  session_.SetSettings(StoredPlayerSettings());
  readMessages_.Load(gameDir);
  bool ok = false;
  Guarded("start-up", [&] { ok = session_.Start(gameDir, saveDir); });
  auto text = [this](std::string_view id) { return session_.Text(id); };
  query_->SetTexts(text);
  options_->SetTexts(text);
  if (!window_->isVisible()) ShowWindowed();
  window_->raise();
  window_->activateWindow();
  MaybeRepaint();
  return ok;
}

// --- ticks ------------------------------------------------------------------

void DesktopHost::RunTick() {
  if (!mainTickOn_ || inTick_ || blocked_ > 0 || closed_) return;
  clock_->RunTick();
}

void DesktopHost::TickEnded() {
  MaybeRepaint();
  if (gamepads_) gamepads_->Ticked();
  if (AccessibleScreen::Active()) {
    std::vector<int32_t> key = session_.ScreenKey();
    if (key != screenKey_) accessible_->Show(session_.Screen());
    screenKey_ = std::move(key);
  }
  if (onTickEnd_) onTickEnd_();
  Unblocked();
}

void DesktopHost::ScheduleTick() {
  if (!mainTickOn_ || inTick_ || blocked_ > 0 || closed_) return;
  int64_t waitUs = pacer_.Wait(NowUs());
  tickTimer_.start(static_cast<int>((waitUs + 999) / 1000));
}

void DesktopHost::Unblocked() {
  if (inTick_ || blocked_ > 0) return;
  ScheduleTick();
  if (closePending_) {
    closePending_ = false;
    session_.CloseWaiting(false);
    RequestClose();
  }
  if (fullScreenPending_)
    QMetaObject::invokeMethod(window_.get(), [this] { if (fullScreenPending_) ToggleFullScreen(); },
                              Qt::QueuedConnection);
}

void DesktopHost::ProcessMessages(int maxSleepMs) {
  // The idle-loop tick never runs inside message processing: a handler that
  // waits between ticks does not get a tick in the middle of it.
  Blocked blocked(*this);
  // A tick that changes the picture and then waits (a transition with its
  // Delay) shows every step.
  MaybeRepaint();
  clock_->ProcessMessages(maxSleepMs);
}

void DesktopHost::SetTimer(Timer timer, bool on) {
  if (timer != Timer::MainTick) return clock_->SetTimer(timer, on);
  if (on && !mainTickOn_) {
    mainTickOn_ = true;
    ScheduleTick();
  } else if (!on) {
    mainTickOn_ = false;
    tickTimer_.stop();
  }
}

bool DesktopHost::TimerOn(Timer timer) const {
  return timer == Timer::MainTick ? mainTickOn_ : clock_->TimerOn(timer);
}

// --- input ------------------------------------------------------------------

bool DesktopHost::KeyDown(Key key) {
  const bool down = clock_->KeyDown(key);
  if (key == Key::Ctrl && ctrlStopped_) {
    if (!down) ctrlStopped_ = false;
    return false;
  }
  return down;
}

void DesktopHost::CursorPos(int& x, int& y) {
  const QPoint p = clock_->Pointer();
  x = p.x();
  y = p.y();
}

void DesktopHost::StepPointer(Direction d) {
  if (closed_) return;
  QPoint p = window_->CursorOnPicture();
  int x = p.x(), y = p.y();
  if (session_.StepPointer(x, y, d)) window_->PlacePointer(x, y);
}

void DesktopHost::MenuKey() {
  if (closed_) return;
  QPoint p = window_->CursorOnPicture();
  // Where the pointer is, or the middle of the picture when it is off it.
  if (p.x() < 0 || p.y() < 0 || p.x() >= Image::kScreenWidth || p.y() >= Image::kScreenHeight) p = {320, 240};
  clock_->MouseDown(MouseButton::Right, window_->PictureToGlobal(p.x(), p.y()));
}

void DesktopHost::LogKey(bool back) {
  if (closed_) return;
  clock_->PlayerAction(back ? "key pageup" : "key pagedown", [this, back] {
    Guarded("log key", [&] { session_.LogKey(back, shown_.popupAttached); });
    // Wheeled up past the oldest message: the history it went into.
    if (session_.HistoryOpen()) ShowHistory();
  });
}

void DesktopHost::QuickKey(const std::string& line) {
  if (closed_) return;
  // Quick load asks first, as the load menu does during play.
  if (line == "key f9" && game().st.Save.LoadAllowed && !ConfirmChoice(LoadItem(1))) return;
  clock_->PlayerAction(line, [this, line] {
    Guarded(line.c_str(), [&] {
      if (line == "key f5") session_.QuickSaveKey();
      else if (line == "key f9") session_.QuickLoadKey();
      else session_.AutoForwardKey();
    });
    if (line == "key a") StorePlayerSettings(session_.Settings());
  });
}

// --- skipping read text -------------------------------------------------------

bool DesktopHost::StopSkipAt(int32_t number) {
  // Every message shown counts as read, the setting on or off, so that
  // switching it on later knows what was read before.
  const bool firstShown = readMessages_.Add(number);
  // Off, or while recording (a replay starts with nothing read): as the game always did.
  if (!SkipStopsAt(SkipReadOnly(), firstShown) || Recording()) return false;
  // Held Ctrl skips no further until let go.
  if (window_->KeyDown(Key::Ctrl)) ctrlStopped_ = true;
  return true;
}

void DesktopHost::SetSkipReadOnly(bool on) { ChangeSetting({"skip-read-only", on ? "on" : "off"}); }

void DesktopHost::ToggleSkipReadOnly() { SetSkipReadOnly(!SkipReadOnly()); }

std::string DesktopHost::ChangeSetting(const std::vector<std::string>& words) {
  // Checked first: a recording runs the change only at the next tick's start.
  PlayerSettings checked = session_.Settings();
  if (std::string err = polmea::SetSetting(checked, words); !err.empty()) return err;
  std::string line = "setting";
  for (const std::string& w : words) line += " " + w;
  clock_->PlayerAction(line, [this, words] {
    session_.SetSetting(words);
    StorePlayerSettings(session_.Settings());
  });
  return {};
}

// --- self-voicing --------------------------------------------------------------

Speech* DesktopHost::SpeechOut() {
  if (!speech_) speech_ = MakeSpeechDispatcher();
  return speech_.get();
}

void DesktopHost::SwitchSpeech() {
  if (closed_) return;
  clock_->PlayerAction("key v", [this] {
    Guarded("self-voicing key", [&] { session_.SwitchSpeech(); });
    StorePlayerSettings(session_.Settings());
  });
}

void DesktopHost::RepeatSpeech() {
  if (closed_) return;
  clock_->PlayerAction("key r", [this] { Guarded("repeat key", [&] { session_.RepeatSpeech(); }); });
}

// --- closing ----------------------------------------------------------------

void DesktopHost::CloseCommand() {
  // The greyed Close command does nothing at all.
  if (closed_ || !shown_.closeEnabled) return;
  clock_->PlayerAction("close", [this] { HandleCloseRequest(); });
}

void DesktopHost::HandleCloseRequest() {
  if (closed_) return;
  if (inTick_ || blocked_ > 0) {
    closePending_ = true;
    // A pause of the script or of an effect ends now, so that the tick does.
    session_.CloseWaiting(true);
    return;
  }
  bool allowed = false;
  // Once the player said yes the window goes, whatever the close sequence
  // met on its way.
  Guarded("close", [&] {
    session_.Close([&] {
      allowed = true;
      clock_->BeforeClose();
    });
  });
  if (!allowed) return;
  closed_ = true;
  tickTimer_.stop();
  clock_->Stop();
  flagViewer_->hide();
  window_->hide();
  if (onClosed_) onClosed_();
}

}  // namespace polmea
