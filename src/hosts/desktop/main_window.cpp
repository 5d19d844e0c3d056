#include "hosts/desktop/main_window.h"

#include <QCloseEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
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

}  // namespace

MainWindow::MainWindow(const Image& picture, Handlers handlers)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                           Qt::MSWindowsFixedSizeDialogHint),
      picture_(picture),
      handlers_(std::move(handlers)) {
  setObjectName("MainWindow");  // TForm1
  setWindowTitle(QStringLiteral("ポルメア"));
  setFont(GameFont(kPGothic, 12));
  setFixedSize(Image::kScreenWidth, Image::kScreenHeight);
  setFocusPolicy(Qt::StrongFocus);
  // The picture covers everything painted; nothing needs erasing first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

QPoint MainWindow::CursorOnPicture() const {
  QPoint w = mapFromGlobal(QCursor::pos());
  int x = 0, y = 0;
  WindowToPicture(Layout(), w.x(), w.y(), x, y);
  return {x, y};
}

QPoint MainWindow::PictureToGlobal(int px, int py) const {
  int x = 0, y = 0;
  PictureToWindow(Layout(), px, py, x, y);
  return mapToGlobal(QPoint(x, y));
}

void MainWindow::paintEvent(QPaintEvent*) {
  ++paints_;
  QPainter painter(this);
  PictureLayout l = Layout();
  if (l.x > 0 || l.y > 0 || l.w < width() || l.h < height()) painter.fillRect(rect(), Qt::black);
  QImage image(picture_.Data(), picture_.Width(), picture_.Height(), picture_.Stride(), QImage::Format_BGR888);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, l.smooth);
  painter.drawImage(QRect(l.x, l.y, l.w, l.h), image);
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
  if (auto key = GameKey(event->key())) down_[static_cast<int>(*key)].insert(event->nativeScanCode());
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
  QWidget::focusOutEvent(event);
}

void MainWindow::mousePressEvent(QMouseEvent* event) {
  QPoint p = event->position().toPoint();
  if (!OverPicture(Layout(), p.x(), p.y())) return;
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
