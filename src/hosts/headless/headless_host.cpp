#include "hosts/headless/headless_host.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <vector>

#include "core/game.h"
#include "flow/input.h"
#include "flow/pad_mapping.h"
#include "flow/player_keys.h"
#include "flow/pointer.h"
#include "flow/popup_menu.h"
#include "flow/startup.h"
#include "flow/state_json.h"
#include "flow/tick.h"
#include "platform/files.h"
#include "platform/image_io.h"
#include "sound/sound.h"

namespace polmea {

namespace {

// Ends the run: an event failed or an expectation did not hold. Deliberately
// not a std::exception, so that the tick's own error report lets it through.
struct RunFailure {
  std::string message;
};

struct EventLine {
  int number;
  std::vector<std::string> words;
};

// Splits a line into words; a double-quoted word may hold spaces.
std::optional<std::vector<std::string>> SplitWords(const std::string& line) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
      ++i;
      continue;
    }
    std::string w;
    if (line[i] == '"') {
      size_t end = line.find('"', i + 1);
      if (end == std::string::npos) return std::nullopt;
      w = line.substr(i + 1, end - i - 1);
      i = end + 1;
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') w += line[i++];
    }
    words.push_back(w);
  }
  return words;
}

bool ParseInt(const std::string& s, long long& v) {
  try {
    size_t used = 0;
    v = std::stoll(s, &used, 10);
    return used == s.size();
  } catch (...) {
    return false;
  }
}

class HeadlessHost final : public Host {
 public:
  HeadlessHost(int tickMs, uint64_t maxTicks, std::vector<EventLine> events, std::filesystem::path baseDir)
      : tickMs_(tickMs),
        maxTicks_(maxTicks),
        maxMs_(maxTicks * static_cast<uint64_t>(tickMs)),
        events_(std::move(events)),
        baseDir_(std::move(baseDir)) {
    // The same timers at the same intervals as on the desktop.
    timers_[static_cast<int>(Timer::Tenths)] = {true, kTenthsMs, kTenthsMs};
    timers_[static_cast<int>(Timer::Sound)] = {false, kSoundMs, 0};
    // The menus as the window builds them, before any of them has opened.
    for (MenuItem item : AllMenuItems()) {
      captions_[item] = MenuItemCaption(item);
      disabled_[item] = false;
    }
    // A gamepad's buttons as the window maps them; its menu button is a
    // right click here, since the menu's choices are lines of their own.
    PadActions a;
    a.key = [this](Key key, bool down) { held_[static_cast<int>(key)] = down; };
    a.click = [this] { ++pendingClicks_; };
    a.menu = [this] {
      DispImageMouseDown(*game_, MouseButton::Right);
      if (popupAttached_) GameMenuOpening(*game_);
    };
    a.rewind = [this] { LogBackKey(*game_, popupAttached_); };
    a.step = [this](Direction d) { StepPointer(PointerAreas(*game_), mouseX_, mouseY_, d); };
    a.movePointer = [this](int dx, int dy) {
      mouseX_ = std::clamp(mouseX_ + dx, 0, 639);
      mouseY_ = std::clamp(mouseY_ + dy, 0, 479);
    };
    pad_ = std::make_unique<PadMapper>(std::move(a));
  }

  int Run(const std::string& gameDir, const std::string& saveDir);

  // Host
  uint32_t TickCount() override { return clock_; }
  bool KeyDown(Key key) override { return held_[static_cast<int>(key)] || pressed_[static_cast<int>(key)]; }
  void CursorPos(int& x, int& y) override {
    x = mouseX_;
    y = mouseY_;
  }
  void ProcessMessages(int) override {
    AdvanceClock(1);
    DeliverInput();
  }
  void SetTimer(Timer timer, bool on) override {
    TimerState& t = timers_[static_cast<int>(timer)];
    if (on && !t.on) t.due = clock_ + t.interval;
    t.on = on;
  }
  bool TimerOn(Timer timer) const override { return timers_[static_cast<int>(timer)].on; }
  void MessageBox(const std::string& text) override {
    std::cerr << "message box: " << text << "\n";
    messageBoxes_.push_back(text);
  }
  bool Confirm(const std::string& question) override {
    const EventLine& e = NextReply("the confirmation \"" + question + "\"");
    if (e.words.size() == 2 && e.words[0] == "answer" && (e.words[1] == "ok" || e.words[1] == "cancel"))
      return e.words[1] == "ok";
    throw RunFailure{Where(e) + "the confirmation \"" + question + "\" is open; expected answer ok or answer cancel"};
  }
  bool EditOptions(OptionSettings& settings) override;
  void SetPopupAttached(bool attached) override { popupAttached_ = attached; }
  void SetMenuItem(MenuItem item, const std::string& caption, bool enabled) override {
    captions_[item] = caption;
    disabled_[item] = !enabled;
  }
  void SetMenuItemEnabled(MenuItem item, bool enabled) override { disabled_[item] = !enabled; }
  void ShowTitleLoadMenu() override;
  void SetCursorVisible(bool visible) override { cursorVisible_ = visible; }
  void SetCloseEnabled(bool enabled) override { closeEnabled_ = enabled; }
  void RequestClose() override { closeRequested_ = true; }
  bool SetFullScreen(bool on) override {
    // There is no window system: a full-screen request is not granted.
    (void)on;
    fullscreen_ = false;
    return false;
  }
  void ShowFlagViewer(bool) override {}
  void SetDebugLabel(int, const std::string&) override {}
  AudioOutput& Audio() override { return audio_; }

