// SPDX-License-Identifier: GPL-3.0-or-later
// Plays an events file into the game's real window on an X server, with the
// keyboard or a gamepad alone, to show that both reach the end of a game
// there as they do in a headless run of the same file:
//   window_player GAME_DIR EVENTS STATE_OUT
// Keys go through the X server to the window, as a player's would
// (xdotool); gamepad buttons through an SDL virtual controller, which the
// window finds as it finds a plugged-in pad. The file's `until`, `ticks` and
// `expect` lines are kept between the window's ticks, as a headless run
// keeps them. Lines that would point or click with the mouse are refused.
// STATE_OUT gets the state as a headless `state` line writes it; relative
// paths are taken from the folder the player was started in.
//
// The pointer starts on picture point (0, 0), where a headless run starts
// it; after that only the keys and the pad move it.

#include <SDL.h>

#include <QApplication>
#include <QKeyEvent>
#include <QProcess>
#include <QTimer>
#include <QWindow>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/game.h"
#include "flow/state_json.h"
#include "hosts/desktop/desktop_host.h"
#include "hosts/desktop/main_window.h"

namespace polmea {
namespace {

struct Line {
  int number = 0;
  std::vector<std::string> words;
};

std::vector<Line> ReadEvents(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::vector<Line> lines;
  std::string text;
  for (int number = 1; std::getline(in, text); ++number) {
    std::istringstream words(text);
    Line line{number, {}};
    for (std::string w; words >> w;) line.words.push_back(w);
    if (!line.words.empty() && line.words[0][0] != '#') lines.push_back(std::move(line));
  }
  return lines;
}

long long Number(const Line& line, size_t i) {
  if (line.words.size() <= i) throw std::runtime_error("line " + std::to_string(line.number) + ": too short");
  size_t used = 0;
  long long n = std::stoll(line.words[i], &used);
  if (used != line.words[i].size())
    throw std::runtime_error("line " + std::to_string(line.number) + ": not a number: " + line.words[i]);
  return n;
}

// The X key names of the events language's keys.
const std::map<std::string, std::string> kArrowKeys = {
    {"left", "Left"}, {"right", "Right"}, {"up", "Up"}, {"down", "Down"}, {"pageup", "Prior"}, {"pagedown", "Next"},
    {"v", "v"}, {"r", "r"}};
const std::map<std::string, std::string> kPressKeys = {{"return", "Return"}, {"space", "space"}, {"ctrl", "Control_L"}};

const std::map<std::string, SDL_GameControllerButton> kPadButtons = {
    {"a", SDL_CONTROLLER_BUTTON_A},
    {"b", SDL_CONTROLLER_BUTTON_B},
    {"x", SDL_CONTROLLER_BUTTON_X},
    {"y", SDL_CONTROLLER_BUTTON_Y},
    {"start", SDL_CONTROLLER_BUTTON_START},
    {"rb", SDL_CONTROLLER_BUTTON_RIGHTSHOULDER},
    {"up", SDL_CONTROLLER_BUTTON_DPAD_UP},
    {"down", SDL_CONTROLLER_BUTTON_DPAD_DOWN},
    {"left", SDL_CONTROLLER_BUTTON_DPAD_LEFT},
    {"right", SDL_CONTROLLER_BUTTON_DPAD_RIGHT}};

// Controller events SDL has queued that the window's pads have not taken yet.
bool PadEventsQueued() { return SDL_HasEvents(SDL_CONTROLLERAXISMOTION, SDL_CONTROLLERDEVICEREMAPPED) == SDL_TRUE; }

class Player : public QObject {
 public:
  Player(DesktopHost& host, std::vector<Line> lines)
      : host_(host), lines_(std::move(lines)), startDir_(std::filesystem::current_path()) {
    host_.OnTickEnd([this] { TickEnded(); });
    host_.Window().installEventFilter(this);
    poll_.setInterval(1);
    poll_.setTimerType(Qt::PreciseTimer);
    connect(&poll_, &QTimer::timeout, this, [this] { Polled(); });
  }

  // Waits for the window to be on the screen, then plays.
  void Start() {
    wait_ = [this] {
      QWindow* w = host_.Window().windowHandle();
      if (!w || !w->isExposed()) return false;
      host_.Window().PlacePointer(0, 0);
      // The pad is plugged in before the play, as a player's would be.
      for (const Line& line : lines_)
        if (line.words[0] == "pad") return PlugPad(), true;
      return true;
    };
    poll_.start();
  }

