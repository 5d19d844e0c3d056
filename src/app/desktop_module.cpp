// The desktop side of polmea as a module that the program loads only when it
// opens its window: a headless run never loads Qt Widgets, Qt Network, SDL
// and the thirty-odd libraries behind them.
#include <QApplication>

#include "hosts/desktop/desktop.h"

extern "C" __attribute__((visibility("default"))) int polmea_run_desktop(int argc, char** argv, const char* gameDir,
                                                                        int tickMs, int scale) {
  QApplication app(argc, argv);
  return polmea::RunDesktop({gameDir, tickMs, scale});
}
