// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/desktop/desktop.h"

#include <QApplication>
#include <filesystem>
#include <iostream>

#include "hosts/desktop/desktop_host.h"
#include "hosts/desktop/program_texts.h"
#include "hosts/desktop/single_instance.h"
#include "hosts/desktop/user_settings.h"

namespace polmea {

int RunDesktop(const DesktopOptions& options) {
  // The program ends when the game allows a close, not when a window goes.
  QApplication::setQuitOnLastWindowClosed(false);
  InstallProgramTexts();
  std::error_code ec;
  std::filesystem::path folder = std::filesystem::absolute(options.gameDir, ec);
  const std::string shown = ec ? options.gameDir : folder.lexically_normal().string();

  SingleInstance instance(InstanceName(QCoreApplication::applicationFilePath()));
  if (instance.AskRunningInstance()) {
    // Only one game runs at a time: the running one comes to the front.
    const QString running = instance.RunningGame();
    const QString here = QString::fromStdString(shown);
    QString said = running.isEmpty() ? Texts::tr("polmea is already running; its window is brought to the front")
                   : running == here
                       ? Texts::tr("polmea is already running, showing the game in %1; its window is brought to "
                                   "the front").arg(running)
                       : Texts::tr("polmea is already running, showing the game in %1 (not %2); its window is "
                                   "brought to the front").arg(running, here);
    std::cerr << "polmea: " << said.toStdString() << "\n";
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
