// SPDX-License-Identifier: GPL-3.0-or-later
// Plays a game at random for a number of ticks, as a careless player would:
// clicks anywhere, keys, the wheel (the log keys), the arrows, the game menu
// and its submenus (saves and loads), the replies to every dialog and menu
// the game opens. Every choice follows from the seed, and is made from what
// the game shows at that moment (a menu item only while the menu is
// attached and the item enabled, a reply only while its dialog is open), so
// the play never stops on an event that cannot happen.
//   random_player GAME_DIR SEED TICKS EVENTS_OUT STATE_OUT
// EVENTS_OUT gets the play in the headless events language (with `state
// STATE_OUT` last), which `polmea --headless --events EVENTS_OUT` replays
// (an `expect task` line after each event stops a replay that parts from it);
// STATE_OUT the state as a headless `state` line writes it. The clock, the
// timers and the input are those of the headless runner. Standard output
// gets one line of figures: ticks, events, message boxes, and the most heap
// in use in the first and in the second half of the ticks.

#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/game.h"
#include "flow/input.h"
#include "flow/player_keys.h"
#include "flow/pointer.h"
#include "flow/popup_menu.h"
#include "flow/startup.h"
#include "flow/state_json.h"
#include "flow/tick.h"
#include "platform/files.h"
#include "sound/sound.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define POLMEA_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define POLMEA_ASAN 1
#endif
#ifdef POLMEA_ASAN
#include <sanitizer/allocator_interface.h>
#endif

