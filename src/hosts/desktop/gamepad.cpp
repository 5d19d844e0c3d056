// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/desktop/gamepad.h"

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <iostream>

#include "hosts/desktop/program_texts.h"
#include "platform/clock.h"

namespace polmea {

namespace {

// Open pads are read often, for the sticks; with none open the poll only
// looks for one being plugged in, which can wait a quarter of a second.
constexpr int kPollMs = 10;
constexpr int kPlugPollMs = 250;

bool PadButtonOf(int sdl, PadButton& b) {
  switch (sdl) {
    case SDL_CONTROLLER_BUTTON_A: b = PadButton::A; return true;
    case SDL_CONTROLLER_BUTTON_B: b = PadButton::B; return true;
    case SDL_CONTROLLER_BUTTON_X: b = PadButton::X; return true;
    case SDL_CONTROLLER_BUTTON_Y: b = PadButton::Y; return true;
    case SDL_CONTROLLER_BUTTON_BACK: b = PadButton::Back; return true;
    case SDL_CONTROLLER_BUTTON_START: b = PadButton::Start; return true;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: b = PadButton::LeftShoulder; return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: b = PadButton::RightShoulder; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: b = PadButton::Up; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: b = PadButton::Down; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: b = PadButton::Left; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: b = PadButton::Right; return true;
    default: return false;
  }
}

}  // namespace

Gamepads::Gamepads(PadActions actions) : mapper_(std::move(actions)) {
  // Controllers are read from this thread by polling; SDL needs no window.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    std::cerr << "polmea: " << Texts::tr("no gamepads: %1").arg(QString::fromUtf8(SDL_GetError())).toStdString()
              << "\n";
    return;
  }
  ok_ = true;
  QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
    const bool reading = !pads_.empty();
    Pump();
    if (reading) mapper_.Poll(kPollMs);
  });
  Pump();
  timer_.start(pads_.empty() ? kPlugPollMs : kPollMs);
}

Gamepads::~Gamepads() {
  if (!ok_) return;
  for (auto& [id, pad] : pads_) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad));
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void Gamepads::Ticked() {
  if (!ok_ || !pads_.empty()) return;
  if (SteadyMilliseconds() - lastPump_ >= static_cast<uint32_t>(kPlugPollMs)) Pump();
  // The timer put off while the ticks run, only now and then: moving a
  // timer costs Qt more than looking at how long it has left.
  if (pads_.empty() && timer_.remainingTime() < kPlugPollMs / 2) timer_.start(kPlugPollMs);
}

void Gamepads::Pump() {
  if (!ok_) return;
  lastPump_ = SteadyMilliseconds();
  SDL_Event e;
  SDL_PumpEvents();
  // Only the controller events; the rest of SDL's queue is not ours.
  while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_CONTROLLERAXISMOTION, SDL_CONTROLLERDEVICEREMAPPED) > 0) {
    switch (e.type) {
      case SDL_CONTROLLERDEVICEADDED:
        if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
          pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
          SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second));
          pads_.erase(it);
          mapper_.Reset();
        }
        break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP: {
        PadButton b{};
        if (PadButtonOf(e.cbutton.button, b)) mapper_.Button(b, e.type == SDL_CONTROLLERBUTTONDOWN);
        break;
      }
      case SDL_CONTROLLERAXISMOTION:
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) mapper_.Axis(PadAxis::LeftX, e.caxis.value);
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) mapper_.Axis(PadAxis::LeftY, e.caxis.value);
        break;
      default: break;
    }
  }
  const int interval = pads_.empty() ? kPlugPollMs : kPollMs;
  if (timer_.interval() != interval) timer_.setInterval(interval);
}

}  // namespace polmea
