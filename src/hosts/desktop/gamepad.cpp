#include "hosts/desktop/gamepad.h"

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <iostream>

namespace polmea {

void PadMapper::Button(PadButton button, bool down) {
  // A menu or dialog is open: the pad works it and the game sees nothing.
  if (down && a_.popupKey && a_.popupKey(button)) return;
  switch (button) {
    case PadButton::A:
      a_.key(Key::Return, down);
      if (down) a_.click();
      break;
    case PadButton::X: a_.key(Key::Space, down); break;
    case PadButton::RightShoulder: a_.key(Key::Ctrl, down); break;
    case PadButton::B:
    case PadButton::Start:
      if (down) a_.menu();
      break;
    case PadButton::Y:
      if (down) a_.rewind();
      break;
    case PadButton::Up:
    case PadButton::Down:
    case PadButton::Left:
    case PadButton::Right:
      if (down)
        a_.step(button == PadButton::Up     ? Direction::Up
                : button == PadButton::Down ? Direction::Down
                : button == PadButton::Left ? Direction::Left
                                            : Direction::Right);
      break;
    default: break;
  }
}

void PadMapper::Axis(PadAxis axis, int value) {
  (axis == PadAxis::LeftX ? x_ : y_) = value;
  const int far = std::max(std::abs(x_), std::abs(y_));
  if (far < kDeadZone) stepped_ = false;
  if (far >= kStepZone && !stepped_) {
    stepped_ = true;
    const Direction d = std::abs(x_) >= std::abs(y_) ? (x_ > 0 ? Direction::Right : Direction::Left)
                                                      : (y_ > 0 ? Direction::Down : Direction::Up);
    // A stick pushed over while a menu is open moves through it as the d-pad.
    const PadButton as = d == Direction::Up     ? PadButton::Up
                         : d == Direction::Down ? PadButton::Down
                         : d == Direction::Left ? PadButton::Left
                                                : PadButton::Right;
    if (!(a_.popupKey && a_.popupKey(as))) a_.step(d);
  }
}

void PadMapper::Poll(int elapsedMs) {
  // Past the dead zone and short of a step the pointer glides, faster the
  // further the stick leans.
  auto speed = [](int v) {
    if (std::abs(v) < kDeadZone) return 0.0;
    return (v > 0 ? 1 : -1) * double(std::abs(v) - kDeadZone) / (32768 - kDeadZone);
  };
  carryX_ += speed(x_) * kPixelsPerSecond * elapsedMs / 1000.0;
  carryY_ += speed(y_) * kPixelsPerSecond * elapsedMs / 1000.0;
  const int dx = static_cast<int>(carryX_), dy = static_cast<int>(carryY_);
  if (dx == 0 && dy == 0) return;
  carryX_ -= dx;
  carryY_ -= dy;
  // After a step to an area the stick stays on it until let go.
  if (!stepped_) a_.movePointer(dx, dy);
}

void PadMapper::Reset() {
  a_.key(Key::Return, false);
  a_.key(Key::Space, false);
  a_.key(Key::Ctrl, false);
  x_ = y_ = 0;
  stepped_ = false;
  carryX_ = carryY_ = 0;
}

namespace {

constexpr int kPollMs = 10;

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
    std::cerr << "polmea: no gamepads: " << SDL_GetError() << "\n";
    return;
  }
  ok_ = true;
  timer_.setInterval(kPollMs);
  QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
    Pump();
    mapper_.Poll(kPollMs);
  });
  timer_.start();
}

Gamepads::~Gamepads() {
  if (!ok_) return;
  for (auto& [id, pad] : pads_) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad));
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void Gamepads::Pump() {
  if (!ok_) return;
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
}

}  // namespace polmea
