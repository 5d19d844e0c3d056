// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TForm2: the debugging window with the live labels, the flag dump and the
// bulk seen-marks of the album pictures.

#include <QWidget>
#include <string>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace polmea {

struct Game;
struct GameState;

// The dump of Button1: story flags, system flags and the message log, one
// line each in the text box (138 lines).
std::string FlagDump(const GameState& s);

enum class CgMarks { SetOdd, SetEven, Clear };
// Buttons 2 to 4 over pictures 851..1099: odd or even numbers marked seen,
// or every mark cleared.
void MarkCgSeen(GameState& s, CgMarks what);

class FlagViewer : public QWidget {
 public:
  explicit FlagViewer(Game& game, QWidget* parent = nullptr);

  // Label1 .. Label12; nullptr for other numbers.
  QLabel* Label(int number) const;
  void SetLabel(int number, const std::string& text);
  QPlainTextEdit* RichEdit1() const { return richEdit1_; }
  QPushButton* Button(int number) const { return buttons_[number - 1]; }

 private:
  Game& game_;
  QLabel* labels_[12];
  std::string texts_[12];
  QPlainTextEdit* richEdit1_;
  QPushButton* buttons_[4];
};

}  // namespace polmea
