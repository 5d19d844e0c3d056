// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The usage text of a command-line tool, printed the same way for --help
// (to standard output, status 0) and for a wrong call (to standard error,
// status 2).

#include <iostream>
#include <string>
#include <string_view>

namespace polmea {

// Lines "polmea-tool ..." as "usage: ..." and indented continuation lines.
inline std::string UsageText(std::string_view lines) {
  std::string out;
  bool first = true;
  while (!lines.empty()) {
    const size_t end = lines.find('\n');
    out += first ? "usage: " : "       ";
    out += lines.substr(0, end);
    out += '\n';
    first = false;
    if (end == std::string_view::npos) break;
    lines.remove_prefix(end + 1);
  }
  return out;
}

inline bool IsHelpRequest(std::string_view word) { return word == "--help" || word == "-h"; }

inline int PrintUsage(std::string_view lines, bool asked) {
  (asked ? std::cout : std::cerr) << UsageText(lines);
  return asked ? 0 : 2;
}

}  // namespace polmea
