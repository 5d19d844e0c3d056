// SPDX-License-Identifier: GPL-3.0-or-later
// polmea-tool routes GAME --out DIR: the command line of the explorer.

#include <cstdlib>
#include <iostream>

#include "tools/routes.h"
#include "tools/routes_report.h"
#include "tools/tool_usage.h"

namespace polmea {

// Reads the words of the routes command, checks the folders, runs the explorer and hands its
// result to the report. Parse fills a Request, which Explore and WriteReport then share. Status 2
// is for wrong arguments or a game path that is no folder, 1 for an output folder that cannot be
// made, a report error or failures during exploring.
const char kRoutesToolUsage[] = "polmea-tool routes GAME --out DIR [--max-states N] [--jobs N] [--quiet]";

namespace {

bool Number(const std::string& word, int lo, int hi, int& out) {
  char* end = nullptr;
  const long v = std::strtol(word.c_str(), &end, 10);
  // strtol stops at the first character it cannot use, so 12x is refused. A number too large for
  // long comes back as its limit, which lies outside the ranges used here.
  if (word.empty() || *end || v < lo || v > hi) return false;
  out = static_cast<int>(v);
  return true;
}

// 0 when the words make a request, else the usage's status.
int Parse(const std::vector<std::string>& args, routes::Request& r) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // An option that needs a value but stands last matches no option branch and ends at the usage,
    // as does a second plain word.
    const bool value = i + 1 < args.size();
    if (a == "--out" && value) {
      r.out = args[++i];
    } else if (a == "--max-states" && value) {
      if (!Number(args[++i], 1, 10'000'000, r.maxStates)) {
        std::cerr << "polmea-tool routes: --max-states takes a number from 1 to 10000000\n";
        return 2;
      }
    } else if (a == "--jobs" && value) {
      if (!Number(args[++i], 1, 256, r.jobs)) {
        std::cerr << "polmea-tool routes: --jobs takes a number from 1 to 256\n";
        return 2;
      }
    } else if (a == "--quiet") {
      r.progress = false;
    } else if (r.game.empty() && !a.starts_with("-")) {
      r.game = a;
    } else {
      return PrintUsage(kRoutesToolUsage, IsHelpRequest(a));
    }
  }
  if (r.game.empty() || r.out.empty()) return PrintUsage(kRoutesToolUsage, false);
  return 0;
}

}  // namespace

int RoutesTool(const std::vector<std::string>& args) {
  routes::Request r;
  if (int status = Parse(args, r); status != 0 || r.game.empty()) return status;
  std::error_code ec;
  if (!std::filesystem::is_directory(r.game, ec)) {
    std::cerr << "polmea-tool routes: " << r.game.string() << " is not a folder\n";
    return 2;
  }
  // The report prints this path, and the replay command in the events files should hold from any
  // working directory.
  r.game = std::filesystem::absolute(r.game, ec);
  std::filesystem::create_directories(r.out, ec);
  // The folder itself is tested, not the error code: an existing folder is fine, a plain file in
  // its place is not.
  if (!std::filesystem::is_directory(r.out, ec)) {
    std::cerr << "polmea-tool routes: cannot make " << r.out.string() << "\n";
    return 1;
  }
  const check::Content content = check::ReadContent(r.game);
  const std::filesystem::path log = r.out / "routes.log";
  std::filesystem::remove(log, ec);
  const routes::Explored e = routes::Explore(r, log);
  // Failures do not prevent the report. They are printed here, listed in routes.json and turned
  // into status 1 at the end.
  for (const std::string& f : e.failures) std::cerr << "polmea-tool routes: " << f << "\n";
  if (std::string err = routes::WriteReport(r, content, e); !err.empty()) {
    std::cerr << "polmea-tool routes: " << err << "\n";
    return 1;
  }
  std::cout << r.out.string() << "/routes.json: " << e.states.size() << " states"
            << (e.complete ? "" : " (stopped at --max-states)") << "\n";
  return e.failures.empty() ? 0 : 1;
}

}  // namespace polmea
