// SPDX-License-Identifier: GPL-3.0-or-later
// polmea: the game runtime, in its window or --headless.

#include <dlfcn.h>

#include <QGuiApplication>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "platform/install_paths.h"
#include "hosts/desktop/desktop.h"
#include "hosts/headless/headless_host.h"
#include "hosts/headless/verbs.h"

namespace {

constexpr const char* kUsage =
    "usage: polmea [--game DIR] [--save-dir DIR] [--tick-ms N] [--scale N] [--record FILE]\n"
    "              [--skip-read-only on|off] [--lang LANG]\n"
    "       polmea --headless [--game DIR] [--save-dir DIR] --events FILE [--tick-ms N]\n"
    "                         [--max-ticks N] [--lang LANG]\n";

// A wrong command line: the usage on standard error, exit status 2.
void Usage() { std::cerr << kUsage << "Try 'polmea --help' for more information.\n"; }

void Help() {
  std::cout << kUsage
            << "\n"
               "Plays the visual novel in the game folder DIR, in its window, or headless\n"
               "from an events file that plays the part of the player.\n"
               "\n"
               "  --game DIR      the game folder (SCRIPT.DAT, DATA.IFC, MESSAGE.*, Sound/,\n"
               "                  Voice/); without it, the folder of the program when it\n"
               "                  holds a game, otherwise the demo game\n"
               "  --tick-ms N     the tick period in milliseconds, 1 to 1000 (default 16)\n"
               "  --scale N       the window at N times the picture's size, 1 to 3; kept\n"
               "                  for the next start (Alt+1, Alt+2, Alt+3 in the window)\n"
               "  --record FILE   write what the player does as an events file that\n"
               "                  --headless --events FILE replays to the same state; the\n"
               "                  window's own state and picture at the end go beside it\n"
               "                  (FILE.desktop.json, FILE.desktop.png), the replay's to\n"
               "                  FILE.state.json and FILE.png; no sound while recording\n"
               "  --skip-read-only on|off\n"
               "                  skipping stops at the first message never shown before\n"
               "                  on this computer (off unless set; kept for the next start;\n"
               "                  Alt+S in the window)\n"
               "  --lang LANG     show the game in the translation pack translations/LANG/\n"
               "                  of the game folder (or of the user's data folder); in\n"
               "                  the window, without it, the pack the settings keep\n"
               "  --headless      no window and no sound device, on a virtual clock\n"
               "  --events FILE   the events to run headless\n"
               "  --max-ticks N   headless: an events file that asks for more ticks, or a\n"
               "                  run that reaches them, is an error (default 1000000)\n"
               "  --help-events   list the events a headless run reads, and exit\n"
               "  --help          show this help and exit\n"
               "  --version       show the version and exit\n"
               "\n"
               "In the window: Alt+Enter or F11 switches full screen on and off, as the\n"
               "options dialog does; a right-click on the picture opens the game's menu.\n"
               "Without a mouse: the arrow keys move the pointer from one thing to click\n"
               "to the next; Esc or the Menu key opens the game's menu where a right-click\n"
               "would; Page Up or the wheel up steps back through the message log, Page\n"
               "Down or the wheel down returns towards the newest message. F12 saves the\n"
               "picture as a PNG in your pictures folder.\n"
               "A gamepad: A clicks and presses Return, B or Start opens the game's menu\n"
               "(B also backs out of a menu), X hides the window (Space), Y rewinds the\n"
               "text, the right shoulder held skips (Ctrl); the d-pad and left stick move\n"
               "the pointer to the next thing to click, the stick also moves it freely.\n"
               "\n"
               "Exit status: 0 when the game ended normally (headless: every event ran and\n"
               "every expectation held), 1 when an event or expectation failed, 2 for a\n"
               "wrong command line or an unreadable events file.\n";
}

void Version() {
  std::cout << "polmea " POLMEA_VERSION "\n"
               "Copyright (C) 2026 the polmea developers\n"
               "License GPL-3.0-or-later <https://gnu.org/licenses/gpl.html>\n"
               "This is free software: you are free to change and redistribute it.\n"
               "There is NO WARRANTY, to the extent permitted by law.\n";
}

// Without --game: the program's own folder when it holds a script archive,
// otherwise the demo game installed beside the program, otherwise the one the
// build made beside it.
std::string DefaultGameDir() {
  const std::filesystem::path dir = polmea::ProgramFolder();
  if (polmea::FindGameFile(dir, "SCRIPT.DAT")) return dir.string();
  std::filesystem::path installed = dir.parent_path() / POLMEA_INSTALLED_DEMO;
  if (polmea::FindGameFile(installed, "SCRIPT.DAT")) return installed.string();
  return (dir / "demo").string();
}

// The desktop module: beside the program in the build, in lib/polmea when
// installed. Null (with the reason said) when it cannot be loaded.
using RunDesktopFn = int (*)(int, char**, const polmea::DesktopOptions*);
RunDesktopFn LoadDesktop() {
  std::error_code ec;
  std::filesystem::path dir = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
  std::string why;
  for (const std::filesystem::path& module : {dir / "polmea-desktop.so", dir.parent_path() / POLMEA_INSTALLED_MODULE}) {
    if (!std::filesystem::exists(module, ec)) continue;
    if (void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL)) {
      if (void* run = dlsym(handle, "polmea_run_desktop")) return reinterpret_cast<RunDesktopFn>(run);
    }
    why = dlerror();
    break;
  }
  std::cerr << "polmea: cannot open the window: "
            << (why.empty() ? "polmea-desktop.so is not installed beside polmea" : why) << "\n";
  return nullptr;
}

