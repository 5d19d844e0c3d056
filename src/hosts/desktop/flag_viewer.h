// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The flag viewer: a debugging window with the game's live labels, the dump
// of its flags and the bulk seen-marks of the album pictures. It shows when
// the game folder holds the debug marker file.

#include <QWidget>
#include <string>

#include "core/host.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace polmea {

struct Game;
struct GameState;

// The dump of the dump button: story flags, system flags and the message log, one
// line each in the text box (138 lines).
std::string FlagDump(const GameState& s);

enum class CgMarks { SetOdd, SetEven, Clear };
// The mark buttons over pictures 851..1099: odd or even numbers marked
// seen, or every mark cleared.
void MarkCgSeen(GameState& s, CgMarks what);

// The buttons along the top, left to right.
enum class ViewerButton { Dump, MarkOdd, MarkEven, ClearMarks };

class FlagViewer : public QWidget {
 public:
  explicit FlagViewer(Game& game, QWidget* parent = nullptr);

  // A ViewerLabel's number, 1 .. 12; nullptr for other numbers.
  QLabel* Label(int number) const;
  QLabel* Label(ViewerLabel label) const { return Label(static_cast<int>(label)); }
  void SetLabel(int number, const std::string& text);
  QPlainTextEdit* DumpText() const { return dump_; }
  QPushButton* Button(ViewerButton button) const { return buttons_[static_cast<int>(button)]; }

 private:
  void BuildLabels(QWidget* panel);
  void BuildButtons();

  Game& game_;
  QLabel* labels_[kViewerLabelCount];
  std::string texts_[kViewerLabelCount];
  QPlainTextEdit* dump_;
  QPushButton* buttons_[4];
};

}  // namespace polmea
