// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up time of a window program: starts the command given, watches the
// centre of the X screen and prints the milliseconds until the window has
// painted it black (the game's first picture), then ends the program.
//
//   first_paint [--timeout-ms N] COMMAND [ARG ...]
//
// The screen must show something other than black at its centre before the
// start: the X server's default root weave does.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

double NowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Whether the 4x4 block at the screen's centre is all black.
bool CentreBlack(Display* d) {
  Window root = DefaultRootWindow(d);
  int cx = DisplayWidth(d, DefaultScreen(d)) / 2, cy = DisplayHeight(d, DefaultScreen(d)) / 2;
  XImage* img = XGetImage(d, root, cx - 2, cy - 2, 4, 4, AllPlanes, ZPixmap);
  if (!img) return false;
  bool black = true;
  for (int y = 0; y < 4 && black; ++y)
    for (int x = 0; x < 4 && black; ++x) black = (XGetPixel(img, x, y) & 0xffffff) == 0;
  XDestroyImage(img);
  return black;
}

}  // namespace

int main(int argc, char** argv) {
  int first = 1;
  double timeoutMs = 10000;
  if (argc > 2 && std::strcmp(argv[1], "--timeout-ms") == 0) {
    timeoutMs = std::atof(argv[2]);
    first = 3;
  }
  if (first >= argc) {
    std::fprintf(stderr, "usage: first_paint [--timeout-ms N] COMMAND [ARG ...]\n");
    return 2;
  }
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "first_paint: cannot open the display\n");
    return 2;
  }
  if (CentreBlack(d)) {
    std::fprintf(stderr, "first_paint: the centre of the screen is black already\n");
    return 2;
  }
  double start = NowMs();
  pid_t pid = fork();
  if (pid == 0) {
    execvp(argv[first], argv + first);
    _exit(127);
  }
  double painted = -1;
  while (NowMs() - start < timeoutMs) {
    if (CentreBlack(d)) {
      painted = NowMs() - start;
      break;
    }
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      std::fprintf(stderr, "first_paint: the program ended before it painted\n");
      return 1;
    }
    usleep(500);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  // Let the server take the window down before the next run looks.
  for (int i = 0; i < 200 && CentreBlack(d); ++i) usleep(5000);
  XCloseDisplay(d);
  if (painted < 0) {
    std::fprintf(stderr, "first_paint: no paint within %.0f ms\n", timeoutMs);
    return 1;
  }
  std::printf("%.1f\n", painted);
  return 0;
}
