#include "hosts/desktop/desktop.h"

#include <QApplication>

#include "hosts/desktop/desktop_host.h"
#include "hosts/desktop/single_instance.h"

namespace polmea {

int RunDesktop(const DesktopOptions& options) {
  // The program ends when the game allows a close, not when a window goes.
  QApplication::setQuitOnLastWindowClosed(false);
  SingleInstance instance(InstanceName(QCoreApplication::applicationFilePath()));
  if (instance.AskRunningInstance()) return 0;

  DesktopHost host(options.tickMs);
  instance.OnRaise([&host] { host.RaiseWindow(); });
  host.OnClosed([] { QCoreApplication::exit(0); });
  host.Start(options.gameDir, options.saveDir);
  if (host.Closed()) return 0;
  return QApplication::exec();
}

}  // namespace polmea
