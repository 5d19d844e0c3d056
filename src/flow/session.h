// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one way a host reaches the game. A host owns a Session, hands it
// time and the player's input, and reads back the picture and the state;
// it never calls the game's handlers itself, so that what a click or a
// menu choice does is written once for every host.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/host.h"
#include "core/player_settings.h"
#include "flow/history.h"
#include "flow/pointer.h"
#include "flow/self_voicing.h"

namespace polmea {

struct Game;
class Image;

// What a host was told to show besides the picture: the menus' items, the
// cursor, the Close command, the display mode and the message boxes. Both
// hosts keep one, so that their state snapshots agree field by field.
struct ShownState {
  bool popupAttached = false;
  bool cursorVisible = true;
  bool closeEnabled = true;
  bool fullscreen = false;
  std::vector<std::string> messageBoxes;
  std::vector<std::string> notices;
  // Everything self-voicing said, in order, where the host keeps it
  // (nullptr: it keeps none, or nothing was said).
  const std::vector<std::string>* spoken = nullptr;

  void SetMenuItem(MenuItem item, const std::string& caption, bool enabled) { items[item] = {caption, enabled}; }
  void SetMenuItemEnabled(MenuItem item, bool enabled);
  // As last set; an item never set shows its first caption, enabled.
  std::pair<std::string, bool> Item(MenuItem item) const;
  bool ItemEnabled(MenuItem item) const { return Item(item).second; }

 private:
  std::map<MenuItem, std::pair<std::string, bool>> items;
};

// The clock of a run that must replay exactly: from 0, a millisecond at a
// time, with the tenths and sound timers at the intervals the window keeps.
// The headless host runs on it, and so does the window while it records.
class VirtualClock {
 public:
  static constexpr uint32_t kTenthsMs = 100;
  static constexpr uint32_t kSoundMs = 30;

  uint32_t Now() const { return now_; }
  void SetTimer(Timer timer, bool on);
  bool TimerOn(Timer timer) const { return timers_[static_cast<int>(timer)].on; }
  // One millisecond on: `audio` plays it, then `fire` runs for each timer
  // that falls due.
  void Step(AudioOutput& audio, const std::function<void(Timer)>& fire);
  // `ms` Steps, with each stretch up to the next timer due played by
  // `audio` in one piece: between two timers nothing of the game runs, so
  // nothing reads the mixer there, and its samples and positions are those
  // of Step after Step.
  void Run(uint32_t ms, AudioOutput& audio, const std::function<void(Timer)>& fire);

 private:
  void FireDue(const std::function<void(Timer)>& fire);
  struct State {
    bool on = false;
    uint32_t interval = 0;
    uint32_t due = 0;
  };
  uint32_t now_ = 0;
  // The main tick has no interval here: the host paces it.
  State timers_[3] = {{false, 0, 0}, {true, kTenthsMs, kTenthsMs}, {false, kSoundMs, 0}};
};

// The caption an item of the game menu or a slot menu has before the game
// writes one.
const char* FirstMenuCaption(MenuItem item);

class Session {
 public:
  explicit Session(Host& host);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Start-up in `gameDir` (saves in `saveDir` when given). False when a file
  // the game cannot start without is missing; that has been reported.
  bool Start(const std::string& gameDir, const std::string& saveDir = {});
  // The output the game's mixer plays through from now on.
  void AttachAudio(AudioOutput& out);

  // The host's three timers.
  void Tick();
  void TenthsTick();
  void SoundTick();
  void FireTimer(Timer timer);

