// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's screen on the desktop's accessibility bus: a screen reader
// (Orca through AT-SPI) sees under the main window the message shown, the
// choice's rows while they wait and the thing under the pointer, as
// accessible objects whose names change as the game goes, with the events
// that make a screen reader announce them.

#include <array>
#include <string>

#include "flow/self_voicing.h"

class QWidget;

namespace polmea {

class AccessibleScreen {
 public:
  static constexpr int kChoiceRows = 4;

  // The main window's accessible object gains the items; one screen at a time.
  explicit AccessibleScreen(QWidget& window);
  ~AccessibleScreen();
  AccessibleScreen(const AccessibleScreen&) = delete;
  AccessibleScreen& operator=(const AccessibleScreen&) = delete;

  // Whether a screen reader or other client listens: the words of the
  // screen (a message read from its file) are worth making only then.
  static bool Active();
  // The screen now: the items whose words changed are renamed and announced.
  void Show(const ScreenWords& words);

  QWidget& Window() const { return window_; }
  // The items' names, in child order: the message, the rows, the pointed.
  static constexpr int kItems = 2 + kChoiceRows;
  const std::string& ItemText(int i) const { return texts_[static_cast<size_t>(i)]; }

 private:
  void Set(int item, const std::string& text, bool focus);

  QWidget& window_;
  std::array<std::string, kItems> texts_;
};

}  // namespace polmea