namespace polmea {
namespace {

// The heap in use: the sanitizer's count under AddressSanitizer (whose
// quarantine makes the process's size say little), else malloc's.
size_t HeapInUse() {
#ifdef POLMEA_ASAN
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

class RandomHost final : public Host {
 public:
  RandomHost(uint32_t seed, uint64_t ticks) : seed_(seed), rng_(seed), wantTicks_(ticks) {
    timers_[static_cast<int>(Timer::Tenths)] = {true, kTenthsMs, kTenthsMs};
    timers_[static_cast<int>(Timer::Sound)] = {false, kSoundMs, 0};
    for (MenuItem item : AllMenuItems()) {
      captions_[item] = MenuItemCaption(item);
      disabled_[item] = false;
    }
  }

  int Play(const std::string& gameDir, const std::string& eventsOut, const std::string& stateOut);

  uint32_t TickCount() override { return clock_; }
  bool KeyDown(Key key) override { return held_[static_cast<int>(key)] || pressed_[static_cast<int>(key)]; }
  void CursorPos(int& x, int& y) override {
    x = mouseX_;
    y = mouseY_;
  }
  void ProcessMessages(int) override {
    AdvanceClock(1);
    if (pendingClicks_ > 0) {
      --pendingClicks_;
      DispImageMouseDown(*game_, MouseButton::Left);
    }
  }
  void SetTimer(Timer timer, bool on) override {
    TimerState& t = timers_[static_cast<int>(timer)];
    if (on && !t.on) t.due = clock_ + t.interval;
    t.on = on;
  }
  bool TimerOn(Timer timer) const override { return timers_[static_cast<int>(timer)].on; }
  void MessageBox(const std::string& text) override {
    std::cerr << "message box: " << text << "\n";
    boxes_.push_back(text);
  }
  bool Confirm(const std::string& question) override {
    // Closing would end the play before its ticks: only the return to the
    // title is ever confirmed.
    const bool ok = question == "タイトルに戻ります。" && Chance(50);
    Emit(ok ? "answer ok" : "answer cancel");
    return ok;
  }
  bool EditOptions(OptionSettings& s) override {
    if (Chance(30)) {
      Emit("options cancel");
      return false;
    }
    std::string line = "options";
    for (auto [name, field] : {std::pair{"MsgSpeedNormal", &s.MsgSpeedNormal}, {"EffectOn", &s.EffectOn},
                               {"VoiceOn", &s.VoiceOn}, {"BgmOn", &s.BgmOn}, {"SeOn", &s.SeOn},
                               {"FullScreenOn", &s.FullScreenOn}}) {
      *field = Chance(70);
      line += std::string(" ") + name + "=" + (*field ? "1" : "0");
    }
    Emit(line + " ok");
    return true;
  }
  void SetPopupAttached(bool attached) override { popupAttached_ = attached; }
  void SetMenuItem(MenuItem item, const std::string& caption, bool enabled) override {
    captions_[item] = caption;
    disabled_[item] = !enabled;
  }
  void SetMenuItemEnabled(MenuItem item, bool enabled) override { disabled_[item] = !enabled; }
  void ShowTitleLoadMenu() override {
    TitleLoadMenuOpening(*game_);
    std::vector<int> slots;
    for (int slot = 1; slot <= kSlotCount; ++slot)
      if (!disabled_[TitleLoadItem(slot)]) slots.push_back(slot);
    if (slots.empty() || Chance(30)) {
      Emit("dismiss");
      return;
    }
    const int slot = slots[Below(slots.size())];
    Emit("menu T" + std::to_string(slot));
    MenuItemClick(*game_, TitleLoadItem(slot));
  }
  void SetCursorVisible(bool visible) override { cursorVisible_ = visible; }
  void SetCloseEnabled(bool enabled) override { closeEnabled_ = enabled; }
  void RequestClose() override { closeRequested_ = true; }
  bool SetFullScreen(bool) override { return false; }
  void ShowFlagViewer(bool) override {}
  void SetDebugLabel(int, const std::string&) override {}
  AudioOutput& Audio() override { return audio_; }

 private:
  static constexpr uint32_t kTenthsMs = 100, kSoundMs = 30, kTickMs = 16;
  struct TimerState {
    bool on = false;
    uint32_t interval = 0, due = 0;
  };

  bool Chance(int percent) { return static_cast<int>(rng_() % 100) < percent; }
  size_t Below(size_t n) { return static_cast<size_t>(rng_() % n); }
  int Between(int lo, int hi) { return lo + static_cast<int>(rng_() % static_cast<uint32_t>(hi - lo + 1)); }
  void Emit(const std::string& line) {
    events_ << line << "\n";
    ++eventCount_;
  }

  void AdvanceClock(uint32_t ms) {
    for (uint32_t i = 0; i < ms; ++i) {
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
    if (timer == Timer::Tenths) TenthsTick(*game_);
    if (timer == Timer::Sound) SoundTick(*game_);
  }
  // One pass of the headless runner's loop.
  void RunTick() {
    const uint32_t start = clock_;
    if (TimerOn(Timer::MainTick)) {
      MainTick(*game_);
      ++ticks_;
    }
    for (bool& p : pressed_) p = false;
    const uint32_t target = start + kTickMs;
    if (static_cast<int32_t>(target - clock_) > 0) AdvanceClock(target - clock_);
    if (closeRequested_) {
      closeRequested_ = false;
      ConfirmClose(*game_);  // never confirmed: see Confirm
    }
  }

  void RunTicks(uint64_t n) {
    for (uint64_t i = 0; i < n; ++i) RunTick();
  }

  bool Step();
  void ChooseFromMenu();
  void WriteState(const std::string& path);

  uint32_t seed_;
  std::mt19937 rng_;
  uint64_t wantTicks_;
  Game* game_ = nullptr;
  std::ofstream events_;  // a stream, so that the play's own record takes no more memory as it goes
  uint64_t eventCount_ = 0;
  uint32_t clock_ = 0;
  uint64_t ticks_ = 0;
  TimerState timers_[3];
  bool held_[3] = {false, false, false};
  bool pressed_[3] = {false, false, false};
  int mouseX_ = 0, mouseY_ = 0;
  int pendingClicks_ = 0;
  bool popupAttached_ = false, cursorVisible_ = true, closeEnabled_ = true, closeRequested_ = false;
  std::map<MenuItem, std::string> captions_;
  std::map<MenuItem, bool> disabled_;
  std::vector<std::string> boxes_;
  NullAudioOutput audio_;
};

void RandomHost::ChooseFromMenu() {
  DispImageMouseDown(*game_, MouseButton::Right);
  GameMenuOpening(*game_);
  std::vector<MenuItem> items;
  for (MenuItem item : {MenuItem::Skip, MenuItem::Rewind, MenuItem::HideWindow, MenuItem::SaveMenu,
                        MenuItem::LoadMenu, MenuItem::Options, MenuItem::ReturnToTitle, MenuItem::Quit})
    if (!disabled_[item]) items.push_back(item);
  const MenuItem item = items[Below(items.size())];
  std::string line = "menu " + MenuItemName(item);
  if (item != MenuItem::SaveMenu && item != MenuItem::LoadMenu) {
    Emit(line);
    MenuItemClick(*game_, item);
    return;
  }
  // A submenu writes its captions as it opens; its slot is chosen from them.
  MenuItemClick(*game_, item);
  std::vector<MenuItem> slots;
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    const MenuItem s = item == MenuItem::SaveMenu ? SaveItem(slot) : LoadItem(slot);
    if (!disabled_[s]) slots.push_back(s);
  }
  if (slots.empty() || Chance(15)) {
    Emit(line);
    return;
  }
  const MenuItem slot = slots[Below(slots.size())];
  Emit(line + " " + MenuItemName(slot));
  MenuItemClick(*game_, slot);
}

// One event, or none when the one rolled cannot happen now (a menu while
// none is attached, the Close command while it is greyed).
bool RandomHost::Step() {
  const int roll = Between(0, 99);
  if (roll < 30) {
    const int n = Between(1, 120);
    Emit("ticks " + std::to_string(n));
    RunTicks(static_cast<uint64_t>(n));
  } else if (roll < 50) {
    mouseX_ = Between(0, 639);
    mouseY_ = Between(0, 479);
    Emit("click " + std::to_string(mouseX_) + " " + std::to_string(mouseY_));
    ++pendingClicks_;
  } else if (roll < 55) {
    mouseX_ = Between(0, 639);
    mouseY_ = Between(0, 479);
    Emit("mouse " + std::to_string(mouseX_) + " " + std::to_string(mouseY_));
  } else if (roll < 66) {
    static const std::pair<const char*, Key> keys[] = {{"return", Key::Return}, {"space", Key::Space}, {"ctrl", Key::Ctrl}};
    const auto& k = keys[Below(3)];
    Emit(std::string("press ") + k.first);
    pressed_[static_cast<int>(k.second)] = true;
    RunTick();
  } else if (roll < 69) {
    const bool hold = !held_[static_cast<int>(Key::Ctrl)];
    Emit(hold ? "hold ctrl" : "release ctrl");
    held_[static_cast<int>(Key::Ctrl)] = hold;
  } else if (roll < 77) {
    // The wheel: back and forth through the log, and into the history
    // past its oldest message and out again.
    const bool back = Chance(60);
    Emit(back ? "key pageup" : "key pagedown");
    if (back) LogBackKey(*game_, popupAttached_);
    else LogForwardKey(*game_);
  } else if (roll < 81) {
    static const std::pair<const char*, Direction> arrows[] = {
        {"left", Direction::Left}, {"right", Direction::Right}, {"up", Direction::Up}, {"down", Direction::Down}};
    const auto& a = arrows[Below(4)];
    Emit(std::string("key ") + a.first);
    StepPointer(PointerAreas(*game_), mouseX_, mouseY_, a.second);
  } else if (roll < 95) {
    // The history window is modal: no menu opens over it.
    if (!popupAttached_ || game_->historyOpen) return false;
    ChooseFromMenu();
    if (closeRequested_) {  // the quit item: its confirmation comes at once
      closeRequested_ = false;
      ConfirmClose(*game_);
    }
  } else if (roll < 98) {
    Emit("rightclick");
    DispImageMouseDown(*game_, MouseButton::Right);
    if (popupAttached_) GameMenuOpening(*game_);
  } else if (closeEnabled_) {
    Emit("close");
    ConfirmClose(*game_);
  } else {
    return false;
  }
  return true;
}

void RandomHost::WriteState(const std::string& path) {
  HostState h;
  h.ticks = ticks_;
  h.timeMs = clock_;
  h.popupAttached = popupAttached_;
  h.cursorVisible = cursorVisible_;
  h.closeEnabled = closeEnabled_;
  h.menuItem = [this](MenuItem item, std::string& caption, bool& enabled) {
    caption = captions_[item];
    enabled = !disabled_[item];
  };
  h.messageBoxes = boxes_;
  if (std::string err = WriteFileSafely(path, StateJson(*game_, h)); !err.empty())
    throw std::runtime_error(path + ": " + err);
}

int RandomHost::Play(const std::string& gameDir, const std::string& eventsOut, const std::string& stateOut) {
  Game game(*this);
  game_ = &game;
  audio_.Attach(game.mixer);
  events_.open(eventsOut, std::ios::binary | std::ios::trunc);
  if (!events_) throw std::runtime_error("cannot write " + eventsOut);
  events_ << "# a random play: seed " << seed_ << ", " << wantTicks_ << " ticks\n";
  if (!StartGame(game, gameDir, "")) return 1;
  // The heap, sampled 32 times a play: the most in use in its first and in
  // its second half. What a scene holds (a track, a voice) comes and goes
  // with it; what the play keeps for good makes the second half's the larger.
  size_t heapFirstHalf = 0, heapSecondHalf = 0;
  const uint64_t sampleEvery = std::max<uint64_t>(wantTicks_ / 32, 1);
  uint64_t nextSample = sampleEvery;
  while (ticks_ < wantTicks_) {
    // A replay by the headless runner that parts from this play stops here.
    if (Step()) events_ << "expect task == " << game.st.TaskNo << "\n";
    if (ticks_ >= nextSample) {
      size_t& half = ticks_ <= wantTicks_ / 2 ? heapFirstHalf : heapSecondHalf;
      half = std::max(half, HeapInUse());
      nextSample += sampleEvery;
    }
  }
  Emit("state " + stateOut);
  WriteState(stateOut);
  events_.close();
  if (!events_) throw std::runtime_error("cannot write " + eventsOut);
  heapSecondHalf = std::max(heapSecondHalf, HeapInUse());
  std::cout << "ticks " << ticks_ << " events " << eventCount_ << " boxes " << boxes_.size() << " heap_first_half "
            << heapFirstHalf << " heap_second_half " << heapSecondHalf << "\n";
  audio_.Detach();
  game_ = nullptr;
  return 0;
}

}  // namespace
}  // namespace polmea

int main(int argc, char** argv) {
  if (argc != 6) {
    std::cerr << "usage: random_player GAME_DIR SEED TICKS EVENTS_OUT STATE_OUT\n";
    return 2;
  }
  // Paths given relative to where the player started; the game works in its folder.
  const auto absolute = [](const char* p) { return std::filesystem::absolute(p).string(); };
  try {
    polmea::RandomHost host(static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10)),
                            std::strtoull(argv[3], nullptr, 10));
    return host.Play(argv[1], absolute(argv[4]), absolute(argv[5]));
  } catch (const std::exception& e) {
    std::cerr << "random_player: " << e.what() << "\n";
    return 1;
  }
}