  int Status() const { return status_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyRelease && !static_cast<QKeyEvent*>(event)->isAutoRepeat()) ++keyReleases_;
    return QObject::eventFilter(watched, event);
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const {
    throw std::runtime_error((next_ == 0 ? std::string("before the first line")
                                         : "line " + std::to_string(lines_[next_ - 1].number)) +
                             ": " + what);
  }

  void Finish(int status) {
    status_ = status;
    poll_.stop();
    QCoreApplication::exit(status);
  }

  template <typename F>
  void Guarded(F&& f) {
    if (status_ >= 0) return;
    try {
      f();
    } catch (const std::exception& e) {
      std::cerr << "window_player: " << e.what() << " (task " << host_.game().st.TaskNo << ")\n";
      Finish(1);
    }
  }

  void TickEnded() {
    Guarded([&] {
      ++ticks_;
      const int32_t task = host_.game().st.TaskNo;
      if (tasks_.empty() || tasks_.back() != task) tasks_.push_back(task);
      if (Settled(tickWait_)) Run();
    });
  }

  void Polled() {
    Guarded([&] {
      if (Settled(wait_)) Run();
    });
  }

  // True once the wait is over; a wait may set the other one before it ends.
  static bool Settled(std::function<bool()>& wait) {
    if (!wait) return false;
    std::function<bool()> w = std::move(wait);
    wait = nullptr;
    if (w()) return true;
    if (!wait) wait = std::move(w);
    return false;
  }

  // The window does not wait for this program as a headless run waits for
  // its next line: a task can come and go between two lines. The tasks it
  // went through since the last input are kept in order, and an `until`
  // takes the first of them that it waits for, with those before it.
  bool Reached(int32_t task) {
    for (size_t i = 0; i < tasks_.size(); ++i) {
      if (tasks_[i] != task) continue;
      tasks_.erase(tasks_.begin(), tasks_.begin() + static_cast<std::ptrdiff_t>(i) + 1);
      return true;
    }
    tasks_.clear();
    return host_.game().st.TaskNo == task;
  }

  // An input goes to the window: what happens from now on is its answer.
  void InputSent() { tasks_.clear(); }

  // Runs lines until one has to wait for the window.
  void Run() {
    while (!wait_ && !tickWait_ && status_ < 0) {
      if (next_ == lines_.size()) {
        Finish(0);
        return;
      }
      if (trace_) std::cerr << "window_player: tick " << ticks_ << ", task " << host_.game().st.TaskNo << ": line "
                            << lines_[next_].number << "\n";
      Execute(lines_[next_++]);
    }
  }

  // Waits for `n` ticks of the game, then for `then` (if any).
  void AfterTicks(long long n, std::function<void()> then = nullptr) {
    const uint64_t until = ticks_ + static_cast<uint64_t>(n);
    tickWait_ = [this, until, then] {
      if (ticks_ < until) return false;
      if (then) then();
      return true;
    };
  }

  // One key pressed and let go through the X server; waits until the window
  // has had its release.
  void SendKey(const std::string& name, bool thenTick) {
    const int seen = keyReleases_;
    InputSent();
    const QString window = QString::number(host_.Window().winId());
    if (QProcess::execute("xdotool", {"key", "--window", window, QString::fromStdString(name)}) != 0)
      Fail("xdotool could not send " + name);
    wait_ = [this, seen, thenTick] {
      if (keyReleases_ == seen) return false;
      // A pressed key is seen by the tick after it, as a headless `press`.
      if (thenTick) AfterTicks(1);
      return true;
    };
  }

  void SetPadButton(SDL_GameControllerButton b, bool down) {
    SDL_JoystickSetVirtualButton(pad_, b, down ? 1 : 0);
    SDL_JoystickUpdate();
  }

  // The virtual controller plugged in, and taken by the window.
  void PlugPad() {
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    if (index < 0) Fail(std::string("no virtual controller: ") + SDL_GetError());
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
    pad_ = SDL_JoystickFromInstanceID(id);
    if (!pad_) pad_ = SDL_JoystickOpen(index);
    if (!pad_) Fail(std::string("the virtual controller does not open: ") + SDL_GetError());
    wait_ = [id] { return SDL_GameControllerFromInstanceID(id) != nullptr && !PadEventsQueued(); };
  }

