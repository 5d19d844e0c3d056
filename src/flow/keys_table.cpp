/*
 * Formats the rows of kKeyRows in table order, as indented help text wrapped at spaces or as a
 * Markdown table.
 */
#include "flow/keys_table.h"

namespace polmea {

namespace {

constexpr size_t kHelpWidth = 79;
constexpr size_t kHelpIndent = 6;

// `text` broken at spaces into lines of kHelpWidth, each after `indent`.
std::string Wrapped(std::string_view text, size_t indent) {
  std::string out, line(indent, ' ');
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find(' ', at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view word = text.substr(at, end - at);
    // The 1 is the joining space: after 70 characters a word of 8 still fits in 79, one of 9
    // starts a new line. A line holding only its indent is not broken, so an overlong word runs
    // past the width.
    if (line.size() > indent && line.size() + 1 + word.size() > kHelpWidth) {
      out += line + "\n";
      line.assign(indent, ' ');
    }
    if (line.size() > indent) line += ' ';
    line += word;
    at = end + 1;
  }
  return out + line + "\n";
}

}  // namespace

std::string KeysHelp() {
  std::string out;
  for (const KeyRow& r : kKeyRows) {
    std::string names(r.keyboard);
    // The "; " appears only after a keyboard name; a row for the pad alone starts with "gamepad ".
    if (!r.pad.empty()) names += (names.empty() ? "gamepad " : "; gamepad ") + std::string(r.pad);
    out += "  " + names + "\n" + Wrapped(r.does, kHelpIndent);
  }
  return out;
}

std::string KeysMarkdown() {
  std::string out = "| Keyboard | Gamepad | What it does |\n|---|---|---|\n";
  for (const KeyRow& r : kKeyRows)
    out += "| " + std::string(r.keyboard) + " | " + std::string(r.pad) + " | " + std::string(r.does) + " |\n";
  return out;
}

}  // namespace polmea
