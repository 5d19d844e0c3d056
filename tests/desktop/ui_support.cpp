// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

namespace polmea::test {

namespace {

// Gives the window tests one QApplication for the whole run, and helpers to wait on events and
// answer menus and dialogs. Registering the environment makes googletest build the application
// before the first test and drop it after the last. The poll timer of WhenModalOpens fires only
// while something processes events, be it WaitUntil or a dialog's own loop, so it has to be set up
// before the call that opens the dialog.
class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // QApplication keeps referring to argc and argv for its whole life, so they cannot be locals
    // of SetUp.
    static int argc = 1;
    static char name[] = "test_ui";
    static char* argv[] = {name, nullptr};
    // The desktop's settings (the window's scale) go to a folder of this
    // run, never to the user's own.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings_.path());
    app_ = std::make_unique<QApplication>(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
  }
  void TearDown() override { app_.reset(); }

 private:
  QTemporaryDir settings_;
  std::unique_ptr<QApplication> app_;
};

[[maybe_unused]] auto* const kQtEnvironment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace

bool WaitUntil(const std::function<bool()>& done, int ms) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  return done();
}

std::shared_ptr<bool> WhenModalOpens(std::function<void(QWidget*)> step, int ms) {
  auto opened = std::make_shared<bool>(false);
  auto* poll = new QTimer;
  auto started = std::make_shared<QElapsedTimer>();
  started->start();
  QObject::connect(poll, &QTimer::timeout, poll, [=] {
    QWidget* w = QApplication::activePopupWidget();
    if (!w) w = QApplication::activeModalWidget();
    if (w && w->isVisible()) {
      // Stopped before the step runs: a step that opens a loop of its own would otherwise let this
      // timer fire again.
      poll->stop();
      poll->deleteLater();
      *opened = true;
      step(w);
    } else if (started->elapsed() > ms) {
      poll->stop();
      poll->deleteLater();
    }
  });
  poll->start(5);
  return opened;
}

void ClickButton(QWidget* dialog, const char* name) {
  auto* b = dialog->findChild<QPushButton*>(name);
  ASSERT_NE(b, nullptr) << name;
  b->click();
}

}  // namespace polmea::test
