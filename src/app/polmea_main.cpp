// polmea: the game runtime, in its window or --headless.

#include <QApplication>
#include <QGuiApplication>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "platform/files.h"
#include "hosts/headless/headless_host.h"
#include "hosts/desktop/desktop.h"

namespace {

void Usage() {
  std::cerr << "usage: polmea [--game DIR] [--tick-ms N]\n"
               "       polmea --headless [--game DIR] --events FILE [--tick-ms N] [--max-ticks N]\n";
}

// Without --game: the program's own folder when it holds a script archive,
// otherwise the demo game the build made.
std::string DefaultGameDir(const char* argv0) {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) exe = std::filesystem::absolute(argv0, ec);
  std::filesystem::path dir = exe.parent_path();
  if (polmea::FindGameFile(dir, "SCRIPT.DAT")) return dir.string();
  return POLMEA_DEMO_DIR;
}

}  // namespace

int main(int argc, char** argv) {
  bool headless = false;
  std::string game, events;
  int tickMs = 16;
  uint64_t maxTicks = polmea::kDefaultMaxTicks;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        Usage();
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--headless") {
      headless = true;
    } else if (a == "--game") {
      game = value();
    } else if (a == "--events") {
      events = value();
    } else if (a == "--tick-ms") {
      std::string v = value();
      char* end = nullptr;
      long n = std::strtol(v.c_str(), &end, 10);
      if (*end || n < 1 || n > 1000) {
        std::cerr << "polmea: --tick-ms takes a number of milliseconds from 1 to 1000\n";
        return 2;
      }
      tickMs = static_cast<int>(n);
    } else if (a == "--max-ticks") {
      std::string v = value();
      char* end = nullptr;
      unsigned long long n = std::strtoull(v.c_str(), &end, 10);
      // Up to 2^31 ticks of 1000 ms still fits the clock's 64-bit sum.
      if (v.empty() || *end || v[0] == '-' || n < 1 || n > (1ull << 31)) {
        std::cerr << "polmea: --max-ticks takes a number of ticks from 1 to 2147483648\n";
        return 2;
      }
      maxTicks = n;
    } else if (a == "-h" || a == "--help") {
      Usage();
      return 0;
    } else {
      Usage();
      return 2;
    }
  }
  if (game.empty()) game = DefaultGameDir(argv[0]);

  if (headless) {
    if (events.empty()) {
      Usage();
      return 2;
    }
    // Text is drawn with Qt's fonts, which need a GUI application, but no display.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    return polmea::RunHeadless({game, events, tickMs, maxTicks});
  }
  QApplication app(argc, argv);
  return polmea::RunDesktop({game, tickMs});
}
