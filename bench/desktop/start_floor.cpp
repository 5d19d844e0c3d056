// SPDX-License-Identifier: GPL-3.0-or-later
// What a headless start costs before any of the game's own work: a program
// that makes the same QGuiApplication on the offscreen platform, as a
// headless run does, and ends. With "font", it also asks which face a
// Japanese font settles on, as the start's font check does. Timed beside
// polmea's own start:
//
//   perf stat -r 20 -- taskset -c N build/bench/desktop/start_floor [font]
//   perf stat -r 20 -- taskset -c N build/polmea --headless --game G --events one.events   # `ticks 1`
#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("QT_NO_GLIB", "1", 1);
  const bool font = argc > 1 && std::strcmp(argv[1], "font") == 0;
  QGuiApplication app(argc, argv);
  if (font) {
    QFont f(QStringLiteral("IPAGothic"), 20);
    std::printf("%s\n", qPrintable(QFontInfo(f).family()));
  }
  return 0;
}