 private:
  static constexpr uint32_t kTenthsMs = 100;
  static constexpr uint32_t kSoundMs = 30;

  struct TimerState {
    bool on = false;
    uint32_t interval = 0;
    uint32_t due = 0;
  };

  std::string Where(const EventLine& e) const { return "line " + std::to_string(e.number) + ": "; }

  const EventLine& NextReply(const std::string& what) {
    if (next_ >= events_.size()) throw RunFailure{"the events file ended while " + what + " was open"};
    return events_[next_++];
  }

  // The limit of the run, in the words of the line that reached it.
  [[noreturn]] void OverLimit(const std::string& what) const {
    const std::string where = current_ ? Where(*current_) : std::string();
    throw RunFailure{where + what + " (the limit is " + std::to_string(maxTicks_) + " ticks or " +
                     std::to_string(maxMs_) + " ms; see --max-ticks)"};
  }

  // Refuses at once an event that asks for more than a whole run may take.
  void CheckAsked(long long count, uint64_t limit, const std::string& what) const {
    if (count >= 0 && static_cast<uint64_t>(count) > limit) OverLimit(what + " asks for more than a run may take");
  }

  void AdvanceClock(uint32_t ms) {
    for (uint32_t i = 0; i < ms; ++i) {
      // A pause inside one tick (a script can ask for weeks) counts too.
      if (++elapsedMs_ > maxMs_) OverLimit("the run has reached its time limit");
      ++clock_;
      audio_.Advance(1);
      FireTimer(Timer::Tenths);
      FireTimer(Timer::Sound);
    }
  }

  void FireTimer(Timer timer) {
    TimerState& t = timers_[static_cast<int>(timer)];
    if (!t.on || static_cast<int32_t>(clock_ - t.due) < 0) return;
    t.due = clock_ + t.interval;
    if (!game_) return;
    if (timer == Timer::Tenths) TenthsTick(*game_);
    if (timer == Timer::Sound) SoundTick(*game_);
  }

  void DeliverInput() {
    if (pendingClicks_ > 0 && game_) {
      --pendingClicks_;
      DispImageMouseDown(*game_, MouseButton::Left);
    }
  }

  // One pass of the main loop: a tick when the main tick is on, then the
  // clock moves to the next tick. A long tick is followed at once by the next.
  void RunTick() {
    uint32_t start = clock_;
    if (ticks_ >= maxTicks_) OverLimit("the run has reached its tick limit");
    if (TimerOn(Timer::MainTick)) {
      MainTick(*game_);
      ++ticks_;
    }
    for (int k = 0; k < 3; ++k) pressed_[k] = false;
    uint32_t target = start + static_cast<uint32_t>(tickMs_);
    if (static_cast<int32_t>(target - clock_) > 0) AdvanceClock(target - clock_);
    HandleCloseRequest();
  }

  void HandleCloseRequest() {
    if (!closeRequested_) return;
    closeRequested_ = false;
    Close();
  }

  void Close() {
    if (FormCloseQuery(*game_)) {
      WriteFinal();
      FormClose(*game_);
      closed_ = true;
    }
  }

  // The state and picture named by `final`, once: at a confirmed close
  // before the close sequence, or at the end of the events.
  void WriteFinal() {
    if (finalState_.empty() || finalWritten_) return;
    finalWritten_ = true;
    std::string err = WriteState(Resolve(finalState_));
    if (err.empty()) err = WritePng(game_->img.DispImage, Resolve(finalShot_));
    if (!err.empty()) throw RunFailure{err};
  }