// What the command line asks for.
struct Args {
  bool headless = false;
  std::string game, events, saveDir, record;
  int tickMs = 16;
  int scale = 0;
  uint64_t maxTicks = polmea::kDefaultMaxTicks;
  int skipReadOnly = -1;
  std::string lang;
};

// Reads an option's value into `args`: empty, or what is wrong with it.
using OptionFn = std::string (*)(const std::string& value, Args& args);

std::string TickMs(const std::string& v, Args& args) {
  char* end = nullptr;
  long n = std::strtol(v.c_str(), &end, 10);
  if (*end || n < 1 || n > 1000) return "--tick-ms takes a number of milliseconds from 1 to 1000";
  args.tickMs = static_cast<int>(n);
  return {};
}

std::string Scale(const std::string& v, Args& args) {
  if (v != "1" && v != "2" && v != "3") return "--scale takes 1, 2 or 3";
  args.scale = v[0] - '0';
  return {};
}

std::string MaxTicks(const std::string& v, Args& args) {
  char* end = nullptr;
  unsigned long long n = std::strtoull(v.c_str(), &end, 10);
  // Up to 2^31 ticks of 1000 ms still fits the clock's 64-bit sum.
  if (v.empty() || *end || v[0] == '-' || n < 1 || n > (1ull << 31))
    return "--max-ticks takes a number of ticks from 1 to 2147483648";
  args.maxTicks = n;
  return {};
}

std::string SkipReadOnly(const std::string& v, Args& args) {
  if (v != "on" && v != "off") return "--skip-read-only takes on or off";
  args.skipReadOnly = v == "on" ? 1 : 0;
  return {};
}

struct ValueOption {
  std::string_view name;
  OptionFn read;
};

constexpr ValueOption kValueOptions[] = {
    {"--game", [](const std::string& v, Args& a) { return a.game = v, std::string(); }},
    {"--save-dir", [](const std::string& v, Args& a) { return a.saveDir = v, std::string(); }},
    {"--record", [](const std::string& v, Args& a) { return a.record = v, std::string(); }},
    {"--events", [](const std::string& v, Args& a) { return a.events = v, std::string(); }},
    {"--skip-read-only", SkipReadOnly},
    {"--lang", [](const std::string& v, Args& a) { return a.lang = v, std::string(); }},
    {"--tick-ms", TickMs},
    {"--scale", Scale},
    {"--max-ticks", MaxTicks},
};

// The options into `args`; an exit status when the program ends here (a
// wrong command line, --help, --version), -1 when it goes on.
int ParseArgs(int argc, char** argv, Args& args) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--headless") {
      args.headless = true;
      continue;
    }
    if (a == "-h" || a == "--help") return Help(), 0;
    if (a == "--help-events") return std::cout << polmea::EventsHelp(), 0;
    if (a == "--version") return Version(), 0;
    const ValueOption* option = nullptr;
    for (const ValueOption& o : kValueOptions)
      if (o.name == a) option = &o;
    if (!option) {
      std::cerr << "polmea: unknown option " << a << "\n";
      return Usage(), 2;
    }
    if (i + 1 >= argc) {
      std::cerr << "polmea: " << a << " needs a value\n";
      return Usage(), 2;
    }
    if (std::string err = option->read(argv[++i], args); !err.empty()) {
      std::cerr << "polmea: " << err << "\n";
      return 2;
    }
  }
  if (args.headless && !args.record.empty()) {
    std::cerr << "polmea: --record is for the window; a headless run already reads its events\n";
    return Usage(), 2;
  }
  return -1;
}

int RunHeadless(int argc, char** argv, const Args& args) {
  if (args.events.empty()) {
    std::cerr << "polmea: --headless needs --events FILE\n";
    return Usage(), 2;
  }
  // Text is drawn with Qt's fonts, which need a GUI application, but no display.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  return polmea::RunHeadless({args.game, args.events, args.tickMs, args.saveDir, args.maxTicks, args.lang});
}

int RunWindow(int argc, char** argv, const Args& args) {
  // Qt's own event loop wakes less often than the GLib one it would
  // otherwise share, and the game uses nothing that needs GLib's.
  if (!std::getenv("QT_NO_GLIB")) setenv("QT_NO_GLIB", "1", 1);
  RunDesktopFn runDesktop = LoadDesktop();
  if (!runDesktop) return 1;
  const polmea::DesktopOptions options{args.game, args.tickMs, args.saveDir, args.scale, args.record,
                                       args.skipReadOnly, args.lang};
  return runDesktop(argc, argv, &options);
}

}  // namespace

int main(int argc, char** argv) {
  Args args;
  if (int status = ParseArgs(argc, argv, args); status >= 0) return status;
  if (args.game.empty()) args.game = DefaultGameDir();
  return args.headless ? RunHeadless(argc, argv, args) : RunWindow(argc, argv, args);
}
