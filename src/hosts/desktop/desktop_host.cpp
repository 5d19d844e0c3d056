#include "hosts/desktop/desktop_host.h"

#include <QAction>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QStandardPaths>
#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QSettings>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "flow/full_screen.h"
#include "flow/player_keys.h"
#include "flow/state_json.h"
#include "platform/image_io.h"
#include "platform/mixer.h"
#include "flow/input.h"
#include "flow/popup_menu.h"
#include "flow/startup.h"
#include "flow/tick.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "sound/sound.h"
#include "hosts/desktop/flag_viewer.h"
#include "hosts/desktop/gamepad.h"
#include "hosts/desktop/main_window.h"
#include "hosts/desktop/options_dialog.h"
#include "hosts/desktop/confirm_dialog.h"
#include "hosts/desktop/picture_layout.h"
#include "hosts/desktop/window_scale.h"

namespace polmea {

namespace {

int64_t NowUs() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

// Menu captions are shown as they stand: an '&' is not an accelerator. A TAB
// stays: what follows it (a slot's time) is the menu's right-aligned column.
QString MenuText(const std::string& caption) { return QString::fromStdString(caption).replace('&', "&&"); }

constexpr uint32_t kFullScreenWaitMs = 2000;

// The window's scale lives in the desktop's settings of the user
// (~/.config/polmea/polmea.conf), not in the game's system file: it is a
// matter of this screen, not of the game.
QSettings DesktopSettings() { return QSettings(QStringLiteral("polmea"), QStringLiteral("polmea")); }
constexpr const char* kScaleKey = "View/Scale";
constexpr const char* kSkipReadOnlyKey = "Skip/ReadTextOnly";

}  // namespace

// While a menu or dialog of the host is open no tick starts, as the
// original's idle-loop tick does not run inside a modal loop; the timers
// and the window go on.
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
    Report(*game_, std::string(what) + ": " + e.what());
  }
}

DesktopHost::DesktopHost(int tickMs, int scale)
    : game_(std::make_unique<Game>(*this)),
      audio_(OpenDeviceAudio()),
      pacer_(int64_t{tickMs} * 1000),
      tickMs_(tickMs) {
  audio_->Attach(game_->mixer);
  audioClock_ = SteadyMilliseconds();
  if (scale == 0) scale = DesktopSettings().value(kScaleKey, 1).toInt();
  scale_ = std::clamp(scale, kMinWindowScale, kMaxWindowScale);

  MainWindow::Handlers handlers;
  handlers.mouseDown = [this](MouseButton b, QPoint global) { MouseDown(b, global); };
  handlers.closeCommand = [this] { CloseCommand(); };
  handlers.toggleFullScreen = [this] { ToggleFullScreen(); };
  handlers.chooseScale = [this](int s) { SetWindowScale(s); };
  handlers.pointerStep = [this](Direction d) { StepPointer(d); };
  handlers.menuKey = [this] { MenuKey(); };
  handlers.logKey = [this](bool back) { LogKey(back); };
  handlers.screenshot = [this] { Screenshot(); };
  handlers.toggleSkipReadOnly = [this] { ToggleSkipReadOnly(); };
  window_ = std::make_unique<MainWindow>(std::move(handlers));
  query_ = new ConfirmDialog(window_.get());
  options_ = new OptionsDialog(window_.get());
  flagViewer_ = new FlagViewer(*game_, window_.get());
  BuildMenus();
  StartGamepads();

  tickTimer_.setSingleShot(true);
  tickTimer_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&tickTimer_, &QTimer::timeout, &tickTimer_, [this] { RunTick(); });

  tenthsTimer_.setInterval(100);
  tenthsTimer_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&tenthsTimer_, &QTimer::timeout, &tenthsTimer_, [this] {
    if (inTenthsTick_ || closed_) return;
    inTenthsTick_ = true;
    Guarded("TenthsTick", [&] { TenthsTick(*game_); });
    inTenthsTick_ = false;
  });
  tenthsTimer_.start();

  soundTimer_.setInterval(30);
  soundTimer_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&soundTimer_, &QTimer::timeout, &soundTimer_, [this] {
    if (inSoundTick_ || closed_) return;
    inSoundTick_ = true;
    AdvanceAudio();
    Guarded("SoundTick", [&] { SoundTick(*game_); });
    inSoundTick_ = false;
  });

  titleTimer_.setSingleShot(true);
  titleTimer_.setInterval(3000);
  QObject::connect(&titleTimer_, &QTimer::timeout, &titleTimer_,
                   [this] { window_->setWindowTitle(QStringLiteral("ポルメア")); });

  // Only wakes a ProcessMessages that waits for events.
  wakeTimer_.setSingleShot(true);
  wakeTimer_.setTimerType(Qt::PreciseTimer);
}

