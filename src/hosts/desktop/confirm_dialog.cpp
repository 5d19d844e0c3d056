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

void MoveToCentre(QWidget* window) {
  QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  QRect area = screen->geometry();
  QSize outer = window->frameGeometry().size();
  if (outer.width() < window->width() || outer.height() < window->height()) outer = window->size();
  window->move(area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2);
}

}  // namespace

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
  setObjectName("ConfirmDialog");  // TQueryForm
  setWindowTitle(QStringLiteral("確認"));
  setFont(GameFont(kPGothic, 12));
  setFixedSize(287, 99);

  label1_ = new QLabel(this);
  label1_->setObjectName("Label1");
  label1_->setGeometry(24, 16, 249, 33);
  label1_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  label1_->setFont(GameFont(kPGothic, 19));

  button1_ = new QPushButton(QStringLiteral("ＯＫ"), this);
  button1_->setObjectName("Button1");
  button1_->setGeometry(64, 64, 75, 25);
  button2_ = new QPushButton(QStringLiteral("キャンセル"), this);
  button2_->setObjectName("Button2");
  button2_->setGeometry(160, 64, 75, 25);
  connect(button1_, &QPushButton::clicked, this, &QDialog::accept);
  connect(button2_, &QPushButton::clicked, this, &QDialog::reject);
}

bool ConfirmDialog::Ask(const QString& question) {
  label1_->setText(question);
  CentreOnScreen(this);
  button1_->setFocus();
  return exec() == QDialog::Accepted;
}

}  // namespace polmea