  void Press(const std::string& button) {
    auto b = kPadButtons.find(button);
    if (b == kPadButtons.end()) Fail("usage: pad a|b|x|y|start|rb|up|down|left|right");
    // Down for one tick of the game, as a headless `pad` holds it.
    InputSent();
    SetPadButton(b->second, true);
    const SDL_GameControllerButton which = b->second;
    wait_ = [this, which] {
      if (PadEventsQueued()) return false;
      AfterTicks(1, [this, which] {
        SetPadButton(which, false);
        wait_ = [] { return !PadEventsQueued(); };
      });
      return true;
    };
  }

  void WriteState(const std::string& path) {
    HostState h;
    h.ticks = ticks_;
    h.timeMs = host_.TickCount();
    h.closeEnabled = host_.CloseEnabled();
    h.fullscreen = host_.FullScreenOn();
    h.menuItem = [this](MenuItem item, std::string& caption, bool& enabled) {
      QAction* a = host_.Action(item);
      caption = a ? a->text().toStdString() : std::string();
      enabled = a && a->isEnabled();
    };
    std::ofstream out(path, std::ios::binary);
    if (!(out << StateJson(host_.game(), h))) Fail("cannot write " + path);
  }

  void Execute(const Line& line) {
    const auto& w = line.words;
    const std::string& op = w[0];
    if (op == "until") {
      if (w.size() < 3 || w[1] != "task") Fail("usage: until task N [MAX]");
      const int32_t task = static_cast<int32_t>(Number(line, 2));
      // The window's ticks keep real time and a headless run's do not: a
      // limit is kept loosely, and without one a minute and a half of
      // waiting says that the play is stuck.
      const uint64_t limit = ticks_ + (w.size() > 3 ? 4 * static_cast<uint64_t>(Number(line, 3)) : 6000);
      if (Reached(task)) return;
      tickWait_ = [this, task, limit] {
        if (Reached(task)) return true;
        if (ticks_ > limit) Fail("task " + std::to_string(task) + " not reached");
        return false;
      };
    } else if (op == "ticks") {
      AfterTicks(Number(line, 1));
    } else if (op == "expect") {
      if (std::string err = CheckExpectation(host_.game(), w); !err.empty()) Fail(err);
    } else if (op == "key") {
      auto k = w.size() == 2 ? kArrowKeys.find(w[1]) : kArrowKeys.end();
      if (k == kArrowKeys.end()) Fail("usage: key pageup|pagedown|left|right|up|down|v|r");
      SendKey(k->second, false);
    } else if (op == "press") {
      auto k = w.size() == 2 ? kPressKeys.find(w[1]) : kPressKeys.end();
      if (k == kPressKeys.end()) Fail("usage: press return|space|ctrl");
      SendKey(k->second, true);
    } else if (op == "pad") {
      Press(w.size() == 2 ? w[1] : std::string());
    } else if (op == "state") {
      if (w.size() != 2) Fail("usage: state FILE");
      WriteState((startDir_ / w[1]).string());
    } else {
      Fail("\"" + op + "\" is not played by the keyboard or a gamepad");
    }
  }

  DesktopHost& host_;
  std::vector<Line> lines_;
  std::filesystem::path startDir_;  // relative paths are taken from here: start-up may change folders
  size_t next_ = 0;
  uint64_t ticks_ = 0;
  std::vector<int32_t> tasks_;  // at the end of each tick since the last input, repeats left out
  int keyReleases_ = 0;
  int status_ = -1;
  QTimer poll_;
  std::function<bool()> wait_;      // checked every millisecond
  std::function<bool()> tickWait_;  // checked after every tick
  const bool trace_ = std::getenv("WINDOW_PLAYER_TRACE") != nullptr;
  SDL_Joystick* pad_ = nullptr;
};

}  // namespace
}  // namespace polmea

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: window_player GAME_DIR EVENTS STATE_OUT\n";
    return 2;
  }
  QApplication app(argc, argv);
  if (QGuiApplication::platformName() != "xcb") {
    std::cerr << "window_player: plays on an X server only (the platform is " << QGuiApplication::platformName().toStdString()
              << ")\n";
    return 2;
  }
  QApplication::setQuitOnLastWindowClosed(false);
  try {
    std::vector<polmea::Line> lines = polmea::ReadEvents(argv[2]);
    lines.push_back({0, {"state", argv[3]}});
    polmea::DesktopHost host(16, 1);
    polmea::Player player(host, std::move(lines));
    if (!host.Start(argv[1])) return 1;
    player.Start();
    const int status = QApplication::exec();
    return player.Status() < 0 ? 1 : status;
  } catch (const std::exception& e) {
    std::cerr << "window_player: " << e.what() << "\n";
    return 1;
  }
}