void DesktopHost::StartGamepads() {
  PadActions a;
  a.key = [this](Key key, bool down) { window_->SetPadKey(key, down); };
  a.click = [this] {
    const QPoint p = window_->CursorOnPicture();
    if (p.x() >= 0 && p.y() >= 0 && p.x() < Image::kScreenWidth && p.y() < Image::kScreenHeight && !closed_)
      MouseDown(MouseButton::Left, window_->PictureToGlobal(p.x(), p.y()));
  };
  a.menu = [this] { MenuKey(); };
  a.rewind = [this] { LogKey(true); };
  a.step = [this](Direction d) { StepPointer(d); };
  a.movePointer = [this](int dx, int dy) {
    const QPoint p = window_->CursorOnPicture();
    window_->PlacePointer(std::clamp(p.x() + dx, 0, Image::kScreenWidth - 1),
                          std::clamp(p.y() + dy, 0, Image::kScreenHeight - 1));
  };
  a.popupKey = [this](PadButton b) { return PopupPadKey(b); };
  gamepads_ = std::make_unique<Gamepads>(std::move(a));
}

bool DesktopHost::PopupPadKey(PadButton button) {
  QWidget* open = QApplication::activePopupWidget();
  if (!open) open = QApplication::activeModalWidget();
  if (!open) return false;
  int key = 0;
  switch (button) {
    case PadButton::Up: key = Qt::Key_Up; break;
    case PadButton::Down: key = Qt::Key_Down; break;
    case PadButton::Left: key = Qt::Key_Left; break;
    case PadButton::Right: key = Qt::Key_Right; break;
    case PadButton::A: key = Qt::Key_Return; break;
    case PadButton::B:
    case PadButton::Start: key = Qt::Key_Escape; break;
    default: return true;  // the other buttons do nothing over a menu
  }
  // To the widget with the focus, as the keyboard's keys go: a dialog's
  // button, or the menu itself.
  QWidget* target = open->focusWidget() ? open->focusWidget() : open;
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
  QApplication::sendEvent(target, &press);
  QApplication::sendEvent(target, &release);
  return true;
}

DesktopHost::~DesktopHost() {
  gamepads_.reset();
  tickTimer_.stop();
  tenthsTimer_.stop();
  soundTimer_.stop();
}

QAction* DesktopHost::AddItem(QMenu* menu, MenuItem item, const QString& caption) {
  QAction* a = menu->addAction(caption);
  a->setData(static_cast<int>(item));
  a->setObjectName(QString::fromStdString(MenuItemName(item)));
  actions_[item] = a;
  return a;
}