  void Execute(const EventLine& e);
  void Menu(const EventLine& e);
  std::string WriteState(const std::string& path);
  std::string Resolve(const std::string& file) const {
    std::filesystem::path p(file);
    if (file == "-") return file;  // standard output
    return (p.is_absolute() ? p : baseDir_ / p).string();
  }

  int tickMs_;
  uint64_t maxTicks_;
  uint64_t maxMs_;
  uint64_t elapsedMs_ = 0;
  const EventLine* current_ = nullptr;
  std::vector<EventLine> events_;
  size_t next_ = 0;
  std::filesystem::path baseDir_;
  Game* game_ = nullptr;

  uint32_t clock_ = 0;
  uint64_t ticks_ = 0;
  TimerState timers_[3];
  bool held_[3] = {false, false, false};
  bool pressed_[3] = {false, false, false};
  int mouseX_ = 0, mouseY_ = 0;
  int pendingClicks_ = 0;
  bool popupAttached_ = false;
  bool cursorVisible_ = true;
  bool closeEnabled_ = true;
  bool fullscreen_ = false;
  bool closeRequested_ = false;
  bool closed_ = false;
  std::unique_ptr<PadMapper> pad_;
  std::string finalState_, finalShot_;
  bool finalWritten_ = false;
  std::map<MenuItem, std::string> captions_;
  std::map<MenuItem, bool> disabled_;
  std::vector<std::string> messageBoxes_;
  NullAudioOutput audio_;
};

std::optional<Key> KeyByName(const std::string& name) {
  if (name == "return") return Key::Return;
  if (name == "ctrl") return Key::Ctrl;
  if (name == "space") return Key::Space;
  return std::nullopt;
}

bool HeadlessHost::EditOptions(OptionSettings& settings) {
  const EventLine& e = NextReply("the options dialog");
  const auto& w = e.words;
  if (w.size() == 2 && w[0] == "options" && w[1] == "cancel") return false;
  if (w.size() < 2 || w[0] != "options" || w.back() != "ok")
    throw RunFailure{Where(e) + "the options dialog is open; expected options NAME=V ... ok or options cancel"};
  OptionSettings next = settings;
  std::map<std::string, bool*> fields = {
      {"MsgSpeedNormal", &next.MsgSpeedNormal}, {"EffectOn", &next.EffectOn}, {"FullScreenOn", &next.FullScreenOn},
      {"VoiceOn", &next.VoiceOn},               {"BgmOn", &next.BgmOn},       {"SeOn", &next.SeOn},
  };
  for (size_t i = 1; i + 1 < w.size(); ++i) {
    size_t eq = w[i].find('=');
    std::string name = eq == std::string::npos ? w[i] : w[i].substr(0, eq);
    std::string value = eq == std::string::npos ? "" : w[i].substr(eq + 1);
    auto it = fields.find(name);
    if (it == fields.end() || (value != "0" && value != "1"))
      throw RunFailure{Where(e) + "unknown option setting \"" + w[i] + "\""};
    *it->second = value == "1";
  }
  settings = next;
  return true;
}

void HeadlessHost::ShowTitleLoadMenu() {
  TitleLoadMenuOpening(*game_);
  const EventLine& e = NextReply("the title load menu");
  const auto& w = e.words;
  if (w.size() == 1 && w[0] == "dismiss") return;
  long long slot = 0;
  if (w.size() == 2 && w[0] == "menu" && w[1].size() > 1 && w[1][0] == 'T' && ParseInt(w[1].substr(1), slot) &&
      slot >= 1 && slot <= 16) {
    MenuItem item = TitleLoadItem(static_cast<int>(slot));
    if (disabled_[item]) throw RunFailure{Where(e) + "menu item " + w[1] + " is disabled"};
    MenuItemClick(*game_, item);
    return;
  }
  throw RunFailure{Where(e) + "the title load menu is open; expected menu T1 .. T16 or dismiss"};
}

