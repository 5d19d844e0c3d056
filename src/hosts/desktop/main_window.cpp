// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/desktop/main_window.h"

#include <QCloseEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QBackingStore>
#include <QPaintEngine>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/image.h"
#include "hosts/desktop/fonts.h"

namespace polmea {

namespace {

std::optional<Key> GameKey(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Control: return Key::Ctrl;
    case Qt::Key_Space: return Key::Space;
    case Qt::Key_Return:
    case Qt::Key_Enter: return Key::Return;
    default: return std::nullopt;
  }
}

int Floor(double v) { return static_cast<int>(std::floor(v)); }
int Ceil(double v) { return static_cast<int>(std::ceil(v)); }

}  // namespace

MainWindow::MainWindow(Handlers handlers)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                           Qt::MSWindowsFixedSizeDialogHint),
      handlers_(std::move(handlers)) {
  setObjectName("MainWindow");
  setWindowTitle(QStringLiteral("ポルメア"));
  setFont(GameFont(kPGothic, 12));
  setFixedSize(Image::kScreenWidth, Image::kScreenHeight);
  setFocusPolicy(Qt::StrongFocus);
  // The picture and its black surround cover everything painted; nothing
  // needs erasing first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  setMouseTracking(true);
}

bool MainWindow::KeyDown(Key key) const {
  const int k = static_cast<int>(key);
  return !down_[k].empty() || tapped_[k];
}

void MainWindow::TickStarts() {
  for (int k = 0; k < 3; ++k) seen_[k] = tapped_[k];
}

void MainWindow::TickEnds() {
  for (int k = 0; k < 3; ++k) {
    if (seen_[k]) tapped_[k] = false;
    seen_[k] = false;
  }
}

PictureLayout MainWindow::Layout() const {
  const double dpr = devicePixelRatioF();
  return FitPicture(static_cast<int>(std::lround(width() * dpr)), static_cast<int>(std::lround(height() * dpr)));
}

QSize MainWindow::WindowedSize(int scale) const {
  const double dpr = devicePixelRatioF();
  const int n = DeviceScale(scale, dpr);
  return {Ceil(Image::kScreenWidth * n / dpr - 1e-9), Ceil(Image::kScreenHeight * n / dpr - 1e-9)};
}

QPoint MainWindow::ToPicture(QPointF w) const {
  const double dpr = devicePixelRatioF();
  int x = 0, y = 0;
  WindowToPicture(Layout(), Floor(w.x() * dpr), Floor(w.y() * dpr), x, y);
  return {x, y};
}

QPoint MainWindow::PictureToGlobal(int px, int py) const {
  int x = 0, y = 0;
  PictureToWindow(Layout(), px, py, x, y);
  // The layout is in device pixels; the screen takes logical ones.
  const double dpr = devicePixelRatioF();
  return mapToGlobal(QPoint(static_cast<int>(x / dpr), static_cast<int>(y / dpr)));
}

QPoint MainWindow::CursorOnPicture() const {
  if (!cursorKnown_) {
    // Once, before the first mouse event: where the cursor is now.
    cursor_ = QPointF(mapFromGlobal(QCursor::pos()));
    cursorKnown_ = true;
  }
  return ToPicture(cursor_);
}

void MainWindow::PlacePointer(int px, int py) {
  const PictureLayout l = Layout();
  const double dpr = devicePixelRatioF();
  // The middle of the picture pixel, in device and then logical pixels.
  const double sx = l.w / double(Image::kScreenWidth), sy = l.h / double(Image::kScreenHeight);
  const QPointF point((l.x + (px + 0.5) * sx) / dpr, (l.y + (py + 0.5) * sy) / dpr);
  cursor_ = point;
  cursorKnown_ = true;
  // The system's pointer follows; the move it reports lands on the same pixel.
  QCursor::setPos(mapToGlobal(point.toPoint()));
}

void MainWindow::SetSkipMark(bool on) {
  if (on == skipMark_) return;
  skipMark_ = on;
  DrawWholeBox();
  update(WindowRect(kSkipMarkArea));
}

void MainWindow::SetNotice(const QString& text) {
  if (text == notice_) return;
  notice_ = text;
  DrawWholeBox();
  update(WindowRect(kNoticeArea));
}

void MainWindow::SetPadKey(Key key, bool down) {
  // A scan code no keyboard sends: the pad's hold is one more holder of
  // the key, beside the keyboard's.
  constexpr quint32 kPadCode = 0xFFFF0000u;
  const int k = static_cast<int>(key);
  if (down) {
    down_[k].insert(kPadCode);
    tapped_[k] = true;
  } else {
    down_[k].erase(kPadCode);
  }
}

void MainWindow::wheelEvent(QWheelEvent* event) {
  const int dy = event->angleDelta().y();
  if (dy != 0 && handlers_.logKey) handlers_.logKey(dy > 0);
  event->accept();
}

