// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading an events file: one event a line, blank lines and lines starting
// with '#' skipped, a double-quoted word may hold spaces. The file is read as
// a stream, a line at a time, so that a run's memory does not grow with it.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace polmea {

// The longest line an events file may hold: far beyond any event, and small
// enough that a file of one endless line (a device, a wrong file) is refused
// without filling the memory.
inline constexpr size_t kMaxEventLineBytes = 64 * 1024;

// The exit status of a run whose events file is wrong, as of a wrong command line.
inline constexpr int kBadEventsStatus = 2;

struct EventLine {
  int number = 0;  // in the file, from 1
  std::vector<std::string> words;
};

// Ends a run: an event failed or an expectation did not hold (status 1), or
// the events file itself is wrong (kBadEventsStatus). Deliberately not a
// std::exception, so that the tick's own error report lets it through.
struct RunFailure {
  std::string message;
  int status = 1;
};

// The words of a line; nullopt for a quote left open.
std::optional<std::vector<std::string>> SplitWords(const std::string& line);

// The events of one file, read in order.
class EventsReader {
 public:
  EventsReader() = default;
  ~EventsReader();
  EventsReader(const EventsReader&) = delete;
  EventsReader& operator=(const EventsReader&) = delete;

  // Opens `path`, which must be a regular file or a pipe. Empty, or what is wrong.
  std::string Open(const std::string& path);
  // A regular file is read through once before any event runs, so that a bad
  // line further on stops the run before it has done anything; a pipe can be
  // read only once and is checked as it comes. Empty, or what is wrong.
  std::string CheckAhead();
  // The next event into `line`. False at the end of the file, or with `error`
  // said for a line that cannot be read.
  bool Next(EventLine& line, std::string& error);

 private:
  // The next line's bytes into `text`; false at the end or with `error` said.
  bool ReadLine(std::string& text, std::string& error);
  bool Fill(std::string& error);

  int fd_ = -1;
  bool regular_ = false;
  std::string path_;
  std::vector<char> buffer_;
  size_t start_ = 0, end_ = 0;
  bool atEnd_ = false;
  int number_ = 0;
};

// "line N: ", the start of every message about that line.
std::string Where(const EventLine& e);

}  // namespace polmea
