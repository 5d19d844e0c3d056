// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game: its state, its fifteen pictures, its sound players and the host
// it runs on. Every operation of the game is a free function taking Game&,
// declared in the header of its subsystem.

#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "core/game_state.h"
#include "core/host.h"
#include "core/player_settings.h"
#include "core/translation.h"
#include "platform/image.h"
#include "platform/mixer.h"

namespace polmea {

struct Images {
  Image DispImage;  // the picture on screen
  // The screen being made: the composed scene with the window over it, which
  // a dissolve or cross-fade leads to.
  Image NextImage;
  // The composed scene without the window: what menus, labels and markers
  // restore the screen from.
  Image SceneImage;
  // The scene with the empty message window: the frame text is laid over.
  Image FrameImage;
  // The message window with its text, choices and place label, copied onto
  // the screen piece by piece as it types.
  Image WindowImage;
  // The screen as it was when an effect began: what it dissolves, fades or
  // shakes from.
  Image BeforeImage;
  // One step of a cross-fade from BeforeImage to NextImage.
  Image BlendImage;
  Image BgImage;
  Image CharImage1;
  Image CharAlpha1;
  Image CharImage2;
  Image CharAlpha2;
  Image TextImage;
  Image TextAlpha;
  Image PartsImage;
};

struct Game {
  explicit Game(Host& h) : host(h) {}
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  Host& host;
  GameState st;
  // The program's own settings around the game.
  PlayerSettings settings;
  Images img;
  Mixer mixer;
  // Set once StartGame has run to its end; a start-up that stopped on a
  // missing file leaves the window empty and the tick off.
  bool started = false;
  // Whether the flag viewer is on screen: its label texts are built only then.
  bool flagViewerShown = false;
  // Set once the close is confirmed and the settings are written: a pause
  // still running ends at once, so the window can go.
  bool closed = false;
  // Set by the host while the player's close waits for the tick to end, and
  // cleared once it is answered: a pause ends at once, so that the close is
  // answered now rather than when the pause would have ended.
  bool closeAsked = false;
  // How many pauses (Delay) are running: a step is in the middle of its
  // tick, so what leaves the scene waits for the step to end.
  int pausing = 0;
  // The system file as this game last read or wrote it: what another game
  // on the same save folder wrote since is told from it.
  SystemRecord systemOnDisk{};
  // The history window is open: the game stands still under it.
  bool historyOpen = false;
  // Hundredths of a cell the reveal has in hand at a text speed other than
  // 100%: at 200% two cells a tick, at 50% one every other tick.
  int revealCredit = 0;
  // Auto-forward: since when (the host's ms clock) the message has waited
  // whole with its voice ended; unset while anything else holds it.
  bool forwardArmed = false;
  uint32_t forwardSince = 0;
  // The texts ReportOnce has shown.
  std::set<std::string> reportedOnce;
  // Slot saves that failed (and were reported): a host that must not carry
  // on past one, as a headless run, tells from it.
  uint32_t failedSaves = 0;
  // The translation pack asked for (--lang, the program's settings); empty
  // for the game's own language.
  std::string lang;
  // The pack in use, loaded at start-up from `lang`; none: the game's own texts.
  std::optional<Translation> translation;
};

// Reports a problem the player can meet in words they understand, in a
// message box; play goes on.
void Report(Game& g, const std::string& text);
// The same for a fault of the content (a picture that cannot be shown, a
// flag index out of range at a position): each text once a session, so that
// a script that meets it in a loop cannot bury the window under boxes.
void ReportOnce(Game& g, const std::string& text);

// A blocking pause that keeps processing window messages until the clock has
// passed now + ms, or until the player closes the game from one of them.
void Delay(Game& g, uint32_t ms);

}  // namespace polmea

#include <filesystem>

namespace polmea {

// The file on disk for a name the game builds ("\Data.ifc", "Sound\M01.wav"),
// looked up in the game folder without regard to case.
std::filesystem::path GamePath(const Game& g, const std::string& name);

}  // namespace polmea
