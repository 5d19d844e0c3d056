// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/script_source.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <sstream>
#include <string_view>

#include "core/script_records.h"
#include "script/command_table.h"
#include "tools/script_form.h"

namespace polmea {

namespace {

using namespace script_form;

// What each of the entry fields can hold.
constexpr std::array<std::pair<int64_t, int64_t>, 5> kEntryRanges = {{
    {INT16_MIN, INT16_MAX}, {INT32_MIN, INT32_MAX}, {INT32_MIN, INT32_MAX}, {0, UINT16_MAX}, {0, UINT32_MAX}}};

// `f` holds the fields in the order of kEntryRanges. The narrowing casts check nothing, so a value
// from an `entry` line must already have passed its range there.
ScriptEntry MakeEntry(const std::array<int64_t, 5>& f) {
  ScriptEntry e{};
  e.kind = static_cast<int16_t>(f[0]);
  e.offset = static_cast<int32_t>(f[1]);
  e.size = static_cast<int32_t>(f[2]);
  e.reserved1 = static_cast<uint16_t>(f[3]);
  e.reserved2 = static_cast<uint32_t>(f[4]);
  return e;
}

// `n` runs from 1 to 6. P1 is 32 bits wide and the rest are 16, so n = 2 picks p[0], which is p2.
// The value is cut to the width without a check; callers make sure it fits.
void SetParam(ScriptCommand& c, int n, int64_t v) {
  if (n == 1) {
    c.p1 = static_cast<int32_t>(v);
    return;
  }
  int16_t* const p[] = {&c.p2, &c.p3, &c.p4, &c.p5, &c.p6};
  *p[n - 2] = static_cast<int16_t>(v);
}

// Takes an optional '-', then decimal or 0x digits, and must use up the whole word: "-0x10" gives
// -16, while "0x", "+5" and "12a" fail. `out` is left alone on failure.
bool ParseInteger(std::string_view t, int64_t& out) {
  bool negative = false;
  if (!t.empty() && t[0] == '-') {
    negative = true;
    t.remove_prefix(1);
  }
  int base = 10;
  if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
    base = 16;
    t.remove_prefix(2);
  }
  if (t.empty()) return false;
  uint64_t v = 0;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v, base);
  // Reading into an unsigned value rejects a second '-'. The 2^40 cap makes the negation safe and
  // still lies above every range that Number is called with, so a moderately large value gets the
  // range message instead of "must be a number".
  if (ec != std::errc() || end != t.data() + t.size() || v > (uint64_t{1} << 40)) return false;
  out = negative ? -static_cast<int64_t>(v) : static_cast<int64_t>(v);
  return true;
}

bool IsLabelName(std::string_view s) {
  if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_')) return false;
  return std::all_of(s.begin(), s.end(), [](char ch) { return std::isalnum(static_cast<unsigned char>(ch)) || ch == '_'; });
}

// The words are views into `line`, not copies. Run reuses its buffer for the next line, so
// whatever must outlive a statement, such as a label name, is copied into a std::string.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    size_t start = i;
    while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

std::string Quote(std::string_view s) { return "'" + std::string(s) + "'"; }

// One '@name' parameter that waits for its label. Parameter fills in all but `command`, which
// CommandLine sets once the command is accepted, and EndScript writes the position.
struct LabelUse {
  size_t command;
  int param;
  std::string name;
  int line;
};

// A command's position is BankBase(bank) plus its index in `commands`, so each accepted command or
// gap moves what follows. Labels belong to one script; another may reuse the names.
struct Script {
  int number = 0;
  int bank = 1;
  std::vector<ScriptCommand> commands;
  std::map<std::string, std::pair<int32_t, int>> labels;  // name -> position, line
  std::vector<std::pair<std::string, int>> pending;        // labels waiting for their command
  std::vector<LabelUse> uses;
  bool full = false;  // the 10001st command was reported
};