void DesktopHost::BuildMenus() {
  auto caption = [](MenuItem item) { return QString::fromUtf8(MenuItemCaption(item)); };
  gameMenu_ = new QMenu(window_.get());
  gameMenu_->setObjectName("GameMenu");  // PopupMenu1
  for (MenuItem item : {MenuItem::Skip, MenuItem::Rewind, MenuItem::HideWindow}) AddItem(gameMenu_, item, caption(item));
  actions_[MenuItem::Rule1] = gameMenu_->addSeparator();
  // The save and load submenus: opening one runs its parent's handler,
  // which writes the slot captions just before they show.
  struct Sub {
    MenuItem parent;
    MenuItem (*slot)(int);
  };
  for (Sub sub : {Sub{MenuItem::SaveMenu, SaveItem}, Sub{MenuItem::LoadMenu, LoadItem}}) {
    QMenu* menu = gameMenu_->addMenu(caption(sub.parent));
    menu->setObjectName(QString::fromStdString(MenuItemName(sub.parent)));
    actions_[sub.parent] = menu->menuAction();
    AddSlotItems(menu, sub.slot);
    MenuItem parent = sub.parent;
    QObject::connect(menu, &QMenu::aboutToShow, menu, [this, parent] {
      if (inGameMenu_) openedSubmenus_.push_back(parent);
      Click(parent);
    });
  }
  actions_[MenuItem::Rule2] = gameMenu_->addSeparator();
  AddItem(gameMenu_, MenuItem::Options, caption(MenuItem::Options));
  actions_[MenuItem::Rule3] = gameMenu_->addSeparator();
  AddItem(gameMenu_, MenuItem::ReturnToTitle, caption(MenuItem::ReturnToTitle));
  AddItem(gameMenu_, MenuItem::Quit, caption(MenuItem::Quit));

  titleLoadMenu_ = new QMenu(window_.get());
  titleLoadMenu_->setObjectName("TitleLoadMenu");  // PopupMenu2
  AddSlotItems(titleLoadMenu_, TitleLoadItem);
}

void DesktopHost::AddSlotItems(QMenu* menu, MenuItem (*slotItem)(int)) {
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    AddItem(menu, slotItem(slot), QString::fromUtf8(MenuItemCaption(slotItem(slot))));
    // The quick-save slot stands apart from the other fifteen.
    if (slot == 1) menu->addSeparator();
  }
}

QAction* DesktopHost::Action(MenuItem item) const {
  auto it = actions_.find(item);
  return it == actions_.end() ? nullptr : it->second;
}

bool DesktopHost::Record(const std::string& path) {
  auto recorder = std::make_unique<Recorder>();
  if (!recorder->Open(path)) {
    std::cerr << "polmea: cannot write the recording " << path << "\n";
    return false;
  }
  recorder_ = std::move(recorder);
  // The game works in its own folder once started: the window's end state
  // goes beside the recording wherever that is.
  std::error_code ec;
  recordPath_ = std::filesystem::absolute(path, ec).string();
  // The clock and timers of a headless run: from 0, one tick period per
  // tick, a millisecond per message processing.
  tenthsTimer_.stop();
  soundTimer_.stop();
  vtenths_ = {true, 100, 100};
  vsound_ = {false, 30, 0};
  vclock_ = 0;
  vstartUs_ = NowUs();
  audio_->Detach();
  audio_ = std::make_unique<NullAudioOutput>();
  audio_->Attach(game_->mixer);
  return true;
}

bool DesktopHost::SkipReadOnlySetting() { return DesktopSettings().value(kSkipReadOnlyKey, false).toBool(); }

void DesktopHost::SetSkipReadOnlySetting(bool on) {
  QSettings settings = DesktopSettings();
  settings.setValue(kSkipReadOnlyKey, on);
}

std::string DesktopHost::ReadMessagesFile(const std::string& gameDir) {
  // Per user under the XDG data folder, per game by its folder.
  std::error_code ec;
  const std::string folder = std::filesystem::absolute(gameDir, ec).lexically_normal().string();
  const QByteArray id =
      QCryptographicHash::hash(QByteArray::fromStdString(folder), QCryptographicHash::Sha1).toHex().left(16);
  const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  return QDir(data).filePath(QStringLiteral("polmea/read/%1.txt").arg(QString::fromLatin1(id))).toStdString();
}

bool DesktopHost::StopSkipAt(int32_t number) {
  // Every message shown counts as read, the setting on or off, so that
  // switching it on later knows what was read before.
  if (!readMessages_.insert(number).second) return false;
  std::ofstream(readFile_, std::ios::app) << number << "\n";
  // Off, or while recording (a replay has no such store): as the game always did.
  if (!skipReadOnly_ || Recording()) return false;
  // Held Ctrl skips no further until let go.
  if (window_->KeyDown(Key::Ctrl)) ctrlStopped_ = true;
  return true;
}

void DesktopHost::SetSkipReadOnly(bool on) {
  skipReadOnly_ = on;
  SetSkipReadOnlySetting(on);
}