void HeadlessHost::Menu(const EventLine& e) {
  if (!popupAttached_) throw RunFailure{Where(e) + "no popup menu is attached to the picture"};
  DispImageMouseDown(*game_, MouseButton::Right);
  GameMenuOpening(*game_);
  MenuItem open = MenuItem::Rule1;  // the submenu last opened, none yet
  for (size_t i = 1; i < e.words.size(); ++i) {
    MenuItem item{};
    // The title load menu's items are replies to the game, not items of this menu.
    if (!MenuItemByName(e.words[i], item) || static_cast<int>(item) >= static_cast<int>(MenuItem::TitleLoadSlot1))
      throw RunFailure{Where(e) + "no menu item " + e.words[i]};
    // A slot is reached only through its submenu, whose opening writes the
    // captions the player chooses from.
    const int n = static_cast<int>(item);
    const MenuItem parent = n >= static_cast<int>(MenuItem::LoadSlot1)   ? MenuItem::LoadMenu
                            : n >= static_cast<int>(MenuItem::SaveSlot1) ? MenuItem::SaveMenu
                                                                         : MenuItem::Rule1;
    if (parent != MenuItem::Rule1 && open != parent)
      throw RunFailure{Where(e) + "menu item " + e.words[i] + " is in a submenu; open it first with " +
                       MenuItemName(parent)};
    if (disabled_[item]) throw RunFailure{Where(e) + "menu item " + e.words[i] + " is disabled"};
    if (!MenuItemClick(*game_, item))
      throw RunFailure{Where(e) + "menu item " + e.words[i] + " does nothing"};
    open = item;
  }
  HandleCloseRequest();
}

std::string HeadlessHost::WriteState(const std::string& path) {
  HostState h;
  h.ticks = ticks_;
  h.timeMs = clock_;
  h.popupAttached = popupAttached_;
  h.cursorVisible = cursorVisible_;
  h.closeEnabled = closeEnabled_;
  h.fullscreen = fullscreen_;
  h.menuItem = [this](MenuItem item, std::string& caption, bool& enabled) {
    caption = captions_[item];
    enabled = !disabled_[item];
  };
  h.messageBoxes = messageBoxes_;
  if (std::string err = WriteFileSafely(path, StateJson(*game_, h)); !err.empty()) return path + ": " + err;
  return {};
}

