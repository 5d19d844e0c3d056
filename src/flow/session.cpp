// SPDX-License-Identifier: GPL-3.0-or-later
#include "flow/session.h"

#include <algorithm>
#include <fstream>

#include "core/engine_flags.h"
#include "core/game.h"
#include "core/game_texts.h"
#include "flow/full_screen.h"
#include "flow/input.h"
#include "flow/player_keys.h"
#include "flow/player_settings.h"
#include "flow/popup_menu.h"
#include "flow/startup.h"
#include "flow/state_json.h"
#include "flow/tick.h"
#include "platform/files.h"
#include "platform/image_io.h"
#include "save/save_slots.h"
#include "platform/mixer.h"
#include "save/save_menus.h"
#include "sound/sound.h"

namespace polmea {

namespace {

// Passes a host's timers, input and questions on to the game's functions and owns the Game they
// work on. A tick runs the step, then what Choose put off while a step paused, then the
// self-voicing look. VirtualClock counts milliseconds, plays them through the audio output and
// fires the tenths and sound timers as they fall due. ShownState keeps what the host was told to
// show, and StateJson joins it with the game's state.
bool IsLoadItem(MenuItem item) {
  for (SlotMenu menu : {SlotMenu::Load, SlotMenu::TitleLoad})
    for (int slot = 1; slot <= kSlotCount; ++slot)
      if (SlotMenuItem(menu, slot) == item) return true;
  return false;
}

}  // namespace

const char* FirstMenuCaption(MenuItem item) { return MenuItemCaption(item); }

void ShownState::SetMenuItemEnabled(MenuItem item, bool enabled) {
  auto it = items.find(item);
  // An item switched before it was ever captioned gets its first caption; later switches keep the
  // caption last set.
  if (it == items.end()) items[item] = {MenuItemCaption(item), enabled};
  else it->second.second = enabled;
}

std::pair<std::string, bool> ShownState::Item(MenuItem item) const {
  auto it = items.find(item);
  return it != items.end() ? it->second : std::pair<std::string, bool>{MenuItemCaption(item), true};
}

void VirtualClock::SetTimer(Timer timer, bool on) {
  State& t = timers_[static_cast<int>(timer)];
  // Switched on, a timer is next due a whole interval later; switched on
  // while on, it keeps its phase.
  if (on && !t.on) t.due = now_ + t.interval;
  t.on = on;
}

void VirtualClock::Step(AudioOutput& audio, const std::function<void(Timer)>& fire) {
  ++now_;
  audio.Advance(1);
  FireDue(fire);
}

void VirtualClock::Run(uint32_t ms, AudioOutput& audio, const std::function<void(Timer)>& fire) {
  while (ms > 0) {
    // Both due times are read anew each round, because a handler may have switched a timer. With
    // now_ at 95, tenths due at 100 and sound off, Run(10) plays 5, fires tenths at 100, then
    // plays the last 5 up to 105.
    uint32_t stretch = ms;
    for (Timer timer : {Timer::Tenths, Timer::Sound}) {
      const State& t = timers_[static_cast<int>(timer)];
      // A due time already reached would give 0 or, as unsigned, a huge stretch; at least 1 keeps
      // the loop moving.
      if (t.on) stretch = std::min(stretch, static_cast<uint32_t>(std::max(static_cast<int32_t>(t.due - now_), 1)));
    }
    now_ += stretch;
    audio.Advance(stretch);
    ms -= stretch;
    FireDue(fire);
  }
}

void VirtualClock::FireDue(const std::function<void(Timer)>& fire) {
  for (Timer timer : {Timer::Tenths, Timer::Sound}) {
    State& t = timers_[static_cast<int>(timer)];
    // The signed difference holds across the wrap of the 32-bit clock: now_ 4294967286 and due 20
    // give -30, not yet due.
    if (!t.on || static_cast<int32_t>(now_ - t.due) < 0) continue;
    // Set before the handler runs, so that a due time it sets by switching the timer off and on
    // again is not overwritten.
    t.due = now_ + t.interval;
    fire(timer);
  }
}

Session::Session(Host& host) : game_(std::make_unique<Game>(host)) {}
// Defined here, where Game is complete: the header only declares it, and unique_ptr needs the
// whole type to delete it.
Session::~Session() = default;

bool Session::Start(const std::string& gameDir, const std::string& saveDir) {
  return StartGame(*game_, gameDir, saveDir);
}

void Session::AttachAudio(AudioOutput& out) { out.Attach(game_->mixer); }

void Session::Tick() {
  MainTick(*game_);
  // After the step and before the look, so that the words said are those of the scene a put-off
  // load or return led to.
  RunAfterStep();
  voicing_.Observe(*game_);
}

void Session::RunAfterStep() {
  std::vector<std::function<void()>> due;
  // Swapped out first, so that an action queued while these run waits for the next tick rather
  // than growing the vector under the loop.
  due.swap(afterStep_);
  for (auto& leave : due)
    if (!game_->closed) leave();
}
void Session::TenthsTick() { polmea::TenthsTick(*game_); }
void Session::SoundTick() { polmea::SoundTick(*game_); }

void Session::FireTimer(Timer timer) {
  switch (timer) {
    case Timer::MainTick: Tick(); break;
    case Timer::Tenths: TenthsTick(); break;
    case Timer::Sound: SoundTick(); break;
  }
}

void Session::MouseDown(MouseButton button) { DispImageMouseDown(*game_, button); }

bool Session::RightClick(bool menuAttached) {
  DispImageMouseDown(*game_, MouseButton::Right);
  if (!menuAttached) return false;
  GameMenuOpening(*game_);
  return true;
}

bool Session::Choose(MenuItem item) {
  Game& g = *game_;
  if (g.pausing == 0) return MenuItemClick(g, item);
  if (item == MenuItem::ReturnToTitle) {
    // The question is asked inside the pause and only the jump waits. A no still gives true, for
    // the item did its work.
    if (ConfirmReturnToTitle(g)) afterStep_.push_back([&g] { ReturnToTitle(g); });
    return true;
  }
  if (IsLoadItem(item)) {
    // True means taken, not loaded: MenuItemClick runs later and its result is dropped.
    afterStep_.push_back([&g, item] { MenuItemClick(g, item); });
    return true;
  }
  return MenuItemClick(g, item);
}

void Session::TitleLoadMenuOpening() { polmea::TitleLoadMenuOpening(*game_); }

void Session::LogKey(bool back, bool menuAttached) {
  if (back) LogBackKey(*game_, menuAttached);
  else LogForwardKey(*game_);
}

bool Session::StepPointer(int& x, int& y, Direction d) {
  return polmea::StepPointer(PointerAreas(*game_), x, y, d);
}

bool Session::QuickSaveKey() { return polmea::QuickSaveKey(*game_); }
bool Session::QuickLoadKey() { return polmea::QuickLoadKey(*game_); }
void Session::AutoForwardKey() { polmea::AutoForwardKey(*game_); }

void Session::SwitchFullScreen(bool on) { polmea::SwitchFullScreen(*game_, on); }

bool Session::Close(const std::function<void()>& beforeClose) {
  if (!ConfirmClose(*game_)) return false;
  // Runs before CloseGame saves the system file and marks the game closed, so the host writes the
  // state from before that.
  if (beforeClose) beforeClose();
  CloseGame(*game_);
  return true;
}

void Session::CloseWaiting(bool waiting) { game_->closeAsked = waiting; }

const Image& Session::Picture() const { return game_->img.DispImage; }
Image& Session::Picture() { return game_->img.DispImage; }

bool Session::Skipping() const { return game_->st.SkipMode != 0 || game_->st.KeyCtrl != 0; }

int32_t Session::Task() const { return game_->st.TaskNo; }

std::string Session::StateJson(uint64_t ticks, uint32_t timeMs, const ShownState& shown) const {
  HostState h;
  h.ticks = ticks;
  h.timeMs = timeMs;
  h.popupAttached = shown.popupAttached;
  h.cursorVisible = shown.cursorVisible;
  h.closeEnabled = shown.closeEnabled;
  h.fullscreen = shown.fullscreen;
  h.menuItem = [&shown](MenuItem item, std::string& caption, bool& enabled) {
    std::tie(caption, enabled) = shown.Item(item);
  };
  h.messageBoxes = shown.messageBoxes;
  h.notices = shown.notices;
  if (shown.spoken) h.spoken = *shown.spoken;
  return polmea::StateJson(*game_, h);
}

std::string Session::WriteEnd(const std::string& statePath, const std::string& shotPath, uint64_t ticks,
                              uint32_t timeMs, const ShownState& shown) const {
  // The state goes first; if it fails, its path and the reason come back and no picture is
  // written.
  if (std::string err = WriteFileSafely(statePath, StateJson(ticks, timeMs, shown)); !err.empty())
    return statePath + ": " + err;
  return shotPath.empty() ? std::string() : WritePng(Picture(), shotPath);
}

std::string Session::Expect(const std::vector<std::string>& words) const { return CheckExpectation(*game_, words); }

std::string Session::SetSetting(const std::vector<std::string>& words) { return polmea::SetSetting(*game_, words); }

const PlayerSettings& Session::Settings() const { return game_->settings; }

void Session::SetSettings(const PlayerSettings& settings) {
  game_->settings = settings;
  ApplySettings(*game_);
}

std::vector<HistoryLine> Session::History() { return polmea::History(*game_); }
bool Session::PlayVoice(int32_t number) { return PlayHistoryVoice(*game_, number); }
bool Session::OpenHistory() { return polmea::OpenHistory(*game_); }
void Session::CloseHistory() { polmea::CloseHistory(*game_); }
bool Session::HistoryOpen() const { return polmea::HistoryOpen(*game_); }

uint32_t Session::FailedSaves() const { return game_->failedSaves; }
// Only keeps the name: StartGame loads the translation, so this has to come before Start.
void Session::SetLanguage(const std::string& lang) { game_->lang = lang; }
std::string Session::Text(std::string_view id) const { return GameTextUtf8(*game_, id); }

void Session::SwitchSpeech() { voicing_.Switch(*game_); }
void Session::RepeatSpeech() { voicing_.Repeat(*game_); }
void Session::SpeakNotice(const std::string& text) { voicing_.Notice(*game_, text); }
ScreenWords Session::Screen() const { return DescribeScreen(*game_); }
std::vector<int32_t> Session::ScreenKey() const { return polmea::ScreenKey(*game_); }

void Session::Report(const std::string& text) { polmea::Report(*game_, text); }

bool Session::SlotUsed(int slot) const {
  // Every slot has its file from the start; one holds a game once a save
  // has put the player somewhere, as the load menu tells them apart.
  const std::string name = SaveFileName(slot);
  const auto path = FindSaveFile(*game_, name);
  SaveRecord record{};
  // A missing file, a read error or a zero place flag gives false. Flags count from 1 and the
  // array from 0, hence the -1.
  return path && ReadSaveRecordFile(*game_, *path, name, record).empty() && record.Flg[kFlgPlace - 1] != 0;
}

}  // namespace polmea
