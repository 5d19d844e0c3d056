// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/headless/events_file.h"

#include <fstream>

namespace polmea {

namespace {

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

}  // namespace

std::optional<std::vector<std::string>> SplitWords(const std::string& line) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size()) {
    if (Blank(line[i])) {
      ++i;
      continue;
    }
    std::string w;
    if (line[i] == '"') {
      size_t end = line.find('"', i + 1);
      if (end == std::string::npos) return std::nullopt;
      w = line.substr(i + 1, end - i - 1);
      i = end + 1;
    } else {
      while (i < line.size() && !Blank(line[i])) w += line[i++];
    }
    words.push_back(w);
  }
  return words;
}

std::optional<std::vector<EventLine>> ReadEventsFile(const std::string& path, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot read the events file " + path;
    return std::nullopt;
  }
  std::vector<EventLine> events;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    size_t start = line.find_first_not_of(" \t\r");
    if (start == std::string::npos || line[start] == '#') continue;
    auto words = SplitWords(line);
    if (!words) {
      error = path + " line " + std::to_string(number) + ": unterminated quote";
      return std::nullopt;
    }
    events.push_back({number, *words});
  }
  return events;
}

std::string Where(const EventLine& e) { return "line " + std::to_string(e.number) + ": "; }

}  // namespace polmea
