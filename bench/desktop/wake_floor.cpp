// SPDX-License-Identifier: GPL-3.0-or-later
// What one wake-up every 16 ms costs on this machine before any game runs:
// the CPU time of the waking thread per wake-up, for a thread that only
// sleeps in ppoll and for a Qt window whose one precise timer is started
// again each time it fires, as the desktop's main tick is.
//
//   DISPLAY=... taskset -c N build/bench/desktop/wake_floor [WAKES]
#include <poll.h>
#include <time.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kTickMs = 16;

double ThreadCpuUs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

double BareSleeps(int wakes) {
  const double start = ThreadCpuUs();
  for (int i = 0; i < wakes; ++i) {
    const timespec sleep{0, kTickMs * 1000000L};
    ppoll(nullptr, 0, &sleep, nullptr);
  }
  return (ThreadCpuUs() - start) / wakes;
}

}  // namespace

int main(int argc, char** argv) {
  const int wakes = argc > 1 ? std::max(10, std::atoi(argv[1])) : 300;
  std::printf("bare thread, ppoll %d ms:    %6.1f us a wake-up\n", kTickMs, BareSleeps(wakes));

  setenv("QT_NO_GLIB", "1", 1);  // as the desktop runs
  QApplication app(argc, argv);
  QWidget window;
  window.resize(640, 480);
  window.show();
  QTimer timer;
  timer.setSingleShot(true);
  timer.setTimerType(Qt::PreciseTimer);
  // The first wake-ups (the window mapped and painted) are not counted.
  const int warm = 60;
  int fired = 0;
  double start = 0;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    if (++fired == warm) start = ThreadCpuUs();
    if (fired == warm + wakes) {
      std::printf("Qt window, one %d ms timer: %6.1f us a wake-up\n", kTickMs, (ThreadCpuUs() - start) / wakes);
      app.quit();
      return;
    }
    timer.start(kTickMs);
  });
  timer.start(kTickMs);
  return app.exec();
}