void DesktopHost::ToggleSkipReadOnly() {
  SetSkipReadOnly(!skipReadOnly_);
  window_->setWindowTitle(skipReadOnly_ ? QStringLiteral("ポルメア — 既読スキップ オン")
                                        : QStringLiteral("ポルメア — 既読スキップ オフ"));
  titleTimer_.start();
}

bool DesktopHost::Start(const std::string& gameDir, const std::string& saveDir) {
  skipReadOnly_ = SkipReadOnlySetting();
  readFile_ = ReadMessagesFile(gameDir);
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(readFile_).parent_path(), ec);
  std::ifstream in(readFile_);
  for (int32_t n = 0; in >> n;) readMessages_.insert(n);
  bool ok = false;
  Guarded("start-up", [&] { ok = FormCreate(*game_, gameDir, saveDir); });
  if (!window_->isVisible()) ShowWindowed();
  window_->raise();
  window_->activateWindow();
  MaybeRepaint();
  return ok;
}

void DesktopHost::RaiseWindow() {
  if (window_->isMinimized()) window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
  window_->show();
  window_->raise();
  window_->activateWindow();
}

void DesktopHost::MaybeRepaint() {
  // Skip mode from the menu or the skip button, or Ctrl held while it skips.
  const GameState& s = game_->st;
  window_->SetSkipMark(s.SkipMode != 0 || s.KeyCtrl != 0);
  window_->ShowPicture(game_->img.DispImage);
}

std::string DesktopHost::Screenshot() {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  if (folder.isEmpty()) folder = QDir::homePath();
  QDir().mkpath(folder);
  const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
  QString path = QDir(folder).filePath(QStringLiteral("polmea-%1.png").arg(stamp));
  // Never over an earlier one.
  for (int n = 2; QFileInfo::exists(path); ++n)
    path = QDir(folder).filePath(QStringLiteral("polmea-%1-%2.png").arg(stamp).arg(n));
  const std::string file = path.toStdString();
  const std::string err = WritePng(game_->img.DispImage, file);
  window_->setWindowTitle(err.empty() ? QStringLiteral("ポルメア — %1").arg(path)
                                      : QStringLiteral("ポルメア — %1").arg(QString::fromStdString(err)));
  if (!err.empty()) std::cerr << "polmea: " << err << "\n";
  titleTimer_.start();
  return err.empty() ? file : std::string();
}

void DesktopHost::SetWindowScale(int scale) {
  scale = std::clamp(scale, kMinWindowScale, kMaxWindowScale);
  QSettings settings = DesktopSettings();
  settings.setValue(kScaleKey, scale);
  scale_ = scale;
  if (!fullscreen_ && window_->isVisible()) ShowWindowed();
}

void DesktopHost::ToggleFullScreen() {
  if (closed_) return;
  // Never in the middle of a tick or under a dialog: once it is over.
  if (inTick_ || blocked_ > 0) {
    fullScreenPending_ = true;
    return;
  }
  fullScreenPending_ = false;
  Guarded("full screen", [&] { SwitchFullScreen(*game_, !fullscreen_); });
}

int DesktopHost::PopupScale() const {
  // Whole logical pixels per picture pixel.
  const int device = window_->Layout().scale;
  const double dpr = window_->devicePixelRatioF();
  return std::max(1, static_cast<int>(device / (dpr > 0 ? dpr : 1.0) + 1e-9));
}

void DesktopHost::ScalePopup(QWidget* popup) const { ScaleWindow(popup, PopupScale()); }

// --- time -------------------------------------------------------------------

void DesktopHost::AdvanceAudio() {
  if (Recording()) return;
  uint32_t now = SteadyMilliseconds();
  uint32_t elapsed = now - audioClock_;
  if (elapsed == 0) return;
  audioClock_ = now;
  audio_->Advance(elapsed);
}

uint32_t DesktopHost::TickCount() {
  if (Recording()) return vclock_;
  AdvanceAudio();
  return SteadyMilliseconds();
}

void DesktopHost::RunTick() {
  if (!dxOn_ || inTick_ || blocked_ > 0 || closed_) return;
  if (Recording()) {
    RecordedTick();
    return;
  }
  inTick_ = true;
  AdvanceAudio();
  pacer_.Started(NowUs());
  window_->TickStarts();
  Guarded("MainTick", [&] { MainTick(*game_); });
  window_->TickEnds();
  inTick_ = false;
  MaybeRepaint();
  if (onTickEnd_) onTickEnd_();
  Unblocked();
}

