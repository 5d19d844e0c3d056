// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window: the game picture, the keys the game polls, the
// mouse buttons and the Close command.

#include <QRegion>
#include <QString>
#include <QWidget>
#include <functional>
#include <set>

#include "core/host.h"
#include "flow/pointer.h"
#include "hosts/desktop/picture_frame.h"
#include "hosts/desktop/picture_layout.h"

class QPainter;

namespace polmea {

class Image;

class MainWindow : public QWidget {
 public:
  struct Handlers {
    // A mouse button went down on the picture, at a global screen point.
    std::function<void(MouseButton, QPoint)> mouseDown;
    // The window system's Close command (close box, Alt+F4).
    std::function<void()> closeCommand;
    // Alt+Enter or F11: full screen on or off.
    std::function<void()> toggleFullScreen;
    // Alt+1, Alt+2, Alt+3: the window's scale.
    std::function<void(int)> chooseScale;
    // An arrow key: the pointer to the next hit area that way.
    std::function<void(Direction)> pointerStep;
    // Esc or the Menu key: the game menu, where a right click opens it.
    std::function<void()> menuKey;
    // Page Up or the wheel up (true), Page Down or the wheel down (false).
    std::function<void(bool)> logKey;
    // F12: the picture to a file.
    std::function<void()> screenshot;
    // Alt+S: "skip read text only" on or off.
    std::function<void()> toggleSkipReadOnly;
    // F1: the program's settings.
    std::function<void()> settings;
    // H: the history window.
    std::function<void()> history;
    // F5, F9, A: quick save, quick load, auto-forward on or off.
    std::function<void()> quickSave;
    std::function<void()> quickLoad;
    std::function<void()> autoForward;
    // V: self-voicing on or off; R: the last thing it said, again.
    std::function<void()> switchSpeech;
    std::function<void()> repeatSpeech;
  };

  explicit MainWindow(Handlers handlers);

  // Down state of the key for the tick that polls it: held now, or pressed
  // since the last tick and let go before it came (a quick tap is still
  // seen once).
  bool KeyDown(Key key) const;
  // A tick starts and ends: taps made before it started are over once it
  // has ended; one made while it ran waits for the next.
  void TickStarts();
  void TickEnds();

  // Takes what changed in `picture` and repaints that part of the window.
  void ShowPicture(Image& picture);

  // The windowed size: the picture at `scale` times its size, in whole
  // device pixels of this window's screen.
  QSize WindowedSize(int scale) const;

  // Where the picture sits in the window now, in device pixels.
  PictureLayout Layout() const;
  // The cursor in picture coordinates.
  QPoint CursorOnPicture() const;
  // The screen point where a picture point is shown.
  QPoint PictureToGlobal(int px, int py) const;
  // A window point (logical pixels) in picture coordinates.
  QPoint ToPicture(QPointF windowPoint) const;
  // The mark saying that skip mode is on, drawn over the picture's top
  // right corner (never into the game's picture).
  void SetSkipMark(bool on);
  bool SkipMarkShown() const { return skipMark_; }
  // A notice of the program over the picture's top left (never into the
  // game's picture, nor into its shots); empty takes it away.
  void SetNotice(const QString& text);
  const QString& Notice() const { return notice_; }
  // Where the notice's plate lies, in picture pixels.
  static constexpr Rect kNoticeArea{4, 4, 600, 20};
  // Where the mark lies, in picture pixels.
  static constexpr Rect kSkipMarkArea{612, 4, 24, 14};
  // A gamepad button standing for a game key went down or up.
  void SetPadKey(Key key, bool down);
  // Moves the pointer onto picture point (px, py), as the mouse would.
  void PlacePointer(int px, int py);

  int PaintCount() const { return paints_; }
  // Everything painted since the last ForgetPainted, in window pixels.
  const QRegion& Painted() const { return painted_; }
  void ForgetPainted() { painted_ = QRegion(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void PaintNotice(QPainter& painter, const PictureLayout& l);
  void PaintOverlays(QPainter& painter, const PictureLayout& l);
  // Picture rectangle `source` widened straight into the window system's
  // buffer, when the painter writes into one; false when it cannot.
  bool DrawDirect(QPainter& painter, const PictureLayout& l, const Rect& source);
  // Draws only the bands changed since the last paint when `region` is the
  // rectangle round them and the buffer still holds the rows between them;
  // false when the whole region must be drawn. Forgets the bands.
  bool DrawPendingBands(QPainter& painter, const PictureLayout& l, const QRegion& region);
  void DrawWholeBox();
  // The window rectangle (logical pixels) covering picture rectangle `r`.
  QRect WindowRect(const Rect& r) const;

  PictureFrame frame_;
  Handlers handlers_;
  // Native scan codes held down per key, so that releasing one of the two
  // Ctrl keys while the other is held keeps Ctrl down.
  std::set<quint32> down_[3];
  // Pressed since the last tick polled the keys.
  bool tapped_[3] = {false, false, false};
  // Taps made before the running tick started.
  bool seen_[3] = {false, false, false};
  bool skipMark_ = false;
  QString notice_;
  int paints_ = 0;
  QRegion painted_;
  // More separate rectangles than this cost the window system more than the
  // pixels between them: they are sent as one.
  static constexpr size_t kMaxRepaintRects = 16;
  static constexpr size_t kMaxPendingBands = 1024;
  // Since the last paint, when many bands were merged: every changed band
  // and the rectangle round them (picture pixels).
  std::vector<Rect> pendingBands_;
  Rect box_;
  struct KeptBuffer {
    const uchar* bits = nullptr;
    QSize size;
    int x = 0, y = 0, scale = 0;
    bool operator==(const KeptBuffer&) const = default;
  };
  KeptBuffer keptBuffer_;
  // The cursor as the window's mouse events last placed it: asking the
  // window system every tick would cost a round trip to it each time.
  mutable QPointF cursor_;
  mutable bool cursorKnown_ = false;
};

}  // namespace polmea
