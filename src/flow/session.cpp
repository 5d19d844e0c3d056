// SPDX-License-Identifier: GPL-3.0-or-later
#include "flow/session.h"

#include <fstream>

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
#include "platform/mixer.h"
#include "sound/sound.h"

namespace polmea {

const char* FirstMenuCaption(MenuItem item) { return MenuItemCaption(item); }

void ShownState::SetMenuItemEnabled(MenuItem item, bool enabled) {
  auto it = items.find(item);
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
  for (Timer timer : {Timer::Tenths, Timer::Sound}) {
    State& t = timers_[static_cast<int>(timer)];
    if (!t.on || static_cast<int32_t>(now_ - t.due) < 0) continue;
    t.due = now_ + t.interval;
    fire(timer);
  }
}

Session::Session(Host& host) : game_(std::make_unique<Game>(host)) {}
Session::~Session() = default;

bool Session::Start(const std::string& gameDir, const std::string& saveDir) {
  return StartGame(*game_, gameDir, saveDir);
}

void Session::AttachAudio(AudioOutput& out) { out.Attach(game_->mixer); }

void Session::Tick() { MainTick(*game_); }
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

bool Session::Choose(MenuItem item) { return MenuItemClick(*game_, item); }

void Session::TitleLoadMenuOpening() { polmea::TitleLoadMenuOpening(*game_); }

void Session::LogKey(bool back, bool menuAttached) {
  if (back) LogBackKey(*game_, menuAttached);
  else LogForwardKey(*game_);
}

bool Session::StepPointer(int& x, int& y, Direction d) {
  return polmea::StepPointer(PointerAreas(*game_), x, y, d);
}

void Session::SwitchFullScreen(bool on) { polmea::SwitchFullScreen(*game_, on); }

bool Session::Close(const std::function<void()>& beforeClose) {
  if (!ConfirmClose(*game_)) return false;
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
  return polmea::StateJson(*game_, h);
}

std::string Session::WriteEnd(const std::string& statePath, const std::string& shotPath, uint64_t ticks,
                              uint32_t timeMs, const ShownState& shown) const {
  if (std::string err = WriteFileSafely(statePath, StateJson(ticks, timeMs, shown)); !err.empty())
    return statePath + ": " + err;
  return shotPath.empty() ? std::string() : WritePng(Picture(), shotPath);
}

std::string Session::Expect(const std::vector<std::string>& words) const { return CheckExpectation(*game_, words); }

std::string Session::SetSetting(const std::vector<std::string>& words) { return polmea::SetSetting(*game_, words); }

const PlayerSettings& Session::Settings() const { return game_->settings; }

void Session::SetSettings(const PlayerSettings& settings) { game_->settings = settings; }
void Session::SetLanguage(const std::string& lang) { game_->lang = lang; }
std::string Session::Text(std::string_view id) const { return GameTextUtf8(*game_, id); }

void Session::Report(const std::string& text) { polmea::Report(*game_, text); }

}  // namespace polmea
