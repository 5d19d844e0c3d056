#pragma once
// TForm1's visible side: the game picture, the keys the game polls, the
// mouse buttons and the Close command.

#include <QWidget>
#include <functional>
#include <set>

#include "core/host.h"
#include "hosts/desktop/picture_layout.h"

namespace polmea {

class Image;

class MainWindow : public QWidget {
 public:
  struct Handlers {
    // A mouse button went down on the picture, at a global screen point.
    std::function<void(MouseButton, QPoint)> mouseDown;
    // The window system's Close command (close box, Alt+F4).
    std::function<void()> closeCommand;
  };

  MainWindow(const Image& picture, Handlers handlers);

  // Down state of the key, from the key events this window received.
  bool KeyDown(Key key) const { return !down_[static_cast<int>(key)].empty(); }
  // Where the picture sits in the window now.
  PictureLayout Layout() const { return FitPicture(width(), height()); }
  // The cursor in picture coordinates.
  QPoint CursorOnPicture() const;
  // The screen point where a picture point is shown.
  QPoint PictureToGlobal(int px, int py) const;
  int PaintCount() const { return paints_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  const Image& picture_;
  Handlers handlers_;
  // Native scan codes held down per key, so that releasing one of the two
  // Ctrl keys while the other is held keeps Ctrl down.
  std::set<quint32> down_[3];
  int paints_ = 0;
};

}  // namespace polmea
