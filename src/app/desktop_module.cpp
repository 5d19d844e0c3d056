// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop side of polmea as a module that the program loads only when it
// opens its window: a headless run never loads Qt Widgets, Qt Network, SDL
// and the thirty-odd libraries behind them.
#include <QApplication>

#include "hosts/desktop/desktop.h"

// The options come as the program parsed them; the program and the module are
// built together from the same headers.
extern "C" __attribute__((visibility("default"))) int polmea_run_desktop(int argc, char** argv,
                                                                        const polmea::DesktopOptions* options) {
  QApplication app(argc, argv);
  return polmea::RunDesktop(*options);
}
