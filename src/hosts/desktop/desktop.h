// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Qt desktop host: the game in its window.

#include <string>

namespace polmea {

struct DesktopOptions {
  std::string gameDir;
  int tickMs = 16;  // 60 ticks a second
  std::string saveDir;  // empty: the game folder, or the per-user folder when that cannot be written
  int scale = 0;    // the window's scale, 1 to 3; 0 for the one remembered
  std::string recordFile;  // non-empty: the play is recorded into this events file
  int skipReadOnly = -1;   // "skip read text only": 0 off, 1 on, kept for the user; -1 as it was
  std::string lang;        // the translation pack for this run; empty: the one the settings keep
};

// Runs the game in its window until it closes; returns the exit status.
// Expects a QApplication to exist.
int RunDesktop(const DesktopOptions& options);

}  // namespace polmea