void DesktopHost::AdvanceVirtual(uint32_t ms) {
  for (uint32_t i = 0; i < ms; ++i) {
    ++vclock_;
    audio_->Advance(1);
    for (VirtualTimer* t : {&vtenths_, &vsound_}) {
      if (!t->on || static_cast<int32_t>(vclock_ - t->due) < 0) continue;
      t->due = vclock_ + t->interval;
      if (t == &vtenths_) Guarded("TenthsTick", [&] { TenthsTick(*game_); });
      else Guarded("SoundTick", [&] { SoundTick(*game_); });
    }
  }
}

void DesktopHost::PaceToVirtual() {
  // The recorded clock runs no faster than the real one, so that a pause
  // lasts as long as it says.
  for (;;) {
    const int64_t ahead = int64_t{vclock_} * 1000 - (NowUs() - vstartUs_);
    if (ahead <= 0) return;
    QThread::usleep(static_cast<unsigned long>(std::min<int64_t>(ahead, 2000)));
  }
}

void DesktopHost::RecordedTick() {
  // What the player did between ticks, one action a pass, as an events
  // file runs its lines between ticks.
  if (!queued_.empty()) {
    std::function<void()> action = std::move(queued_.front());
    queued_.pop_front();
    action();
    HandleRecordedClose();
    MaybeRepaint();
    Unblocked();
    return;
  }
  window_->TickStarts();
  for (Key key : {Key::Ctrl, Key::Space, Key::Return}) {
    latchedKeys_[static_cast<int>(key)] = window_->KeyDown(key);
    recorder_->KeyState(key, latchedKeys_[static_cast<int>(key)]);
  }
  latchedPointer_ = window_->CursorOnPicture();
  recorder_->Pointer(latchedPointer_.x(), latchedPointer_.y());
  for (; queuedClicks_ > 0; --queuedClicks_) {
    recorder_->Line("click");
    ++deliverableClicks_;
  }
  recorder_->Tick();
  inTick_ = true;
  pacer_.Started(NowUs());
  const uint32_t start = vclock_;
  Guarded("MainTick", [&] { MainTick(*game_); });
  ++vticks_;
  const uint32_t target = start + static_cast<uint32_t>(tickMs_);
  if (static_cast<int32_t>(target - vclock_) > 0) AdvanceVirtual(target - vclock_);
  window_->TickEnds();
  inTick_ = false;
  HandleRecordedClose();
  MaybeRepaint();
  if (onTickEnd_) onTickEnd_();
  Unblocked();
}

void DesktopHost::HandleRecordedClose() {
  if (!recordCloseRequested_ || closed_) return;
  recordCloseRequested_ = false;
  HandleCloseRequest();
}

void DesktopHost::WriteRecordedEnd() {
  if (!Recording() || endWritten_) return;
  endWritten_ = true;
  HostState h;
  h.ticks = vticks_;
  h.timeMs = vclock_;
  h.popupAttached = popupAttached_;
  h.cursorVisible = cursorVisible_;
  h.closeEnabled = closeEnabled_;
  h.fullscreen = fullscreen_;
  h.menuItem = [this](MenuItem item, std::string& caption, bool& enabled) {
    auto it = itemStates_.find(item);
    caption = it != itemStates_.end() ? it->second.first : MenuItemCaption(item);
    enabled = it != itemStates_.end() ? it->second.second : true;
  };
  h.messageBoxes = messageBoxes_;
  std::string err = WriteFileSafely(RecordedStatePath(), StateJson(*game_, h));
  if (!err.empty()) err = RecordedStatePath() + ": " + err;
  if (err.empty()) err = WritePng(game_->img.DispImage, RecordedShotPath());
  if (!err.empty()) std::cerr << "polmea: " << err << "\n";
}

void DesktopHost::ScheduleTick() {
  if (!dxOn_ || inTick_ || blocked_ > 0 || closed_) return;
  int64_t waitUs = pacer_.Wait(NowUs());
  tickTimer_.start(static_cast<int>((waitUs + 999) / 1000));
}

