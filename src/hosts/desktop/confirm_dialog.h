#pragma once
// The small confirmation dialog of quitting and of returning to the title.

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

  QLabel* Question() const { return question_; }
  QPushButton* OkButton() const { return ok_; }
  QPushButton* CancelButton() const { return cancel_; }

 private:
  QLabel* question_;
  QPushButton* ok_;
  QPushButton* cancel_;
};

// The same dialog, wider, for the program's own longer questions.
ConfirmDialog* NewProgramConfirmDialog(QWidget* parent);

// Places a top-level window at the centre of its screen:
// left = (screen width - window width) / 2, top likewise.
void CentreOnScreen(QWidget* window);

}  // namespace polmea
