// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading an events file: one event a line, blank lines and lines starting
// with '#' skipped, a double-quoted word may hold spaces.

#include <optional>
#include <string>
#include <vector>

namespace polmea {

struct EventLine {
  int number;  // in the file, from 1
  std::vector<std::string> words;
};

// Ends a run: an event failed or an expectation did not hold. Deliberately
// not a std::exception, so that the tick's own error report lets it through.
struct RunFailure {
  std::string message;
};

// The words of a line; nullopt for a quote left open.
std::optional<std::vector<std::string>> SplitWords(const std::string& line);

// The events of `path`; nullopt with `error` said for a file that cannot be
// read or a line that cannot be split.
std::optional<std::vector<EventLine>> ReadEventsFile(const std::string& path, std::string& error);

// "line N: ", the start of every message about that line.
std::string Where(const EventLine& e);

}  // namespace polmea
