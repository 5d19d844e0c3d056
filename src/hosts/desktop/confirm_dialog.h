// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TQueryForm: the small confirmation dialog of quitting and of returning to
// the title.

#include <QDialog>

class QLabel;
class QPushButton;

namespace polmea {

class ConfirmDialog : public QDialog {
 public:
  explicit ConfirmDialog(QWidget* parent = nullptr);

  // Shows `question` modally at the centre of the screen. True only for
  // "ＯＫ"; "キャンセル" and the close box answer false.
  bool Ask(const QString& question);

  QLabel* Label1() const { return label1_; }
  QPushButton* Button1() const { return button1_; }
  QPushButton* Button2() const { return button2_; }

 private:
  QLabel* label1_;
  QPushButton* button1_;
  QPushButton* button2_;
};

// Places a top-level window at the centre of its screen:
// left = (screen width - window width) / 2, top likewise.
void CentreOnScreen(QWidget* window);

}  // namespace polmea
