// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Playing with a gamepad: SDL's game controller buttons and sticks turned
// into what the keyboard and mouse would do.
//   A      left click and Return      B      the game menu; backs out of a menu
//   X      hide the window (Space)    Y      text rewind (as Page Up)
//   RB     held: Ctrl (skip)          Start  the game menu
//   d-pad, left stick: the pointer to the next hit area that way; the stick
//   held over also moves the pointer freely.

#include <QTimer>
#include <cstdint>
#include <map>

#include "flow/pad_mapping.h"

namespace polmea {

// Opens every game controller SDL finds, now and when plugged in later, and
// feeds their events to a PadMapper.
class Gamepads {
 public:
  explicit Gamepads(PadActions actions);
  ~Gamepads();
  Gamepads(const Gamepads&) = delete;
  Gamepads& operator=(const Gamepads&) = delete;
  // Handles what SDL has queued (also run by the timer).
  void Pump();
  // A main tick ran. With no pad open the ticks look for one being plugged
  // in, so that the timer, which would wake the thread for that alone,
  // waits while they run.
  void Ticked();
  int Open() const { return static_cast<int>(pads_.size()); }

 private:
  PadMapper mapper_;
  bool ok_ = false;
  std::map<int32_t, void*> pads_;  // instance id -> SDL_GameController*
  QTimer timer_;
  uint32_t lastPump_ = 0;  // SteadyMilliseconds() of the last Pump
};

}  // namespace polmea
