// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/desktop/desktop.h"

#include <QApplication>
#include <filesystem>
#include <iostream>

#include "hosts/desktop/desktop_host.h"
#include "hosts/desktop/single_instance.h"
#include "hosts/desktop/user_settings.h"

namespace polmea {

int RunDesktop(const DesktopOptions& options) {
  // The program ends when the game allows a close, not when a window goes.
  QApplication::setQuitOnLastWindowClosed(false);
  std::error_code ec;
  std::filesystem::path folder = std::filesystem::absolute(options.gameDir, ec);
  const std::string shown = ec ? options.gameDir : folder.lexically_normal().string();

  SingleInstance instance(InstanceName(QCoreApplication::applicationFilePath()));
  if (instance.AskRunningInstance()) {
    // Only one game runs at a time: the running one comes to the front.
    std::string running = instance.RunningGame().toStdString();
    std::cerr << "polmea: polmea is already running";
    if (!running.empty()) std::cerr << ", showing the game in " << running;
    if (!running.empty() && running != shown) std::cerr << " (not " << shown << ")";
    std::cerr << "; its window is brought to the front\n";
    return 0;
  }
  instance.SetShowing(QString::fromStdString(shown));

  if (options.skipReadOnly >= 0) DesktopHost::SetSkipReadOnlySetting(options.skipReadOnly == 1);
  DesktopHost host(options.tickMs, options.scale);
  instance.OnRaise([&host] { host.RaiseWindow(); });
  host.OnClosed([] { QCoreApplication::exit(0); });
  if (!options.recordFile.empty() && !host.Record(options.recordFile)) return 1;
  host.SetLanguage(options.lang.empty() ? StoredLanguage() : options.lang);
  host.Start(options.gameDir, options.saveDir);
  if (host.Closed()) return 0;
  return QApplication::exec();
}

}  // namespace polmea
