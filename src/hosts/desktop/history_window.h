// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The history window: the message log as a scrolling list, oldest at the
// top and newest at the bottom, each with its speaker; a click on a line
// with a voice plays that voice again. The wheel turned down past the
// newest line leaves it, as Escape, a right click and Close do, so that a
// player who scrolled up into it scrolls back down out of it.

#include <QDialog>
#include <functional>
#include <vector>

#include "flow/history.h"

class QListWidget;
class QPushButton;

namespace polmea {

class HistoryWindow : public QDialog {
 public:
  // `playVoice` gets the message number of a clicked line that has a voice.
  explicit HistoryWindow(std::function<void(int32_t)> playVoice, QWidget* parent = nullptr);

  // Shows `lines` modally, scrolled to the newest.
  void Show(const std::vector<HistoryLine>& lines);
  // Fills the list alone.
  void Fill(const std::vector<HistoryLine>& lines);

  QListWidget* List() const { return list_; }
  QPushButton* CloseButton() const { return close_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  // Round the pointer inside the game's window (the screen's centre
  // without one).
  void PlaceUnderPointer();
  // The wheel turned down with the newest line in view.
  bool PastNewest(const QWheelEvent& event) const;

  std::function<void(int32_t)> playVoice_;
  QListWidget* list_;
  QPushButton* close_;
};

}  // namespace polmea
