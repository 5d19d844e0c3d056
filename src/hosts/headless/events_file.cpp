// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/headless/events_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace polmea {

namespace {

// The carriage return counts as blank so that lines ending in \r\n split like those ending in \n.
bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

constexpr size_t kReadBytes = 64 * 1024;

}  // namespace

// A quote opens a quoted word only where a word starts: say "a b" c gives say, a b, c, but a"b c
// gives a"b and c. An empty pair of quotes gives an empty word, and there is no escape for a quote
// inside one.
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

EventsReader::~EventsReader() {
  if (fd_ >= 0) close(fd_);
}

std::string EventsReader::Open(const std::string& path) {
  path_ = path;
  const std::string cannot = "cannot read the events file " + path + ": ";
  // The kind is looked at before opening: opening a device can do things.
  struct stat st{};
  if (stat(path.c_str(), &st) != 0) return cannot + std::strerror(errno);
  if (S_ISDIR(st.st_mode)) return cannot + "it is a folder";
  if (!S_ISREG(st.st_mode) && !S_ISFIFO(st.st_mode)) return cannot + "it is neither a file nor a pipe";
  // Opening a pipe for reading waits here until something opens it for writing. The descriptor is
  // not passed on to programs this process starts.
  fd_ = open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
  if (fd_ < 0) return cannot + std::strerror(errno);
  // What was opened may not be what was looked at.
  if (fstat(fd_, &st) != 0 || (!S_ISREG(st.st_mode) && !S_ISFIFO(st.st_mode)))
    return cannot + "it is neither a file nor a pipe";
  regular_ = S_ISREG(st.st_mode);
  buffer_.resize(kReadBytes);
  return {};
}

// Call it after Open and before the first event is taken: it runs Next over the whole file, then
// goes back to the beginning.
std::string EventsReader::CheckAhead() {
  if (!regular_) return {};
  EventLine line;
  std::string error;
  while (Next(line, error)) {
  }
  if (!error.empty()) return error;
  if (lseek(fd_, 0, SEEK_SET) != 0) return "cannot read the events file " + path_ + ": " + std::strerror(errno);
  // The seek moves the descriptor alone. The buffer marks, the end flag and the line count go back
  // with it, or ReadLine would report the end at once and messages would name wrong lines.
  start_ = end_ = 0;
  atEnd_ = false;
  number_ = 0;
  return {};
}

// Overwrites the buffer from its start, so ReadLine calls it only once start_ has reached end_. A
// pipe may give fewer bytes than asked for; just a read of 0 marks the end.
bool EventsReader::Fill(std::string& error) {
  for (;;) {
    const ssize_t n = read(fd_, buffer_.data(), buffer_.size());
    // A signal cut the read short before any data came, so it is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = path_ + " line " + std::to_string(number_) + ": cannot read: " + std::strerror(errno);
      return false;
    }
    start_ = 0;
    end_ = static_cast<size_t>(n);
    atEnd_ = n == 0;
    return true;
  }
}

// Gathers a line across as many fills as it needs. False with error untouched means the end of the
// file.
bool EventsReader::ReadLine(std::string& text, std::string& error) {
  text.clear();
  ++number_;
  for (;;) {
    if (start_ == end_ && !atEnd_ && !Fill(error)) return false;
    if (start_ == end_) return !text.empty();  // a last line without its newline still counts
    const char* from = buffer_.data() + start_;
    const void* nl = std::memchr(from, '\n', end_ - start_);
    const size_t take = nl ? static_cast<size_t>(static_cast<const char*>(nl) - from) : end_ - start_;
    // Tested before the append, so text never outgrows the limit: 65536 bytes before the newline
    // pass, 65537 are refused.
    if (text.size() + take > kMaxEventLineBytes) {
      error = path_ + " line " + std::to_string(number_) + ": longer than " + std::to_string(kMaxEventLineBytes) +
              " bytes";
      return false;
    }
    text.append(from, take);
    start_ += take;
    if (nl) {
      ++start_;
      return true;
    }
  }
}

// Leaves error alone at a plain end, so the caller passes it in empty and tells the two kinds of
// false apart by it.
bool EventsReader::Next(EventLine& line, std::string& error) {
  std::string text;
  while (ReadLine(text, error)) {
    const size_t first = text.find_first_not_of(" \t\r");
    // A comment line is dropped before it is split, so an open quote in it does no harm. A # after
    // other text is part of the event.
    if (first == std::string::npos || text[first] == '#') continue;
    auto words = SplitWords(text);
    if (!words) {
      error = path_ + " line " + std::to_string(number_) + ": unterminated quote";
      return false;
    }
    line = {number_, std::move(*words)};
    return true;
  }
  return false;
}

std::string Where(const EventLine& e) { return "line " + std::to_string(e.number) + ": "; }

}  // namespace polmea
