// SPDX-License-Identifier: GPL-3.0-or-later
// Source lines for the check's findings: the position of every command line
// of an assembler source, counted as the assembler counts them. The lines
// are given only when the source assembles to the game's SCRIPT.DAT, so
// that a finding never points at a line that is not what the game runs.

#include <charconv>
#include <sstream>
#include <string_view>

#include "platform/files.h"
#include "tools/script_source.h"
#include "tools/content_check_parts.h"

namespace polmea::check {

namespace {

// Works out which source line each script command comes from. MapSourceLines reads the source,
// assembles it and compares the result with the game's archive; only on an exact match does
// LinesOf count through the text, so c.scriptArchive must be filled first. Words splits a line at
// blanks into views that point into that line and are good only as long as it is, and Number reads
// the numerals among them.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    const size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// Takes decimal or 0x numbers with an optional minus, so -0x10 gives -16. Text that is no number
// gives 0 without an error; LinesOf runs only on a source that has assembled.
int64_t Number(std::string_view w) {
  int base = 10;
  bool negative = !w.empty() && w[0] == '-';
  if (negative) w.remove_prefix(1);
  if (w.size() > 2 && w[0] == '0' && (w[1] == 'x' || w[1] == 'X')) {
    base = 16;
    w.remove_prefix(2);
  }
  int64_t v = 0;
  std::from_chars(w.data(), w.data() + w.size(), v, base);
  return negative ? -v : v;
}

std::map<std::pair<int, int>, int> LinesOf(const std::string& text) {
  std::map<std::pair<int, int>, int> lines;
  std::istringstream in(text);
  std::string raw;
  int number = 0, script = -1, base = 0, index = 0;
  while (std::getline(in, raw)) {
    ++number;
    std::string_view view = raw;
    if (size_t cut = view.find_first_of("#;"); cut != std::string_view::npos) view = view.substr(0, cut);
    std::vector<std::string_view> words = Words(view);
    if (words.empty()) continue;
    if (words[0] == "script" && words.size() >= 4) {
      script = static_cast<int>(Number(words[1]));
      // base is the global position where the bank begins: with 10000 commands to a bank, bank 2
      // gives 10000.
      base = static_cast<int>((Number(words[3]) - 1) * kBankCommands);
      index = 0;
      continue;
    }
    if (words[0] == "entry" || words[0] == "data" || words[0] == "zeros") {
      // Lines after these belong to no script and are passed over until the next script line.
      script = -1;
      continue;
    }
    // A label takes no position of its own; alone on its line it leaves nothing to count.
    if (words[0].size() > 1 && words[0].back() == ':') words.erase(words.begin());
    if (words.empty() || script < 0) continue;
    if (words[0] == "at" && words.size() >= 2) {
      // The word after "at" is a global position: with base 10000, 10057 sets index 57.
      index = static_cast<int>(Number(words[1]) - base);
      continue;
    }
    lines[{script, index++}] = number;
  }
  return lines;
}

}  // namespace

void MapSourceLines(Content& c, const std::filesystem::path& source, Findings& f) {
  const std::string name = source.string();
  FileBytes bytes = ReadWholeFile(source);
  if (!bytes.ok()) return f.Add(kError, name, bytes.error);
  const std::string text(bytes.bytes.begin(), bytes.bytes.end());
  AssembledArchive built = AssembleScripts(text, name);
  if (!built.errors.empty())
    return f.Add(kWarning, name, "does not assemble (" + built.errors.front() + "): no source lines are given");
  if (built.bytes != c.scriptArchive)
    return f.Add(kWarning, name, "assembles to another SCRIPT.DAT than the game's: no source lines are given");
  c.sourceLines = LinesOf(text);
  c.sourceName = name;
}

}  // namespace polmea::check