void MainWindow::mouseMoveEvent(QMouseEvent* event) {
  cursor_ = event->position();
  cursorKnown_ = true;
  QWidget::mouseMoveEvent(event);
}

void MainWindow::enterEvent(QEnterEvent* event) {
  cursor_ = event->position();
  cursorKnown_ = true;
  QWidget::enterEvent(event);
}

void MainWindow::leaveEvent(QEvent* event) {
  // Somewhere off the window: off the picture too, and asked again at the
  // next need, since no move reports it out there.
  cursorKnown_ = false;
  QWidget::leaveEvent(event);
}

QRect MainWindow::WindowRect(const Rect& r) const {
  const PictureLayout l = Layout();
  const double dpr = devicePixelRatioF();
  // Device pixels of the picture rectangle, then the logical pixels that
  // hold them; a shrunk picture smooths across its neighbours, so one pixel
  // more on every side.
  double x0, y0, x1, y1;
  if (l.Smooth()) {
    const double sx = l.w / double(Image::kScreenWidth), sy = l.h / double(Image::kScreenHeight);
    x0 = l.x + (r.x - 1) * sx;
    y0 = l.y + (r.y - 1) * sy;
    x1 = l.x + (r.x + r.w + 1) * sx;
    y1 = l.y + (r.y + r.h + 1) * sy;
  } else {
    x0 = l.x + r.x * l.scale;
    y0 = l.y + r.y * l.scale;
    x1 = l.x + (r.x + r.w) * l.scale;
    y1 = l.y + (r.y + r.h) * l.scale;
  }
  const int lx0 = Floor(x0 / dpr), ly0 = Floor(y0 / dpr);
  return QRect(lx0, ly0, Ceil(x1 / dpr) - lx0, Ceil(y1 / dpr) - ly0);
}

void MainWindow::ShowPicture(Image& picture) {
  std::vector<Rect> bands = frame_.Take(picture);
  if (bands.empty()) return;
  if (bands.size() <= kMaxRepaintRects && pendingBands_.empty()) {
    for (const Rect& r : bands) update(WindowRect(r));
    return;
  }
  // Many bands (a dissolve step changes every other row): the window system
  // is sent one rectangle round them all, since every rectangle sent costs
  // it more than the rows between them do. Only the bands are drawn into
  // the buffer, which still holds the rows between them. Whatever changes
  // before that paint joins the same rectangle.
  for (const Rect& r : bands) {
    box_ = pendingBands_.empty() ? r : Union(box_, r);
    pendingBands_.push_back(r);
  }
  // Steps that never reach a paint (a hidden window) draw the whole box.
  if (pendingBands_.size() > kMaxPendingBands) DrawWholeBox();
  update(WindowRect(box_));
}

void MainWindow::DrawWholeBox() {
  // A change drawn over the picture (a notice, the skip mark) makes the
  // rows of the box kept in the buffer stale as well.
  if (!pendingBands_.empty()) pendingBands_.assign(1, box_);
}

bool MainWindow::DrawDirect(QPainter& painter, const PictureLayout& l, const Rect& source) {
  // Straight into the window system's buffer when the painter writes into
  // a plain 32-bit image at whole pixels: no copy in between. Whole
  // blocks may reach past the part painted, still inside the window's own
  // pixels.
  QImage* buffer = nullptr;
  if (QPaintEngine* engine = painter.paintEngine())
    if (QPaintDevice* device = engine->paintDevice(); device && device->devType() == QInternal::Image)
      buffer = static_cast<QImage*>(device);
  const QTransform toDevice = painter.deviceTransform();
  if (!buffer ||
      (buffer->format() != QImage::Format_RGB32 && buffer->format() != QImage::Format_ARGB32_Premultiplied) ||
      toDevice.type() > QTransform::TxTranslate || toDevice.dx() != std::floor(toDevice.dx()) ||
      toDevice.dy() != std::floor(toDevice.dy()))
    return false;
  const int n = l.scale;
  const QPoint at(l.x + static_cast<int>(toDevice.dx()), l.y + static_cast<int>(toDevice.dy()));
  const QRect target(at.x() + source.x * n, at.y() + source.y * n, source.w * n, source.h * n);
  if (!QRect(QPoint(0, 0), buffer->size()).contains(target)) return false;
  frame_.DrawInto(*buffer, at, source, n);
  return true;
}

