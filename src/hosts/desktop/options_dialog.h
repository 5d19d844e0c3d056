// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The options dialog with its six pairs of radio buttons.

#include <QDialog>
#include <functional>
#include <string>
#include <string_view>

#include "core/host.h"

class QGroupBox;
class QPushButton;
class QRadioButton;

namespace polmea {

class OptionsDialog : public QDialog {
 public:
  // The boxes in the order of their rows in the dialog's design.
  enum Box { Speed, Effect, Full, Voice, Bgm, Se, kBoxes };

  explicit OptionsDialog(QWidget* parent = nullptr);

  // Loads the buttons from `settings`, shows the dialog modally
  // and, for "OK", stores the first button of every box into `settings`.
  // Returns true for "OK"; "ｷｬﾝｾﾙ" and the close box leave `settings` alone.
  bool Edit(OptionSettings& settings);
  // The title, boxes and buttons in the words `text` gives for the ids of
  // the game's texts ("options GroupBox2"): a translation pack's, or the
  // originals. The full-screen box's ON and OFF stay as they are.
  void SetTexts(const std::function<std::string(std::string_view)>& text);

  QGroupBox* GroupBox(Box b) const { return boxes_[b]; }
  QRadioButton* First(Box b) const { return first_[b]; }
  QRadioButton* Second(Box b) const { return second_[b]; }
  QPushButton* OkButton() const { return ok_; }
  QPushButton* CancelButton() const { return cancel_; }

 private:
  void LoadButtons(const OptionSettings& settings);

  QGroupBox* boxes_[kBoxes];
  QRadioButton* first_[kBoxes];
  QRadioButton* second_[kBoxes];
  QPushButton* ok_;
  QPushButton* cancel_;
};

}  // namespace polmea