// The body of the archive after the index, in source order.
struct Chunk {
  int script = -1;  // index into scripts, or -1 for raw bytes
  std::vector<uint8_t> bytes;
  uint64_t zeros = 0;  // zero bytes after `bytes`, kept as a count until the archive is built
};

// The largest archive the game can read: offsets and sizes in its index are
// signed 32-bit numbers.
constexpr uint64_t kMaxArchiveBytes = INT32_MAX;

// Works in one pass over the lines, collecting scripts, raw chunks and entry overrides, and lays
// out the bytes only at the end. An error does not stop the pass, so one run can report many
// mistakes.
class Assembler {
 public:
  explicit Assembler(std::string fileName) : file_(std::move(fileName)) {}

  AssembledArchive Run(const std::string& source) {
    std::istringstream in(source);
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
      ++number;
      line_ = number;
      std::string_view view = text;
      // A '#' or ';' starts a comment anywhere in a line, even inside a word, as there is no
      // quoting.
      if (size_t cut = view.find_first_of("#;"); cut != std::string_view::npos) view = view.substr(0, cut);
      std::vector<std::string_view> words = Words(view);
      if (!words.empty()) Statement(words);
    }
    // The last script has no later directive to close it, so its labels are resolved here. This
    // can still add errors, so it must come before errors_ is moved out.
    EndScript();
    AssembledArchive out;
    out.errors = std::move(errors_);
    if (out.errors.empty()) out.bytes = Build();
    return out;
  }

 private:
  void Error(const std::string& what) { Error(line_, what); }
  void Error(int line, const std::string& what) { errors_.push_back(file_ + ":" + std::to_string(line) + ": " + what); }

  // The pointer is good only until scripts_ grows, which is why the open script is remembered as
  // an index.
  Script* Current() { return current_ < 0 ? nullptr : &scripts_[static_cast<size_t>(current_)]; }

  // Directives are matched only as the first word. After a label on the same line only 'at' or a
  // command can follow: in 'x: data 00' the word 'data' is looked up as a command.
  void Statement(std::vector<std::string_view> words) {
    const std::string_view head = words[0];
    if (head == "script") return ScriptLine(words);
    if (head == "entry") return EntryLine(words);
    if (head == "data") return DataLine(words);
    if (head == "zeros") return ZerosLine(words);
    Script* s = Current();
    if (!s) {
      Error("a command outside a script; start one with 'script N bank B'");
      return;
    }
    if (head.size() > 1 && head.back() == ':') {
      std::string name(head.substr(0, head.size() - 1));
      if (!IsLabelName(name)) {
        Error("label " + Quote(name) + " must start with a letter or '_' and hold only letters, digits and '_'");
      } else if (auto it = s->labels.find(name); it != s->labels.end()) {
        Error("label " + Quote(name) + " is already defined on line " + std::to_string(it->second.second));
      } else if (std::any_of(s->pending.begin(), s->pending.end(), [&](auto& p) { return p.first == name; })) {
        Error("label " + Quote(name) + " is already defined just above");
      } else {
        // The label gets no position yet, because an 'at' may still come between it and its
        // command. In 'x: at N' followed by a command, x names position N.
        s->pending.emplace_back(name, line_);
      }
      words.erase(words.begin());
      if (words.empty()) return;
    }
    if (words[0] == "at") return AtLine(*s, words);
    CommandLine(*s, words);
  }

  // Closes the open script, if there is one, and settles its labels. Every directive that starts
  // something else calls it first; a second call does nothing, since current_ is already -1.
  void EndScript() {
    Script* s = Current();
    current_ = -1;
    if (!s) return;
    // Labels with no command after them name the position just past the last one: after three
    // commands, that is the bank's base + 3.
    const int32_t end = BankBase(s->bank) + static_cast<int32_t>(s->commands.size());
    for (auto& [name, line] : s->pending) s->labels[name] = {end, line};
    s->pending.clear();
    // References wait until the script ends so that a command can name a label defined further
    // down.
    for (const LabelUse& u : s->uses) {
      auto it = s->labels.find(u.name);
      if (it == s->labels.end()) {
        Error(u.line, "label " + Quote(u.name) + " is not defined in script " + std::to_string(s->number));
        continue;
      }
      // Positions run to 30000 at most, so even a 16-bit parameter holds one.
      SetParam(s->commands[u.command], u.param, it->second.first);
    }
  }

  // `out` is already overwritten when the range check fails, so callers must not use it after a
  // false return.
  bool Number(std::string_view word, int64_t lo, int64_t hi, const std::string& what, int64_t& out) {
    if (!ParseInteger(word, out)) {
      Error(what + " must be a number, not " + Quote(word));
      return false;
    }
    if (out < lo || out > hi) {
      Error(what + " must be from " + std::to_string(lo) + " to " + std::to_string(hi) + ", not " + std::string(word));
      return false;
    }
    return true;
  }

  // The previous script is closed before the line is checked. After a faulty 'script' line no
  // script is open, and the commands below it are reported as outside a script.
  void ScriptLine(const std::vector<std::string_view>& w) {
    EndScript();
    int64_t number = 0, bank = 0;
    if (w.size() != 4 || w[2] != "bank") {
      Error("expected 'script N bank B'");
      return;
    }
    if (!Number(w[1], 0, kScriptCount - 1, "the script number", number)) return;
    if (!Number(w[3], 1, 3, "the bank", bank)) return;
    if (auto it = scriptLines_.find(static_cast<int>(number)); it != scriptLines_.end()) {
      Error("script " + std::to_string(number) + " is already defined on line " + std::to_string(it->second));
      return;
    }
    scriptLines_[static_cast<int>(number)] = line_;
    Script s;
    s.number = static_cast<int>(number);
    s.bank = static_cast<int>(bank);
    scripts_.push_back(std::move(s));
    current_ = static_cast<int>(scripts_.size() - 1);
    // A script takes a whole bank image in the archive however few commands it holds, so its full
    // size is counted now.
    if (!Grow(kBankBytes)) return;
    chunks_.push_back({current_, {}});
  }

  void EntryLine(const std::vector<std::string_view>& w) {
    EndScript();
    int64_t number = 0;
    // A valid line has an even number of words: 'entry 3 kind 4' has four. 'entry 3' alone passes
    // too and overrides nothing.
    if (w.size() < 2 || w.size() % 2 != 0) {
      Error("expected 'entry N' followed by pairs of field and value (" + FieldList() + ")");
      return;
    }
    if (!Number(w[1], 0, kScriptCount - 1, "the entry number", number)) return;
    Override& o = overrides_[static_cast<size_t>(number)];
    if (o.line) {
      Error("entry " + std::to_string(number) + " is already given on line " + std::to_string(o.line));
      return;
    }
    // Marked as given before the fields are read, so a second line for this entry is refused even
    // if the first had faulty fields.
    o.line = line_;
    for (size_t i = 2; i + 1 < w.size(); i += 2) {
      auto f = std::find(kEntryFields.begin(), kEntryFields.end(), w[i]);
      if (f == kEntryFields.end()) {
        Error("unknown entry field " + Quote(w[i]) + "; the fields are " + FieldList());
        continue;
      }
      // The same index serves kEntryFields, kEntryRanges, Override::value and the arrays in Build,
      // so their orders must agree.
      const auto k = static_cast<size_t>(f - kEntryFields.begin());
      if (o.value[k]) {
        Error("entry field " + Quote(w[i]) + " is given twice");
        continue;
      }
      int64_t v = 0;
      if (Number(w[i + 1], kEntryRanges[k].first, kEntryRanges[k].second, "entry field " + Quote(w[i]), v))
        o.value[k] = v;
    }
  }

  static std::string FieldList() {
    std::string s;
    for (std::string_view f : kEntryFields) s += (s.empty() ? "" : ", ") + std::string(f);
    return s;
  }

  // Spaces between words only group the digits: 'data 00ff 10' gives the three bytes 00, ff, 10.
  // The bytes are gathered first, so a faulty word drops the whole line.
  void DataLine(const std::vector<std::string_view>& w) {
    EndScript();
    std::vector<uint8_t> bytes;
    for (size_t i = 1; i < w.size(); ++i) {
      std::string_view hex = w[i];
      if (hex.size() % 2 != 0) {
        Error("data " + Quote(hex) + " has an odd number of hex digits");
        return;
      }
      for (size_t k = 0; k < hex.size(); k += 2) {
        unsigned v = 0;
        auto [end, ec] = std::from_chars(hex.data() + k, hex.data() + k + 2, v, 16);
        // The check on `end` is needed for a pair like '1g', where from_chars succeeds after one
        // digit.
        if (ec != std::errc() || end != hex.data() + k + 2) {
          Error("data " + Quote(hex) + " holds something other than hex digits");
          return;
        }
        bytes.push_back(static_cast<uint8_t>(v));
      }
    }
    AppendBytes(bytes);
  }

  void ZerosLine(const std::vector<std::string_view>& w) {
    EndScript();
    int64_t n = 0;
    if (w.size() != 2) {
      Error("expected 'zeros N'");
      return;
    }
    if (!Number(w[1], 0, INT32_MAX, "the number of zero bytes", n) || !Grow(static_cast<uint64_t>(n))) return;
    RawChunk().zeros += static_cast<uint64_t>(n);
  }

  void AppendBytes(const std::vector<uint8_t>& bytes) {
    if (!Grow(bytes.size())) return;
    // Bytes after a run of zeros start a chunk of their own, so that the
    // zeros stay a count until the archive is built once at its final size.
    if (!chunks_.empty() && chunks_.back().script < 0 && chunks_.back().zeros > 0) chunks_.push_back({-1, {}, 0});
    Chunk& c = RawChunk();
    c.bytes.insert(c.bytes.end(), bytes.begin(), bytes.end());
  }

  // Consecutive raw lines share a chunk; a script's chunk ends the run. The reference lasts only
  // until chunks_ grows again.
  Chunk& RawChunk() {
    if (chunks_.empty() || chunks_.back().script >= 0) chunks_.push_back({-1, {}, 0});
    return chunks_.back();
  }

  // Counts `n` more bytes of the archive; a source that asks for more than
  // an archive can hold is refused at the line that crosses the limit, before
  // anything is allocated for it.
  bool Grow(uint64_t n) {
    // Comparing with the room left cannot overflow, as archiveBytes_ starts at the index size and
    // is never raised past the limit.
    if (n > kMaxArchiveBytes - archiveBytes_) {
      if (!tooLarge_)
        Error("the archive would grow past " + std::to_string(kMaxArchiveBytes) +
              " bytes, the most the game can read (offsets are 32-bit)");
      tooLarge_ = true;
      return false;
    }
    archiveBytes_ += n;
    return true;
  }

  void AtLine(Script& s, const std::vector<std::string_view>& w) {
    const int32_t base = BankBase(s.bank);
    const auto here = base + static_cast<int64_t>(s.commands.size());
    int64_t pos = 0;
    if (w.size() != 2) {
      Error("expected 'at POSITION'");
      return;
    }
    // The position is a global one, not an index into the script. The upper end is included so
    // that 'at' can fill a bank to its last command.
    if (!Number(w[1], base, base + kBankCommands, "the position of 'at' in bank " + std::to_string(s.bank), pos))
      return;
    if (pos < here) {
      Error("'at " + std::to_string(pos) + "' goes back: the next command is already at position " +
            std::to_string(here));
      return;
    }
    // The gap is filled with all-zero commands that take up positions: with two commands present,
    // 'at' base + 5 adds three. Pending labels stay pending.
    s.commands.resize(static_cast<size_t>(pos - base), ScriptCommand{});
  }

  // Everything is parsed into locals first, and the script changes only when the whole line is
  // good. A refused command takes no position, but its error already keeps the archive from being
  // built.
  void CommandLine(Script& s, const std::vector<std::string_view>& w) {
    ScriptCommand c{};
    size_t first = 1;
    const CommandInfo* info = nullptr;
    if (w[0] == "op") {
      int64_t code = 0;
      if (w.size() < 2) {
        Error("expected 'op CODE' followed by up to six parameters");
        return;
      }
      if (!Number(w[1], INT16_MIN, INT16_MAX, "the code of 'op'", code)) return;
      c.code = static_cast<int16_t>(code);
      first = 2;
    } else {
      info = FindCommand(w[0]);
      if (!info) {
        Error("unknown command " + Quote(w[0]) + "; write a code the table does not know as 'op CODE ...'");
        return;
      }
      c.code = info->code;
    }
    std::vector<LabelUse> uses;
    int n = 0;
    bool ok = true;
    for (size_t i = first; i < w.size(); ++i) {
      if (w[i].find('=') != std::string_view::npos) {
        // The call stands before '&& ok' so that it still runs after an earlier failure and
        // reports its own error.
        ok = Attribute(c, w[i]) && ok;
        continue;
      }
      if (++n > kParams) {
        Error("a command has at most six parameters");
        return;
      }
      ok = Parameter(c, n, w[i], uses) && ok;
    }
    if (!ok) return;
    // Labels still pending when the bank is full are left to EndScript, which places them just
    // past the end.
    if (s.commands.size() >= static_cast<size_t>(kBankCommands)) {
      if (!s.full) Error("script " + std::to_string(s.number) + " holds more than 10000 commands");
      s.full = true;
      return;
    }
    const auto index = s.commands.size();
    const int32_t pos = BankBase(s.bank) + static_cast<int32_t>(index);
    for (auto& [name, line] : s.pending) s.labels[name] = {pos, line};
    s.pending.clear();
    for (LabelUse& u : uses) {
      u.command = index;
      s.uses.push_back(u);
    }
    s.commands.push_back(c);
  }

  bool Attribute(ScriptCommand& c, std::string_view word) {
    const size_t eq = word.find('=');
    const std::string_view key = word.substr(0, eq), value = word.substr(eq + 1);
    int64_t v = 0;
    if (key == "reserved") {
      if (!Number(value, 0, UINT16_MAX, "reserved", v)) return false;
      c.reserved = static_cast<uint16_t>(v);
    } else if (key == "unused") {
      if (!Number(value, 0, 15, "unused (bits 12 to 15 of the indirection bits)", v)) return false;
      // The low 12 bits hold two bits for each of the six parameters and must survive, since an
      // attribute may stand before them. unused=3 sets 0x3000.
      c.indirect = static_cast<uint16_t>((c.indirect & 0x0FFFu) | (v << 12));
    } else {
      Error("unknown attribute " + Quote(word) + "; a command takes reserved=N and unused=N");
      return false;
    }
    return true;
  }

  // Handles the n-th parameter, setting its two indirection bits and then its value. A label
  // inside brackets, as in F[@x], is accepted like a number.
  bool Parameter(ScriptCommand& c, int n, std::string_view word, std::vector<LabelUse>& uses) {
    unsigned bits = 0;
    std::string_view inner = word;
    auto strip = [&](std::string_view open, std::string_view close) {
      // The strict '>' demands something between the brackets, so 'F[]' stays whole and is refused
      // below for its brackets.
      if (inner.size() > open.size() + close.size() && inner.starts_with(open) && inner.ends_with(close)) {
        inner = inner.substr(open.size(), inner.size() - open.size() - close.size());
        return true;
      }
      return false;
    };
    // The longest form is tried first; otherwise 'S[F[3]]' would match 'S[' and leave 'F[3]'
    // behind.
    if (strip("S[F[", "]]"))
      bits = 3;
    else if (strip("F[", "]"))
      bits = 1;
    else if (strip("S[", "]"))
      bits = 2;
    if (inner.find_first_of("[]") != std::string_view::npos) {
      Error("parameter " + Quote(word) + " is not a form of the source: write N, F[N], S[N] or S[F[N]]");
      return false;
    }
    // Each parameter owns bits 2(n-1) and the one above: S[5] as P3 adds 2 << 4, or 0x20.
    c.indirect = static_cast<uint16_t>(c.indirect | (bits << (2 * (n - 1))));
    if (inner.starts_with("@")) {
      std::string name(inner.substr(1));
      if (!IsLabelName(name)) {
        Error("label reference " + Quote(word) + " needs a label name after '@'");
        return false;
      }
      // The 0 is a placeholder for the command's index, and the parameter itself stays 0 until
      // EndScript.
      uses.push_back({0, n, name, line_});
      return true;
    }
    int64_t v = 0;
    const bool wide = n == 1;
    if (!Number(inner, wide ? INT32_MIN : INT16_MIN, wide ? INT32_MAX : INT16_MAX, "P" + std::to_string(n), v))
      return false;
    SetParam(c, n, v);
    return true;
  }

  // Runs only on an error-free source. The zeroed index comes first and is filled last, because a
  // script's offset is known only once the chunks before it are laid out.
  std::vector<uint8_t> Build() {
    std::vector<uint8_t> out(kScriptIndexBytes, 0);
    out.reserve(static_cast<size_t>(archiveBytes_));
    std::array<std::array<int64_t, 5>, kScriptCount> fields{};
    for (const Chunk& chunk : chunks_) {
      if (chunk.script < 0) {
        out.insert(out.end(), chunk.bytes.begin(), chunk.bytes.end());
        out.resize(out.size() + static_cast<size_t>(chunk.zeros), 0);
        continue;
      }
      const Script& s = scripts_[static_cast<size_t>(chunk.script)];
      // Taken before the resize, while out.size() is still the offset at which this bank image
      // begins.
      fields[static_cast<size_t>(s.number)] = ScriptEntryDefaults(static_cast<int64_t>(out.size()));
      const size_t at = out.size();
      out.resize(at + kBankBytes, 0);
      // A script without commands has no storage to copy from (a null pointer).
      if (!s.commands.empty())
        std::memcpy(out.data() + at, s.commands.data(), s.commands.size() * sizeof(ScriptCommand));
    }
    // Overrides are applied last and so win over the defaults. An entry with neither a script nor
    // an override is written as zeros.
    for (int n = 0; n < kScriptCount; ++n) {
      const Override& o = overrides_[static_cast<size_t>(n)];
      for (size_t k = 0; k < 5; ++k)
        if (o.value[k]) fields[static_cast<size_t>(n)][k] = *o.value[k];
      const ScriptEntry e = MakeEntry(fields[static_cast<size_t>(n)]);
      std::memcpy(out.data() + sizeof(ScriptEntry) * static_cast<size_t>(n), &e, sizeof e);
    }
    return out;
  }

  // A `line` of 0 means no 'entry' line was seen, as lines count from 1. The optionals tell a
  // field set to 0 from one not given.
  struct Override {
    int line = 0;
    std::array<std::optional<int64_t>, 5> value;
  };

  std::string file_;
  int line_ = 0;
  std::vector<std::string> errors_;
  std::vector<Script> scripts_;
  std::map<int, int> scriptLines_;
  int current_ = -1;
  std::vector<Chunk> chunks_;
  // Counts the index from the start; every chunk is added through Grow, so Build can reserve the
  // final size at once.
  uint64_t archiveBytes_ = kScriptIndexBytes;
  bool tooLarge_ = false;
  std::array<Override, kScriptCount> overrides_{};
};

}  // namespace

// State builds up inside an Assembler, so each source gets a fresh one. `fileName` only prefixes
// the error messages; DisassembleScripts passes a made-up name when it checks its own output.
AssembledArchive AssembleScripts(const std::string& source, const std::string& fileName) {
  return Assembler(fileName).Run(source);
}

}  // namespace polmea