bool MainWindow::DrawPendingBands(QPainter& painter, const PictureLayout& l, const QRegion& region) {
  std::vector<Rect> bands;
  bands.swap(pendingBands_);
  // Only in the window's own buffer (a grab paints into a fresh one), as it
  // was after the last paint, for the rectangle round the bands alone, and
  // with nothing drawn over the picture that would be drawn again on top of
  // itself.
  QBackingStore* store = backingStore();
  const QPaintEngine* engine = painter.paintEngine();
  const QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
  if (!store || !device || device != store->paintDevice()) return false;
  const auto* buffer = static_cast<const QImage*>(device);
  const KeptBuffer now{buffer->constBits(), buffer->size(), l.x, l.y, l.scale};
  const bool same = now == keptBuffer_;
  keptBuffer_ = now;
  if (bands.empty() || !same || l.Smooth() || skipMark_ || !notice_.isEmpty() || region.rectCount() != 1 ||
      region.boundingRect() != WindowRect(box_) || devicePixelRatioF() != 1.0)
    return false;
  for (const Rect& r : bands)
    if (!DrawDirect(painter, l, r)) return false;
  for (const Rect& r : bands) painted_ += WindowRect(r);
  return true;
}

void MainWindow::paintEvent(QPaintEvent* event) {
  ++paints_;
  QPainter painter(this);
  const PictureLayout l = Layout();
  if (DrawPendingBands(painter, l, event->region())) return;
  painted_ += event->region();
  const double dpr = devicePixelRatioF();
  // Work in device pixels: every picture pixel then lands on whole ones.
  painter.scale(1 / dpr, 1 / dpr);
  const QRect picture(l.x, l.y, l.w, l.h);
  for (const QRect& logical : event->region()) {
    const QRect area(Floor(logical.x() * dpr), Floor(logical.y() * dpr), Ceil(logical.width() * dpr) + 1,
                     Ceil(logical.height() * dpr) + 1);
    // The black surround.
    QRegion surround = QRegion(area) - QRegion(picture);
    for (const QRect& r : surround) painter.fillRect(r, Qt::black);
    const QRect on = area & picture;
    if (on.isEmpty()) continue;
    if (l.Smooth()) {
      painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
      painter.setClipRect(on);
      painter.drawImage(picture, frame_.Pixels(1));
      painter.setClipping(false);
      continue;
    }
    // Whole picture pixels under this part.
    const int n = l.scale;
    const int px0 = (on.left() - l.x) / n, py0 = (on.top() - l.y) / n;
    const int px1 = (on.right() - l.x) / n + 1, py1 = (on.bottom() - l.y) / n + 1;
    const Rect source{px0, py0, px1 - px0, py1 - py0};
    if (DrawDirect(painter, l, source)) continue;
    painter.drawImage(QPoint(l.x + px0 * n, l.y + py0 * n), frame_.Pixels(n),
                      QRect(px0 * n, py0 * n, source.w * n, source.h * n));
  }
  PaintOverlays(painter, l);
}

