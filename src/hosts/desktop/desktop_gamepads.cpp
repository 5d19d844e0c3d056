// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop host's gamepads: what their buttons and sticks do in the
// window, and over a menu or dialog the keys they stand for.

#include <QApplication>
#include <QKeyEvent>
#include <algorithm>

#include "hosts/desktop/desktop_host.h"
#include "hosts/desktop/gamepad.h"
#include "hosts/desktop/main_window.h"

namespace polmea {

void DesktopHost::StartGamepads() {
  PadActions a;
  a.key = [this](Key key, bool down) { window_->SetPadKey(key, down); };
  a.click = [this] {
    const QPoint p = window_->CursorOnPicture();
    if (p.x() >= 0 && p.y() >= 0 && p.x() < Image::kScreenWidth && p.y() < Image::kScreenHeight && !closed_)
      clock_->MouseDown(MouseButton::Left, window_->PictureToGlobal(p.x(), p.y()));
  };
  a.menu = [this] { MenuKey(); };
  a.rewind = [this] { LogKey(true); };
  a.history = [this] { OpenHistory(); };
  a.settings = [this] { OpenSettings(); };
  a.step = [this](Direction d) { StepPointer(d); };
  a.movePointer = [this](int dx, int dy) {
    const QPoint p = window_->CursorOnPicture();
    window_->PlacePointer(std::clamp(p.x() + dx, 0, Image::kScreenWidth - 1),
                          std::clamp(p.y() + dy, 0, Image::kScreenHeight - 1));
  };
  a.popupKey = [this](PadButton b) { return PopupPadKey(b); };
  gamepads_ = std::make_unique<Gamepads>(std::move(a));
}

bool DesktopHost::PopupPadKey(PadButton button) {
  QWidget* open = QApplication::activePopupWidget();
  if (!open) open = QApplication::activeModalWidget();
  if (!open) return false;
  int key = 0;
  switch (button) {
    case PadButton::Up: key = Qt::Key_Up; break;
    case PadButton::Down: key = Qt::Key_Down; break;
    case PadButton::Left: key = Qt::Key_Left; break;
    case PadButton::Right: key = Qt::Key_Right; break;
    case PadButton::A: key = Qt::Key_Return; break;
    case PadButton::B:
    case PadButton::Start: key = Qt::Key_Escape; break;
    default: return true;  // the other buttons do nothing over a menu
  }
  // To the widget with the focus, as the keyboard's keys go: a dialog's
  // button, or the menu itself.
  QWidget* target = open->focusWidget() ? open->focusWidget() : open;
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
  QApplication::sendEvent(target, &press);
  QApplication::sendEvent(target, &release);
  return true;
}

}  // namespace polmea
