// SPDX-License-Identifier: GPL-3.0-or-later
// polmea: the game runtime, in its window or --headless.

#include <dlfcn.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "flow/keys_table.h"
#include "app/command_line.h"
#include "platform/files.h"
#include "platform/install_paths.h"
#include "platform/text_draw.h"
#include "hosts/desktop/desktop.h"
#include "hosts/headless/headless_host.h"
#include "hosts/headless/verbs.h"

namespace {

// What the command line asks for.
struct Args {
  bool headless = false, help = false, helpEvents = false, helpKeys = false, version = false;
  std::string game, events, saveDir, record;
  int tickMs = 16;
  int scale = 0;
  uint64_t maxTicks = polmea::kDefaultMaxTicks;
  int skipReadOnly = -1;
  std::string lang;
};

std::string TickMs(const std::string& v, Args& args) {
  char* end = nullptr;
  long n = std::strtol(v.c_str(), &end, 10);
  if (v.empty() || *end || n < 1 || n > 1000) return QT_TRANSLATE_NOOP("polmea::CommandLine", "--tick-ms takes a number of milliseconds from 1 to 1000");
  args.tickMs = static_cast<int>(n);
  return {};
}

std::string Scale(const std::string& v, Args& args) {
  if (v != "1" && v != "2" && v != "3") return QT_TRANSLATE_NOOP("polmea::CommandLine", "--scale takes 1, 2 or 3");
  args.scale = v[0] - '0';
  return {};
}

std::string MaxTicks(const std::string& v, Args& args) {
  char* end = nullptr;
  unsigned long long n = std::strtoull(v.c_str(), &end, 10);
  // Up to 2^31 ticks of 1000 ms still fits the clock's 64-bit sum.
  if (v.empty() || *end || v[0] == '-' || n < 1 || n > (1ull << 31))
    return QT_TRANSLATE_NOOP("polmea::CommandLine", "--max-ticks takes a number of ticks from 1 to 2147483648");
  args.maxTicks = n;
  return {};
}

std::string SkipReadOnly(const std::string& v, Args& args) {
  if (v != "on" && v != "off") return QT_TRANSLATE_NOOP("polmea::CommandLine", "--skip-read-only takes on or off");
  args.skipReadOnly = v == "on" ? 1 : 0;
  return {};
}

// Every option of polmea, one row each: the usage lines, --help and the
// parser are made from this table (the manual page is checked against it).
std::vector<polmea::CommandOption> Options(Args& a) {
  using polmea::OptionUse;
  using polmea::TakeSwitch;
  using polmea::TakeText;
  auto with = [&a](std::string (*read)(const std::string&, Args&)) {
    return [&a, read](const std::string& v) { return read(v, a); };
  };
  return {
      {"game", "DIR",
       QT_TRANSLATE_NOOP("polmea::CommandLine", "the game folder (SCRIPT.DAT, DATA.IFC, MESSAGE.*, Sound/,\n"
       "Voice/); without it, the folder of the program when it\n"
       "holds a game, otherwise the demo game"),
       OptionUse::kAlways, TakeText(a.game)},
      {"save-dir", "DIR",
       QT_TRANSLATE_NOOP("polmea::CommandLine", "the folder of the saves and the settings instead of the\n"
       "game folder (or of the per-user folder, where the game\n"
       "folder is not yours to write); relative to where polmea\n"
       "was started"),
       OptionUse::kAlways, TakeText(a.saveDir)},
      {"tick-ms", "N", QT_TRANSLATE_NOOP("polmea::CommandLine", "the tick period in milliseconds, 1 to 1000 (default 16)"), OptionUse::kAlways, with(TickMs)},
      {"scale", "N",
       QT_TRANSLATE_NOOP("polmea::CommandLine", "the window at N times the picture's size, 1 to 3; kept\n"
       "for the next start (Alt+1, Alt+2, Alt+3 in the window)"),
       OptionUse::kWindow, with(Scale)},
      {"record", "FILE",
       QT_TRANSLATE_NOOP("polmea::CommandLine", "write what the player does as an events file that\n"
       "--headless --events FILE replays to the same state; the\n"
       "window's own state and picture at the end go beside it\n"
       "(FILE.desktop.json, FILE.desktop.png), the replay's to\n"
       "FILE.state.json and FILE.png; no sound while recording"),
       OptionUse::kWindow, TakeText(a.record)},
      {"skip-read-only", "on|off",
       QT_TRANSLATE_NOOP("polmea::CommandLine", "skipping stops at the first message never shown before\n"
       "on this computer (off unless set; kept for the next start;\n"
       "Alt+S in the window)"),
       OptionUse::kWindow, with(SkipReadOnly)},
      {"lang", "LANG",
       QT_TRANSLATE_NOOP("polmea::CommandLine", "show the game in the translation pack translations/LANG/\n"
       "of the game folder (or of the user's data folder); in\n"
       "the window, without it, the pack the settings keep"),
       OptionUse::kAlways, TakeText(a.lang)},
      {"headless", "", QT_TRANSLATE_NOOP("polmea::CommandLine", "no window and no sound device, on a virtual clock"), OptionUse::kHeadless,
       TakeSwitch(a.headless), true},
      {"events", "FILE",
       QT_TRANSLATE_NOOP("polmea::CommandLine", "the events to run headless: a file or a pipe, one event a\n"
       "line (see --help-events)"),
       OptionUse::kHeadless, TakeText(a.events), true},
      {"max-ticks", "N",
       QT_TRANSLATE_NOOP("polmea::CommandLine", "headless: an events file that asks for more ticks, or a\n"
       "run that reaches them, is an error (default 1000000)"),
       OptionUse::kHeadless, with(MaxTicks)},
      {"help", "", QT_TRANSLATE_NOOP("polmea::CommandLine", "show this help and exit"), OptionUse::kAlone, TakeSwitch(a.help), false, 'h'},
      {"help-events", "", QT_TRANSLATE_NOOP("polmea::CommandLine", "list the events a headless run reads, and exit"), OptionUse::kAlone,
       TakeSwitch(a.helpEvents)},
      {"help-keys", "", QT_TRANSLATE_NOOP("polmea::CommandLine", "the keys and gamepad buttons as a Markdown table, and exit"), OptionUse::kAlone,
       TakeSwitch(a.helpKeys)},
      {"version", "", QT_TRANSLATE_NOOP("polmea::CommandLine", "show the version and exit"), OptionUse::kAlone, TakeSwitch(a.version)},
  };
}

// What --help says after the options: the keys (from the one table of
// them), then the exit status.
constexpr const char* kHelpKeys = QT_TRANSLATE_NOOP("polmea::CommandLine",
    "\n"
    "A right-click on the picture opens the game's menu. The keys and gamepad\n"
    "buttons in the window:\n");
constexpr const char* kHelpAfter = QT_TRANSLATE_NOOP("polmea::CommandLine",
    "\n"
    "Exit status: 0 when the game ended normally (headless: every event ran and\n"
    "every expectation held); 1 when the game cannot start, or an event, a save\n"
    "or an expectation failed; 2 for a wrong command line or an events file\n"
    "that is not a file or a pipe, cannot be read, or holds a line that cannot\n"
    "be split or is longer than 64 KiB.\n");
constexpr const char* kHelpAbout = QT_TRANSLATE_NOOP("polmea::CommandLine",
    "Plays the visual novel in the game folder DIR, in its window, or headless\n"
    "from an events file that plays the part of the player.\n");

void Help(const std::vector<polmea::CommandOption>& options) {
  using polmea::Translated;
  std::cout << polmea::OptionsUsage("polmea", options) << "\n"
            << Translated(kHelpAbout) << "\n"
            << polmea::OptionsHelp(options) << Translated(kHelpKeys) << polmea::KeysHelp() << Translated(kHelpAfter);
}

// A wrong command line: what is wrong (as the player reads it) and the usage
// on standard error, exit status 2.
int Wrong(const std::string& what, const std::vector<polmea::CommandOption>& options) {
  std::cerr << "polmea: " << what << "\n"
            << polmea::OptionsUsage("polmea", options)
            << polmea::Translated(QT_TRANSLATE_NOOP("polmea::CommandLine", "Try 'polmea --help' for more information.\n"));
  return 2;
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
RunDesktopFn LoadDesktop(int argc, char** argv) {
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
  const std::unique_ptr<QCoreApplication> texts = polmea::TextsApplication(argc, argv);
  if (why.empty())
    why = polmea::Translated(
        QT_TRANSLATE_NOOP("polmea::CommandLine", "polmea-desktop.so is not installed beside polmea"));
  std::cerr << "polmea: "
            << QCoreApplication::translate(polmea::kCommandLineTexts,
                                           QT_TRANSLATE_NOOP("polmea::CommandLine", "cannot open the window: %1"))
                   .arg(QString::fromLocal8Bit(why))
                   .toStdString()
            << "\n";
  return nullptr;
}

// The options into `args`; an exit status when the program ends here (a
// wrong command line, --help, --version), -1 when it goes on.
int ParseArgs(int argc, char** argv, Args& args) {
  const std::vector<polmea::CommandOption> options = Options(args);
  polmea::ParsedLine parsed = polmea::ParseCommandLine(argc, argv, options);
  // Only what ends the program here is said in the player's language: the
  // game's own application is made later, and two cannot live at once.
  std::unique_ptr<QCoreApplication> texts;
  if (!parsed.error.empty() || args.help || args.version ||
      (args.headless && (!args.record.empty() || args.events.empty())))
    texts = polmea::TextsApplication(argc, argv);
  // Read again with the translations in place, for Qt's parser says its
  // errors as it meets them.
  if (!parsed.error.empty()) parsed = polmea::ParseCommandLine(argc, argv, options);
  if (!parsed.error.empty()) return Wrong(parsed.error, options);
  if (args.help) return Help(options), 0;
  if (args.helpEvents) return std::cout << polmea::EventsHelp(), 0;
  if (args.helpKeys) return std::cout << polmea::KeysMarkdown(), 0;
  if (args.version) return std::cout << polmea::VersionText("polmea"), 0;
  if (args.headless && !args.record.empty())
    return Wrong(polmea::Translated(QT_TRANSLATE_NOOP("polmea::CommandLine",
                                                      "--record is for the window; a headless run already reads its "
                                                      "events")),
                 options);
  if (args.headless && args.events.empty())
    return Wrong(polmea::Translated(QT_TRANSLATE_NOOP("polmea::CommandLine",
                                                      "--headless needs --events FILE, the events to run")),
                 options);
  return -1;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kLeakChecked = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
constexpr bool kLeakChecked = true;
#else
constexpr bool kLeakChecked = false;
#endif
#else
constexpr bool kLeakChecked = false;
#endif

int RunHeadless(int argc, char** argv, const Args& args) {
  // Text is drawn with Qt's fonts, which need a GUI application, but no display.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // A headless run never enters an event loop: the GLib dispatcher would
  // only be set up to be torn down.
  if (!std::getenv("QT_NO_GLIB")) setenv("QT_NO_GLIB", "1", 1);
  QGuiApplication app(argc, argv);
  const int status =
      polmea::RunHeadless({args.game, args.events, args.tickMs, args.saveDir, args.maxTicks, args.lang});
  // Every file of the run is written and closed and its shot thread joined:
  // what Qt's and the game's teardown would free, the system takes back at
  // once. The leak checker's builds go the long way, which it checks.
  if (!kLeakChecked) {
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    std::_Exit(status);
  }
  return status;
}

int RunWindow(int argc, char** argv, const Args& args) {
  // Qt's own event loop wakes less often than the GLib one it would
  // otherwise share, and the game uses nothing that needs GLib's.
  if (!std::getenv("QT_NO_GLIB")) setenv("QT_NO_GLIB", "1", 1);
  RunDesktopFn runDesktop = LoadDesktop(argc, argv);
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
  // Before Qt or the window's libraries first use a font, in both ways of running.
  polmea::LoadFontConfiguration();
  return args.headless ? RunHeadless(argc, argv, args) : RunWindow(argc, argv, args);
}