  // A mouse button on the picture.
  void MouseDown(MouseButton button);
  // The right button: true when the game menu is attached and now opens
  // (its items' states written), so that the host shows it.
  bool RightClick(bool menuAttached);
  // A chosen item of a menu, or a submenu parent being opened. False when
  // the item does nothing. A load or the return to the title chosen while a
  // step pauses inside its tick (the window delivers menus there) takes
  // effect once the tick ends, so that no step goes on over the scene it
  // left; the return's question is asked at once.
  bool Choose(MenuItem item);
  // The title load menu is about to open: its captions from the slots.
  void TitleLoadMenuOpening();
  // Page Up / wheel up (back) and Page Down / wheel down: the rewind, and
  // the history past where it can step (flow/player_keys.h).
  void LogKey(bool back, bool menuAttached);
  // The pointer at (x, y) to the next hit area in `d`; false when there is
  // none that way.
  bool StepPointer(int& x, int& y, Direction d);
  // F5, F9 and A (see flow/player_keys.h): true when they saved or began
  // the load.
  bool QuickSaveKey();
  bool QuickLoadKey();
  void AutoForwardKey();
  // Full screen on or off, as the options dialog would switch it.
  void SwitchFullScreen(bool on);

  // The player's close: asks whether to quit; on yes, `beforeClose` runs
  // (a host writes its end state there) and the game closes. True when it
  // closed.
  bool Close(const std::function<void()>& beforeClose = {});
  // A close waits for the tick or dialog in progress: pauses end at once
  // meanwhile (true) or run as they say (false).
  void CloseWaiting(bool waiting);

  const Image& Picture() const;
  Image& Picture();
  // Skip mode from the menu or the skip button, or Ctrl held while it skips.
  bool Skipping() const;
  int32_t Task() const;
  // The state as one JSON object, with what the host showed.
  std::string StateJson(uint64_t ticks, uint32_t timeMs, const ShownState& shown) const;
  // Writes the state and the picture; empty, or what went wrong.
  std::string WriteEnd(const std::string& statePath, const std::string& shotPath, uint64_t ticks,
                       uint32_t timeMs, const ShownState& shown) const;
  // An events file's `expect` line: empty when it holds, else what is wrong.
  std::string Expect(const std::vector<std::string>& words) const;
  // `setting NAME VALUE`, the words after "setting": empty when set, else
  // what is wrong.
  std::string SetSetting(const std::vector<std::string>& words);
  const PlayerSettings& Settings() const;
  void SetSettings(const PlayerSettings& settings);
  // The translation pack Start loads ("en": translations/en/); empty for
  // the game's own language.
  void SetLanguage(const std::string& lang);
  // A text of the game's own (core/game_texts.h) in the pack's words, UTF-8.
  std::string Text(std::string_view id) const;

  // The message log, oldest first, for the history window; the voice of
  // one of its lines played again (false when it has none).
  std::vector<HistoryLine> History();
  bool PlayVoice(int32_t number);
  // The history window opens where the player reads (false elsewhere) and
  // the game stands still until it closes.
  bool OpenHistory();
  void CloseHistory();
  bool HistoryOpen() const;
  // How many slot saves have failed so far (each said in a message box).
  uint32_t FailedSaves() const;

  // Self-voicing: the key that switches it (the setting kept for the user
  // is the host's), the key that says the last thing again, and a notice
  // of the program's own, said as it is shown.
  void SwitchSpeech();
  void RepeatSpeech();
  void SpeakNotice(const std::string& text);
  // An item of a host's menu or dialog as the player reaches it, said while
  // self-voicing is on.
  void SpeakItem(const std::string& text) { SpeakNotice(text); }
  // What the screen shows now, in words, for a host's accessible objects.
  ScreenWords Screen() const;
  std::vector<int32_t> ScreenKey() const;

  // A problem the player should hear of, in a message box.
  void Report(const std::string& text);
  // Whether save slot `slot` holds a game, for a host that asks before
  // saving over it or loading it.
  bool SlotUsed(int slot) const;

  Game& game() { return *game_; }
  const Game& game() const { return *game_; }

 private:
  void RunAfterStep();

  std::unique_ptr<Game> game_;
  // What a pause took in, for the end of its tick.
  std::vector<std::function<void()>> afterStep_;
  SelfVoicing voicing_;
};

}  // namespace polmea