void DesktopHost::Unblocked() {
  if (inTick_ || blocked_ > 0) return;
  ScheduleTick();
  if (closePending_) {
    closePending_ = false;
    game_->closeAsked = false;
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
  if (Recording()) {
    // As a headless run: the clock on by a millisecond, due timers, then
    // one click made before this tick.
    AdvanceVirtual(1);
    if (deliverableClicks_ > 0) {
      --deliverableClicks_;
      Guarded("DispImageMouseDown", [&] { DispImageMouseDown(*game_, MouseButton::Left); });
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    PaceToVirtual();
    return;
  }
  if (maxSleepMs > 0) {
    wakeTimer_.start(maxSleepMs);
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    wakeTimer_.stop();
  }
  // Everything pending, but bounded, so that a flood of events cannot hold
  // the tick for ever.
  QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  AdvanceAudio();
}

void DesktopHost::SetTimer(Timer timer, bool on) {
  switch (timer) {
    case Timer::MainTick:
      if (on && !dxOn_) {
        dxOn_ = true;
        ScheduleTick();
      } else if (!on) {
        dxOn_ = false;
        tickTimer_.stop();
      }
      break;
    case Timer::Tenths:
    case Timer::Sound: {
      if (Recording()) {
        VirtualTimer& v = timer == Timer::Tenths ? vtenths_ : vsound_;
        if (on && !v.on) v.due = vclock_ + v.interval;
        v.on = on;
        break;
      }
      // Switching on a running timer keeps its phase.
      QTimer& t = timer == Timer::Tenths ? tenthsTimer_ : soundTimer_;
      if (on && !t.isActive()) t.start();
      if (!on) t.stop();
      break;
    }
  }
}

bool DesktopHost::TimerOn(Timer timer) const {
  switch (timer) {
    case Timer::MainTick: return dxOn_;
    case Timer::Tenths: return Recording() ? vtenths_.on : tenthsTimer_.isActive();
    case Timer::Sound: return Recording() ? vsound_.on : soundTimer_.isActive();
  }
  return false;
}

// --- input ------------------------------------------------------------------

bool DesktopHost::KeyDown(Key key) {
  if (Recording()) return latchedKeys_[static_cast<int>(key)];
  const bool down = window_->KeyDown(key);
  if (key == Key::Ctrl && ctrlStopped_) {
    if (!down) ctrlStopped_ = false;
    return false;
  }
  return down;
}

void DesktopHost::CursorPos(int& x, int& y) {
  QPoint p = Recording() ? latchedPointer_ : window_->CursorOnPicture();
  x = p.x();
  y = p.y();
}

void DesktopHost::MouseDown(MouseButton button, QPoint global) {
  if (Recording() && !closed_) {
    // Taken at the next tick boundary, where the events file has it. The
    // middle button, which only drops a pending click, has no event there.
    if (button == MouseButton::Left) ++queuedClicks_;
    if (button == MouseButton::Right) queued_.push_back([this, global] { GameMenu(global); });
    return;
  }
  Guarded("DispImageMouseDown", [&] { DispImageMouseDown(*game_, button); });
  if (button != MouseButton::Right || !popupAttached_) return;
  Guarded("GameMenuOpening", [&] { GameMenuOpening(*game_); });
  if (QAction* chosen = OpenMenu(gameMenu_, global)) Click(static_cast<MenuItem>(chosen->data().toInt()));
}

void DesktopHost::GameMenu(QPoint global) {
  // A right click of a recorded play: the items opened and chosen are
  // written before the chosen one runs, so that the replies to what it
  // opens follow them.
  Guarded("DispImageMouseDown", [&] { DispImageMouseDown(*game_, MouseButton::Right); });
  if (!popupAttached_) {
    recorder_->Line("rightclick");
    return;
  }
  Guarded("GameMenuOpening", [&] { GameMenuOpening(*game_); });
  openedSubmenus_.clear();
  inGameMenu_ = true;
  QAction* chosen = OpenMenu(gameMenu_, global);
  inGameMenu_ = false;
  std::string line = "menu";
  for (MenuItem parent : openedSubmenus_) line += " " + MenuItemName(parent);
  if (chosen) line += " " + MenuItemName(static_cast<MenuItem>(chosen->data().toInt()));
  recorder_->Line(line == "menu" ? "rightclick" : line);
  if (chosen) Click(static_cast<MenuItem>(chosen->data().toInt()));
}

QAction* DesktopHost::OpenMenu(QMenu* menu, QPoint global) {
  Blocked blocked(*this);
  ScalePopup(menu);
  QAction* chosen = menu->exec(global);
  return chosen && chosen->data().isValid() ? chosen : nullptr;
}

void DesktopHost::StepPointer(Direction d) {
  if (closed_) return;
  QPoint p = window_->CursorOnPicture();
  int x = p.x(), y = p.y();
  if (polmea::StepPointer(PointerAreas(*game_), x, y, d)) window_->PlacePointer(x, y);
}

void DesktopHost::MenuKey() {
  if (closed_) return;
  QPoint p = window_->CursorOnPicture();
  // Where the pointer is, or the middle of the picture when it is off it.
  if (p.x() < 0 || p.y() < 0 || p.x() >= Image::kScreenWidth || p.y() >= Image::kScreenHeight) p = {320, 240};
  MouseDown(MouseButton::Right, window_->PictureToGlobal(p.x(), p.y()));
}

void DesktopHost::LogKey(bool back) {
  if (closed_) return;
  auto run = [this, back] {
    Guarded("log key", [&] {
      if (back) LogBackKey(*game_, popupAttached_);
      else LogForwardKey(*game_);
    });
  };
  if (!Recording()) {
    run();
    return;
  }
  queued_.push_back([this, back, run] {
    recorder_->Line(back ? "key pageup" : "key pagedown");
    run();
  });
}

void DesktopHost::Click(MenuItem item) {
  Guarded("menu", [&] {
    if (!MenuItemClick(*game_, item)) std::cerr << "polmea: this menu item has no effect in this build\n";
  });
}

void DesktopHost::SetMenuItem(MenuItem item, const std::string& caption, bool enabled) {
  itemStates_[item] = {caption, enabled};
  if (QAction* a = Action(item)) {
    a->setText(MenuText(caption));
    a->setEnabled(enabled);
  }
}

void DesktopHost::SetMenuItemEnabled(MenuItem item, bool enabled) {
  auto it = itemStates_.find(item);
  if (it == itemStates_.end()) itemStates_[item] = {MenuItemCaption(item), enabled};
  else it->second.second = enabled;
  if (QAction* a = Action(item)) a->setEnabled(enabled);
}

// The title's load menu opens at the same place of the picture every time.
constexpr int kTitleLoadMenuX = 320;
constexpr int kTitleLoadMenuY = 120;

void DesktopHost::ShowTitleLoadMenu() {
  Guarded("TitleLoadMenuOpening", [&] { TitleLoadMenuOpening(*game_); });
  QAction* chosen = OpenMenu(titleLoadMenu_, window_->PictureToGlobal(kTitleLoadMenuX, kTitleLoadMenuY));
  if (Recording())
    recorder_->Line(chosen ? "menu " + MenuItemName(static_cast<MenuItem>(chosen->data().toInt())) : "dismiss");
  if (chosen) Click(static_cast<MenuItem>(chosen->data().toInt()));
}

void DesktopHost::SetCursorVisible(bool visible) {
  cursorVisible_ = visible;
  window_->setCursor(visible ? Qt::ArrowCursor : Qt::BlankCursor);
}

// --- dialogs ----------------------------------------------------------------

void DesktopHost::MessageBox(const std::string& text) {
  Blocked blocked(*this);
  // What goes wrong is said on standard error as well: a game that cannot
  // start may never show its window.
  std::cerr << "polmea: " << text << "\n";
  messageBoxes_.push_back(text);
  QMessageBox box(QMessageBox::NoIcon, QStringLiteral("ポルメア"), QString::fromStdString(text), QMessageBox::Ok,
                  window_.get());
  ScalePopup(&box);
  box.exec();
}

bool DesktopHost::Confirm(const std::string& question) {
  Blocked blocked(*this);
  ScalePopup(query_);
  const bool ok = query_->Ask(QString::fromStdString(question));
  if (Recording()) recorder_->Line(ok ? "answer ok" : "answer cancel");
  return ok;
}

bool DesktopHost::EditOptions(OptionSettings& settings) {
  Blocked blocked(*this);
  ScalePopup(options_);
  const bool ok = options_->Edit(settings);
  if (Recording()) {
    if (!ok) {
      recorder_->Line("options cancel");
    } else {
      auto v = [](bool on) { return on ? "=1" : "=0"; };
      recorder_->Line(std::string("options MsgSpeedNormal") + v(settings.MsgSpeedNormal) + " EffectOn" +
                      v(settings.EffectOn) + " FullScreenOn" + v(settings.FullScreenOn) + " VoiceOn" +
                      v(settings.VoiceOn) + " BgmOn" + v(settings.BgmOn) + " SeOn" + v(settings.SeOn) + " ok");
    }
  }
  return ok;
}

void DesktopHost::ShowFlagViewer(bool visible) {
  if (visible) flagViewer_->move(0, 0);
  flagViewer_->setVisible(visible);
}

void DesktopHost::SetDebugLabel(int label, const std::string& text) { flagViewer_->SetLabel(label, text); }

// --- closing ----------------------------------------------------------------

void DesktopHost::CloseCommand() {
  // The greyed Close command does nothing at all.
  if (closed_ || !closeEnabled_) return;
  if (Recording()) {
    queued_.push_back([this] {
      recorder_->Line("close");
      HandleCloseRequest();
    });
    return;
  }
  HandleCloseRequest();
}

void DesktopHost::RequestClose() {
  if (Recording()) {
    // Answered right after the tick or menu choice that asked, as a
    // headless run answers it.
    recordCloseRequested_ = true;
    return;
  }
  // Queued: a close asked for inside a handler or a tick is answered once
  // that has returned, never in the middle of it.
  QMetaObject::invokeMethod(window_.get(), [this] { HandleCloseRequest(); }, Qt::QueuedConnection);
}

void DesktopHost::HandleCloseRequest() {
  if (closed_) return;
  if (inTick_ || blocked_ > 0) {
    closePending_ = true;
    // A pause of the script or of an effect ends now, so that the tick does.
    game_->closeAsked = true;
    return;
  }
  bool allowed = false;
  Guarded("FormCloseQuery", [&] { allowed = FormCloseQuery(*game_); });
  if (!allowed) return;
  WriteRecordedEnd();
  Guarded("FormClose", [&] { FormClose(*game_); });
  closed_ = true;
  tickTimer_.stop();
  tenthsTimer_.stop();
  soundTimer_.stop();
  flagViewer_->hide();
  window_->hide();
  if (onClosed_) onClosed_();
}

// --- display mode -----------------------------------------------------------

void DesktopHost::ShowWindowed() {
  fullscreen_ = false;
  if (window_->isFullScreen())
    window_->showNormal();
  else
    window_->show();
  window_->setFixedSize(window_->WindowedSize(scale_));
  CentreOnScreen(window_.get());
}

bool DesktopHost::SetFullScreen(bool on) {
  if (!on) {
    ShowWindowed();
    return true;
  }
  Blocked blocked(*this);
  window_->setMinimumSize(0, 0);
  window_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  // A window manager sizes a full-screen window itself; without one (a bare
  // X server) the full-screen state is only a hint, and the size is ours.
  if (QScreen* screen = window_->screen()) window_->setGeometry(screen->geometry());
  window_->showFullScreen();
  // Full screen is what the window system makes of the request: wait until
  // the window covers its screen, or give up and stay framed.
  auto given = [&] {
    QScreen* screen = window_->screen();
    return screen && window_->isVisible() && window_->geometry() == screen->geometry();
  };
  QElapsedTimer waited;
  waited.start();
  while (!given() && waited.elapsed() < kFullScreenWaitMs) {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
    if (!given()) QThread::msleep(5);
  }
  if (!given()) {
    ShowWindowed();
    return false;
  }
  fullscreen_ = true;
  window_->raise();
  window_->activateWindow();
  window_->update();
  return true;
}

}  // namespace polmea
