// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the player sets in the program around the game, beside the game's own
// six options (which stay in the system file). Every default leaves the game
// exactly as it always played; the desktop keeps these for the user, and a
// headless run starts from the defaults and changes them by `setting` events.

#include <string>

namespace polmea {

struct PlayerSettings {
  // The typing speed of both of the game's message speeds, in percent of
  // their own timing.
  int textSpeedPercent = 100;
  // A message shown whole (and its voice ended) goes on by itself after a
  // delay that grows with its length, from this base.
  bool autoForward = false;
  int autoForwardDelayMs = 1500;
  // Volumes, 0 to 100 each, applied in the mixer; 100 is the game's level.
  int volumeMusic = 100;
  int volumeEffects = 100;
  int volumeVoices = 100;
  int volumeAll = 100;
  // Self-voicing: what the screen shows, spoken; a voiced message is spoken
  // too only when asked for.
  bool speech = false;
  bool speechVoiced = false;
  // Ask before saving over a used slot and before loading over a game.
  bool confirm = true;
  // Skipping stops at the first message never shown before.
  bool skipReadOnly = false;
};

}  // namespace polmea
