// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop host's window: the picture and the skip mark painted, the
// window's scale, full screen and framed, screenshots and the notices over
// the picture.

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QScreen>
#include <QStandardPaths>
#include <QThread>
#include <algorithm>
#include <iostream>

#include "hosts/desktop/confirm_dialog.h"
#include "hosts/desktop/desktop_host.h"
#include "hosts/desktop/main_window.h"
#include "hosts/desktop/picture_layout.h"
#include "hosts/desktop/program_texts.h"
#include "hosts/desktop/window_scale.h"
#include "platform/image_io.h"

namespace polmea {

namespace {

// How long the window system may take to make the window full screen.
constexpr uint32_t kFullScreenWaitMs = 2000;

}  // namespace

void DesktopHost::RaiseWindow() {
  if (window_->isMinimized()) window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
  window_->show();
  window_->raise();
  window_->activateWindow();
}

void DesktopHost::MaybeRepaint() {
  // Skip mode from the menu or the skip button, or Ctrl held while it skips.
  window_->SetSkipMark(session_.Skipping());
  window_->ShowPicture(session_.Picture());
}

std::string DesktopHost::Screenshot() {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  if (folder.isEmpty()) folder = QDir::homePath();
  QDir().mkpath(folder);
  const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
  QString path = QDir(folder).filePath(QStringLiteral("polmea-%1.png").arg(stamp));
  // Never over an earlier one.
  for (int n = 2; QFileInfo::exists(path); ++n)
    path = QDir(folder).filePath(QStringLiteral("polmea-%1-%2.png").arg(stamp).arg(n));
  const std::string file = path.toStdString();
  const std::string err = WritePng(session_.Picture(), file);
  ShowNotice((err.empty() ? Texts::tr("Screenshot saved: %1").arg(path)
                          : Texts::tr("No screenshot: %1").arg(QString::fromStdString(err)))
                 .toStdString());
  if (!err.empty()) std::cerr << "polmea: " << err << "\n";
  return err.empty() ? file : std::string();
}

void DesktopHost::SetWindowScale(int scale) {
  scale = std::clamp(scale, kMinWindowScale, kMaxWindowScale);
  RememberScale(scale);
  scale_ = scale;
  if (!shown_.fullscreen && window_->isVisible()) ShowWindowed();
}

void DesktopHost::ToggleFullScreen() {
  if (closed_) return;
  // Never in the middle of a tick or under a dialog: once it is over.
  if (inTick_ || blocked_ > 0) {
    fullScreenPending_ = true;
    return;
  }
  fullScreenPending_ = false;
  Guarded("full screen", [&] { session_.SwitchFullScreen(!shown_.fullscreen); });
}

int DesktopHost::PopupScale() const {
  // Whole logical pixels per picture pixel.
  const int device = window_->Layout().scale;
  const double dpr = window_->devicePixelRatioF();
  return std::max(1, static_cast<int>(device / (dpr > 0 ? dpr : 1.0) + 1e-9));
}

void DesktopHost::ScalePopup(QWidget* popup) const { ScaleWindow(popup, PopupScale()); }
void DesktopHost::SetCursorVisible(bool visible) {
  shown_.cursorVisible = visible;
  window_->setCursor(visible ? Qt::ArrowCursor : Qt::BlankCursor);
}

int DesktopHost::FittingScale() const {
  QScreen* screen = window_->screen();
  if (!screen) return scale_;
  const QSize room = screen->availableGeometry().size();
  // The frame the window system puts around the window, once it has.
  const QSize frame = window_->isVisible() && !window_->isFullScreen()
                          ? window_->frameGeometry().size() - window_->geometry().size()
                          : QSize(0, 0);
  int scale = scale_;
  while (scale > kMinWindowScale) {
    const QSize outer = window_->WindowedSize(scale) + frame;
    if (outer.width() <= room.width() && outer.height() <= room.height()) break;
    --scale;
  }
  return scale;
}

void DesktopHost::ShowWindowed() {
  shown_.fullscreen = false;
  if (window_->isFullScreen())
    window_->showNormal();
  else
    window_->show();
  // Never larger than the screen: the largest whole scale that fits, while
  // the one asked for is kept for a larger screen.
  const int fits = FittingScale();
  if (fits != scale_)
    ShowNotice(Texts::tr("Scale %1 does not fit this screen: shown at %2").arg(scale_).arg(fits).toStdString());
  window_->setFixedSize(window_->WindowedSize(fits));
  CentreOnScreen(window_.get());
}

bool DesktopHost::SetFullScreen(bool on) {
  if (!on) {
    ShowWindowed();
    return true;
  }
  Blocked blocked(*this);
  window_->setMinimumSize(0, 0);
  window_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  // A window manager sizes a full-screen window itself; without one (a bare
  // X server) the full-screen state is only a hint, and the size is ours.
  if (QScreen* screen = window_->screen()) window_->setGeometry(screen->geometry());
  window_->showFullScreen();
  // Full screen is what the window system makes of the request: wait until
  // the window covers its screen, or give up and stay framed.
  auto given = [&] {
    QScreen* screen = window_->screen();
    return screen && window_->isVisible() && window_->geometry() == screen->geometry();
  };
  QElapsedTimer waited;
  waited.start();
  while (!given() && waited.elapsed() < kFullScreenWaitMs) {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
    if (!given()) QThread::msleep(5);
  }
  if (!given()) {
    ShowWindowed();
    return false;
  }
  shown_.fullscreen = true;
  window_->raise();
  window_->activateWindow();
  window_->update();
  return true;
}

void DesktopHost::ShowNotice(const std::string& text) {
  shown_.notices.push_back(text);
  window_->SetNotice(QString::fromStdString(text));
  noticeTimer_.start();
  session_.SpeakNotice(text);
}

}  // namespace polmea