void MainWindow::PaintOverlays(QPainter& painter, const PictureLayout& l) {
  if (!notice_.isEmpty()) PaintNotice(painter, l);
  if (skipMark_) {
    // Two white arrowheads on a dark plate: "going fast".
    const double sx = l.w / double(Image::kScreenWidth), sy = l.h / double(Image::kScreenHeight);
    const QRectF plate(l.x + kSkipMarkArea.x * sx, l.y + kSkipMarkArea.y * sy, kSkipMarkArea.w * sx,
                       kSkipMarkArea.h * sy);
    painter.setClipping(false);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(plate, QColor(0, 0, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    for (int k = 0; k < 2; ++k) {
      const double x0 = plate.x() + plate.width() * (0.15 + 0.35 * k), x1 = x0 + plate.width() * 0.35;
      const QPointF tri[3] = {{x0, plate.y() + plate.height() * 0.2},
                              {x1, plate.y() + plate.height() * 0.5},
                              {x0, plate.y() + plate.height() * 0.8}};
      painter.drawPolygon(tri, 3);
    }
  }
}

void MainWindow::PaintNotice(QPainter& painter, const PictureLayout& l) {
  // White text on a dark plate as wide as the text, at the picture's
  // scale so that it reads the same beside the game's own text.
  const double sx = l.w / double(Image::kScreenWidth), sy = l.h / double(Image::kScreenHeight);
  QFont f = font();
  f.setPixelSize(std::max(1, static_cast<int>(14 * sy)));
  painter.setClipping(false);
  painter.setFont(f);
  const QFontMetricsF m(f);
  const double pad = 4 * sx;
  const double w = std::min(m.horizontalAdvance(notice_) + 2 * pad, kNoticeArea.w * sx);
  const QRectF plate(l.x + kNoticeArea.x * sx, l.y + kNoticeArea.y * sy, w, kNoticeArea.h * sy);
  painter.fillRect(plate, QColor(0, 0, 0, 200));
  painter.setPen(Qt::white);
  painter.drawText(plate.adjusted(pad, 0, -pad, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                   m.elidedText(notice_, Qt::ElideRight, plate.width() - 2 * pad));
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
  const bool alt = event->modifiers() & Qt::AltModifier;
  const int qtKey = event->key();
  // The window's own keys: never seen by the game.
  if (qtKey == Qt::Key_F12) {
    if (!event->isAutoRepeat() && handlers_.screenshot) handlers_.screenshot();
    return;
  }
  if ((alt && (qtKey == Qt::Key_Return || qtKey == Qt::Key_Enter)) || qtKey == Qt::Key_F11) {
    if (!event->isAutoRepeat() && handlers_.toggleFullScreen) handlers_.toggleFullScreen();
    return;
  }
  if (qtKey == Qt::Key_F1 || qtKey == Qt::Key_F5 || qtKey == Qt::Key_F9) {
    const auto& handler = qtKey == Qt::Key_F1   ? handlers_.settings
                          : qtKey == Qt::Key_F5 ? handlers_.quickSave
                                                : handlers_.quickLoad;
    if (!event->isAutoRepeat() && handler) handler();
    return;
  }
  if (alt && qtKey == Qt::Key_S) {
    if (!event->isAutoRepeat() && handlers_.toggleSkipReadOnly) handlers_.toggleSkipReadOnly();
    return;
  }
  if (alt && qtKey >= Qt::Key_1 && qtKey < Qt::Key_1 + kMaxWindowScale) {
    if (!event->isAutoRepeat() && handlers_.chooseScale) handlers_.chooseScale(qtKey - Qt::Key_1 + 1);
    return;
  }
  if (!alt && !(event->modifiers() & Qt::ControlModifier)) {
    switch (qtKey) {
      case Qt::Key_Left:
      case Qt::Key_Right:
      case Qt::Key_Up:
      case Qt::Key_Down: {
        const Direction d = qtKey == Qt::Key_Left    ? Direction::Left
                            : qtKey == Qt::Key_Right ? Direction::Right
                            : qtKey == Qt::Key_Up    ? Direction::Up
                                                     : Direction::Down;
        if (handlers_.pointerStep) handlers_.pointerStep(d);
        return;
      }
      case Qt::Key_Escape:
      case Qt::Key_Menu:
        if (!event->isAutoRepeat() && handlers_.menuKey) handlers_.menuKey();
        return;
      case Qt::Key_H:
        if (!event->isAutoRepeat() && handlers_.history) handlers_.history();
        return;
      case Qt::Key_A:
        if (!event->isAutoRepeat() && handlers_.autoForward) handlers_.autoForward();
        return;
      case Qt::Key_PageUp:
      case Qt::Key_PageDown:
        if (handlers_.logKey) handlers_.logKey(qtKey == Qt::Key_PageUp);
        return;
      case Qt::Key_V:
        if (!event->isAutoRepeat() && handlers_.switchSpeech) handlers_.switchSpeech();
        return;
      case Qt::Key_R:
        if (!event->isAutoRepeat() && handlers_.repeatSpeech) handlers_.repeatSpeech();
        return;
      default: break;
    }
  }
  if (auto key = GameKey(qtKey)) {
    down_[static_cast<int>(*key)].insert(event->nativeScanCode());
    if (!event->isAutoRepeat()) tapped_[static_cast<int>(*key)] = true;
  }
  QWidget::keyPressEvent(event);
}

void MainWindow::keyReleaseEvent(QKeyEvent* event) {
  // An auto-repeated key sends releases while it is still held.
  if (!event->isAutoRepeat())
    if (auto key = GameKey(event->key())) down_[static_cast<int>(*key)].erase(event->nativeScanCode());
  QWidget::keyReleaseEvent(event);
}

void MainWindow::focusOutEvent(QFocusEvent* event) {
  // Releases that happen in another window never reach this one; a key
  // kept as held would skip messages for ever.
  for (auto& keys : down_) keys.clear();
  for (int k = 0; k < 3; ++k) tapped_[k] = seen_[k] = false;
  QWidget::focusOutEvent(event);
}

void MainWindow::mousePressEvent(QMouseEvent* event) {
  const double dpr = devicePixelRatioF();
  const QPointF p = event->position();
  cursor_ = p;
  cursorKnown_ = true;
  if (!OverPicture(Layout(), Floor(p.x() * dpr), Floor(p.y() * dpr))) return;
  MouseButton button = event->button() == Qt::LeftButton    ? MouseButton::Left
                       : event->button() == Qt::RightButton ? MouseButton::Right
                                                            : MouseButton::Middle;
  if (handlers_.mouseDown) handlers_.mouseDown(button, event->globalPosition().toPoint());
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // The window never closes by itself: the game decides, and ends the
  // program when it allows the close.
  event->ignore();
  if (handlers_.closeCommand) handlers_.closeCommand();
}

}  // namespace polmea
