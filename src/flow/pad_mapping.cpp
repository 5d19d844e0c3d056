#include "flow/pad_mapping.h"

#include <algorithm>
#include <cstdlib>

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
    case PadButton::LeftShoulder:
      if (down && a_.history) a_.history();
      break;
    case PadButton::Back:
      if (down && a_.settings) a_.settings();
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

}  // namespace polmea
