// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/desktop/confirm_dialog.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "hosts/desktop/fonts.h"

namespace polmea {

namespace {

// Centres windows on their screen and runs a modal question with two buttons. ConfirmDialog builds
// its label and buttons once at fixed positions; SetTexts may replace the wording, and each Ask
// puts in the question, centres the dialog and blocks until it is answered. Centring happens
// twice, at once and again from the event loop, because the size of the window's frame may not be
// known at first.
void MoveToCentre(QWidget* window) {
  QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  QRect area = screen->geometry();
  QSize outer = window->frameGeometry().size();
  if (outer.width() < window->width() || outer.height() < window->height()) outer = window->size();
  window->move(area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2);
}

}  // namespace

// The window is also the timer's context object, so the second move is dropped if the window is
// destroyed before it runs.
void CentreOnScreen(QWidget* window) {
  MoveToCentre(window);
  // The frame is known only once the window system has decorated the
  // window; until then the client size stands in for the outer size, and
  // the window is put right as soon as the frame is there.
  QTimer::singleShot(0, window, [window] { MoveToCentre(window); });
}

ConfirmDialog::ConfirmDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName("ConfirmDialog");
  setWindowTitle(QStringLiteral("確認"));
  setFont(GameFont(kPGothic, 12));
  // The children are placed by absolute coordinates and not by a layout, so this size and theirs
  // must change together: the cancel button ends at 160 + 75 = 235 across and 64 + 25 = 89 down,
  // inside 287 by 99.
  setFixedSize(287, 99);

  question_ = new QLabel(this);
  question_->setObjectName("Question");
  question_->setGeometry(24, 16, 249, 33);
  question_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  question_->setFont(GameFont(kPGothic, 19));

  ok_ = new QPushButton(QStringLiteral("ＯＫ"), this);
  ok_->setObjectName("OkButton");
  ok_->setGeometry(64, 64, 75, 25);
  cancel_ = new QPushButton(QStringLiteral("キャンセル"), this);
  cancel_->setObjectName("CancelButton");
  cancel_->setGeometry(160, 64, 75, 25);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

// Only the words change, not the geometry, so a translated button text has to fit in 75 pixels.
// The question is left alone because Ask sets it each time.
void ConfirmDialog::SetTexts(const std::function<std::string(std::string_view)>& text) {
  setWindowTitle(QString::fromStdString(text("dialog confirm")));
  ok_->setText(QString::fromStdString(text("dialog ok")));
  cancel_->setText(QString::fromStdString(text("dialog cancel")));
}

bool ConfirmDialog::Ask(const QString& question) {
  question_->setText(question);
  CentreOnScreen(this);
  // The dialog is reused between questions, so the focus is put back on this button even if the
  // other one was used last.
  ok_->setFocus();
  return exec() == QDialog::Accepted;
}

}  // namespace polmea
