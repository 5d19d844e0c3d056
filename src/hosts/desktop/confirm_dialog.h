// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The small confirmation dialog of quitting and of returning to the title.

#include <QDialog>
#include <functional>
#include <string>
#include <string_view>

class QLabel;
class QPushButton;

namespace polmea {

class ConfirmDialog : public QDialog {
 public:
  explicit ConfirmDialog(QWidget* parent = nullptr);

  // Shows `question` modally at the centre of the screen. True only for
  // "ＯＫ"; "キャンセル" and the close box answer false.
  bool Ask(const QString& question);
  // The title and buttons in the words `text` gives for the ids of the
  // game's texts ("dialog ok"): a translation pack's, or the originals.
  void SetTexts(const std::function<std::string(std::string_view)>& text);

  QLabel* Question() const { return question_; }
  QPushButton* OkButton() const { return ok_; }
  QPushButton* CancelButton() const { return cancel_; }

 private:
  QLabel* question_;
  QPushButton* ok_;
  QPushButton* cancel_;
};

// Places a top-level window at the centre of its screen:
// left = (screen width - window width) / 2, top likewise.
void CentreOnScreen(QWidget* window);

}  // namespace polmea