void HeadlessHost::Execute(const EventLine& e) {
  const auto& w = e.words;
  const std::string& op = w[0];
  long long n = 0;
  auto needInt = [&](size_t i, const char* usage) {
    if (w.size() <= i || !ParseInt(w[i], n) || n < 0) throw RunFailure{Where(e) + "usage: " + usage};
    return n;
  };
  if (closed_) throw RunFailure{Where(e) + "the game has already closed"};
  if (op == "ticks") {
    long long count = needInt(1, "ticks N");
    CheckAsked(count, maxTicks_, "ticks " + w[1]);
    for (long long i = 0; i < count && !closed_; ++i) RunTick();
  } else if (op == "wait") {
    long long ms = needInt(1, "wait MS");
    CheckAsked(ms, maxMs_, "wait " + w[1]);
    const uint64_t start = elapsedMs_;
    while (static_cast<long long>(elapsedMs_ - start) < ms && !closed_) RunTick();
  } else if (op == "until") {
    long long task = 0, max = 100000;
    if (w.size() < 3 || w[1] != "task" || !ParseInt(w[2], task) || (w.size() > 3 && !ParseInt(w[3], max)))
      throw RunFailure{Where(e) + "usage: until task N [MAX]"};
    if (w.size() > 3) CheckAsked(max, maxTicks_, "until task " + w[2] + " " + w[3]);
    for (long long i = 0; game_->st.TaskNo != task; ++i) {
      if (i >= max || closed_)
        throw RunFailure{Where(e) + "task " + std::to_string(task) + " not reached in " + std::to_string(max) +
                         " ticks (task is " + std::to_string(game_->st.TaskNo) + ")"};
      RunTick();
    }
  } else if (op == "mouse" || op == "click") {
    long long x = 0, y = 0;
    if (w.size() == 3 && ParseInt(w[1], x) && ParseInt(w[2], y)) {
      mouseX_ = static_cast<int>(x);
      mouseY_ = static_cast<int>(y);
    } else if (!(op == "click" && w.size() == 1)) {
      throw RunFailure{Where(e) + (op == "mouse" ? "usage: mouse X Y" : "usage: click [X Y]")};
    }
    if (op == "click") ++pendingClicks_;
  } else if (op == "hold" || op == "release" || op == "press") {
    auto key = w.size() == 2 ? KeyByName(w[1]) : std::nullopt;
    if (!key) throw RunFailure{Where(e) + "usage: " + op + " return|ctrl|space"};
    int k = static_cast<int>(*key);
    if (op == "hold") held_[k] = true;
    if (op == "release") held_[k] = false;
    if (op == "press") {
      pressed_[k] = true;
      RunTick();
    }
  } else if (op == "menu") {
    if (w.size() < 2) throw RunFailure{Where(e) + "usage: menu ITEM [ITEM ...]"};
    if (w[1].size() > 1 && w[1][0] == 'T') throw RunFailure{Where(e) + "the title load menu is not open"};
    Menu(e);
  } else if (op == "rightclick") {
    // The right button on the picture: the game menu opens when attached,
    // and is dismissed without a choice.
    if (w.size() != 1) throw RunFailure{Where(e) + "usage: rightclick"};
    DispImageMouseDown(*game_, MouseButton::Right);
    if (popupAttached_) GameMenuOpening(*game_);
  } else if (op == "key") {
    // The keys of the desktop that stand for a mouse action: the log keys,
    // and the arrows that move the pointer to the next hit area.
    static const std::map<std::string, Direction> arrows = {
        {"left", Direction::Left}, {"right", Direction::Right}, {"up", Direction::Up}, {"down", Direction::Down}};
    auto arrow = w.size() == 2 ? arrows.find(w[1]) : arrows.end();
    if (w.size() != 2 || (w[1] != "pageup" && w[1] != "pagedown" && arrow == arrows.end()))
      throw RunFailure{Where(e) + "usage: key pageup|pagedown|left|right|up|down"};
    if (w[1] == "pageup") LogBackKey(*game_, popupAttached_);
    else if (w[1] == "pagedown") LogForwardKey(*game_);
    else StepPointer(PointerAreas(*game_), mouseX_, mouseY_, arrow->second);
  } else if (op == "pad") {
    // A gamepad button pressed for one tick.
    static const std::map<std::string, PadButton> buttons = {
        {"a", PadButton::A},         {"b", PadButton::B},         {"x", PadButton::X},
        {"y", PadButton::Y},         {"start", PadButton::Start}, {"rb", PadButton::RightShoulder},
        {"up", PadButton::Up},       {"down", PadButton::Down},   {"left", PadButton::Left},
        {"right", PadButton::Right}};
    auto b = w.size() == 2 ? buttons.find(w[1]) : buttons.end();
    if (b == buttons.end()) throw RunFailure{Where(e) + "usage: pad a|b|x|y|start|rb|up|down|left|right"};
    pad_->Button(b->second, true);
    RunTick();
    pad_->Button(b->second, false);
  } else if (op == "final") {
    if (w.size() != 3) throw RunFailure{Where(e) + "usage: final STATE_FILE SHOT_FILE"};
    finalState_ = w[1];
    finalShot_ = w[2];
  } else if (op == "dismiss" || op == "answer" || op == "options") {
    throw RunFailure{Where(e) + op + " replies to a dialog or menu, but none is open"};
  } else if (op == "close") {
    if (!closeEnabled_) {
      std::cerr << Where(e) << "the Close command is greyed; nothing happens\n";
    } else {
      Close();
    }
  } else if (op == "quit") {
    Close();
  } else if (op == "shot" || op == "state") {
    if (w.size() != 2) throw RunFailure{Where(e) + "usage: " + op + " FILE"};
    std::string err = op == "shot" ? WritePng(game_->img.DispImage, Resolve(w[1])) : WriteState(Resolve(w[1]));
    if (!err.empty()) throw RunFailure{Where(e) + err};
  } else if (op == "expect") {
    if (std::string err = CheckExpectation(*game_, w); !err.empty()) throw RunFailure{Where(e) + err};
  } else {
    throw RunFailure{Where(e) + "unknown event \"" + op + "\""};
  }
}

int HeadlessHost::Run(const std::string& gameDir, const std::string& saveDir) {
  Game game(*this);
  game_ = &game;
  audio_.Attach(game.mixer);
  int status = 0;
  try {
    FormCreate(game, gameDir, saveDir);
    while (next_ < events_.size()) {
      const EventLine& e = events_[next_++];
      current_ = &e;
      Execute(e);
    }
    if (!closed_) WriteFinal();
  } catch (const RunFailure& f) {
    std::cerr << "polmea: " << f.message << "\n";
    status = 1;
  }
  game_ = nullptr;
  return status;
}

}  // namespace

int RunHeadless(const HeadlessOptions& options) {
  std::ifstream in(options.eventsFile);
  if (!in) {
    std::cerr << "polmea: cannot read the events file " << options.eventsFile << "\n";
    return 2;
  }
  std::vector<EventLine> events;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    size_t start = line.find_first_not_of(" \t\r");
    if (start == std::string::npos || line[start] == '#') continue;
    auto words = SplitWords(line);
    if (!words) {
      std::cerr << "polmea: " << options.eventsFile << " line " << number << ": unterminated quote\n";
      return 2;
    }
    events.push_back({number, *words});
  }
  // Files named by events are relative to the folder the run started in; the
  // game itself works in its game folder.
  HeadlessHost host(options.tickMs, options.maxTicks, std::move(events), std::filesystem::current_path());
  return host.Run(options.gameDir, options.saveDir);
}

}  // namespace polmea
