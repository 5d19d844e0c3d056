// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/content_check.h"

#include <algorithm>
#include <cstring>
#include <iostream>
#include <set>

#include "flow/state_json.h"
#include "platform/files.h"
#include "tools/tool_usage.h"
#include "tools/content_check_parts.h"

namespace polmea {

namespace check {

namespace {

// Checks a game folder and reports what would keep it from running. LoadFiles fills Content with
// the archives, PlaceScripts follows load commands from the start script to find which script ends
// up in which bank, and the checks record Findings as they go. CheckGame runs these in order and
// returns the findings sorted; CheckTool prints them as text or JSON and derives the exit code.
// ReadContent does the same loading but drops the findings.
constexpr int kFirstScript = 1;  // the script start-up puts into bank 1

// What keeps script n from being loaded, "" when nothing does.
std::string ScriptFault(const Content& c, int64_t n) {
  // This test comes first because n may be a command's raw p1 and indexes scriptIndex just below.
  if (n < 0 || n >= kScriptCount) return "there is no script " + std::to_string(n) + " (scripts are 0 to 19)";
  const ScriptEntry& e = c.scriptIndex[static_cast<size_t>(n)];
  const std::string name = "script " + std::to_string(n);
  if (e.kind != kScriptKind) return "SCRIPT.DAT holds no " + name;
  // Place copies kBankBytes from the entry's offset without a test of its own, so a shorter entry
  // has to stop here.
  if (e.size < kBankBytes)
    return name + " holds " + std::to_string(e.size) + " bytes, less than the " + std::to_string(kBankBytes) +
           " of a bank";
  // The game reads the whole entry, not only the bank image it keeps.
  if (e.offset < 0 || static_cast<uint64_t>(e.offset) + static_cast<uint64_t>(e.size) > c.scriptArchive.size())
    return name + " lies past the end of SCRIPT.DAT";
  return "";
}

// The script must have passed ScriptFault. A script and bank pair already placed is ignored, which
// is what lets the loop in PlaceScripts end when scripts load each other; one script in banks 2
// and 3 makes two entries.
void Place(Content& c, int script, int bank) {
  for (const Placed& p : c.placed)
    if (p.script == script && p.bank == bank) return;
  Placed p;
  p.script = script;
  p.bank = bank;
  p.commands.resize(kBankCommands);
  const size_t offset = static_cast<size_t>(c.scriptIndex[static_cast<size_t>(script)].offset);
  std::memcpy(p.commands.data(), c.scriptArchive.data() + offset, kBankBytes);
  // Searches from the end, so empty commands between used ones stay in range: with commands at 0,
  // 1 and 5, last becomes 5.
  for (int i = kBankCommands - 1; i >= 0; --i)
    if (!IsEmptyCommand(p.commands[static_cast<size_t>(i)])) {
      p.last = i;
      break;
    }
  c.placed.push_back(std::move(p));
}

// Script 1 in bank 1, then every script a placed script loads into bank 2
// or 3, until no command loads anything new.
void PlaceScripts(Content& c, Findings& f) {
  if (!ScriptFault(c, kFirstScript).empty()) {
    f.Add(kError, "SCRIPT.DAT", ScriptFault(c, kFirstScript) + ": the game has nothing to start with");
    return;
  }
  Place(c, kFirstScript, 1);
  // Place appends to c.placed during this loop, so the size is read again each round and entries
  // are reached by index: a reference to an entry would not survive the vector growing.
  for (size_t k = 0; k < c.placed.size(); ++k) {
    for (int i = 0; i <= c.placed[k].last; ++i) {
      const ScriptCommand& cmd = c.placed[k].commands[static_cast<size_t>(i)];
      // A load whose first parameter is not literal is passed over, so a script loaded in that way
      // alone still gets the warning below.
      if ((cmd.code != 601 && cmd.code != 602) || !Literal(cmd, 1)) continue;
      if (!ScriptFault(c, cmd.p1).empty()) {
        f.At(kError, c, c.placed[k], i, "cannot load: " + ScriptFault(c, cmd.p1));
        continue;
      }
      // Code 601 with p1 = 7 puts script 7 into bank 2, code 602 puts it into bank 3.
      Place(c, cmd.p1, cmd.code == 601 ? 2 : 3);
    }
  }
  std::set<int> loaded;
  for (const Placed& p : c.placed) loaded.insert(p.script);
  // Entries that fail ScriptFault are left out, so an unused index slot draws no warning.
  for (int n = 0; n < kScriptCount; ++n)
    if (ScriptFault(c, n).empty() && !loaded.contains(n))
      f.Add(kWarning, "SCRIPT.DAT script " + std::to_string(n), "no command loads this script");
}

// The flags hasScripts and hasPictures are set only once the matching index has been copied; later
// steps test them before using it.
void LoadFiles(Content& c, Findings& f) {
  if (auto path = FindGameFile(c.dir, "\\Script.dat")) {
    FileBytes b = ReadWholeFile(*path);
    if (b.ok() && b.bytes.size() >= static_cast<size_t>(kScriptIndexBytes)) {
      // The archive is kept whole, index included, because entry offsets count from the start of
      // the file.
      c.scriptArchive = std::move(b.bytes);
      std::memcpy(c.scriptIndex.data(), c.scriptArchive.data(), kScriptIndexBytes);
      c.hasScripts = true;
    } else {
      f.Add(kError, "SCRIPT.DAT", b.ok() ? "shorter than its 320-byte index" : b.error);
    }
  } else {
    f.Add(kError, "SCRIPT.DAT", "missing: the game cannot start");
  }
  if (auto path = FindGameFile(c.dir, "\\Data.ifc")) {
    FileBytes b = ReadFileRange(*path, 0, kGraphicIndexBytes);
    std::error_code ec;
    c.pictureBytes = std::filesystem::file_size(*path, ec);
    if (b.ok()) {
      std::memcpy(c.pictureIndex.data(), b.bytes.data(), kGraphicIndexBytes);
      c.hasPictures = true;
      c.picturePath = *path;
    } else {
      f.Add(kError, "DATA.IFC", b.error);
    }
  } else {
    f.Add(kError, "DATA.IFC", "missing: the game cannot start");
  }
  // A message file that is missing or unreadable adds no finding here; its buffer is just not
  // filled.
  for (auto [name, into] : {std::pair{"MESSAGE.HED", &c.hed}, std::pair{"MESSAGE.DAT", &c.dat}})
    if (auto path = FindGameFile(c.dir, name)) {
      FileBytes b = ReadWholeFile(*path);
      if (b.ok()) *into = std::move(b.bytes);
    }
}

// The pictures start-up reads itself: without them the window has no text
// frame, no mask for it and no parts sheet.
void CheckStartupPictures(Content& c, Findings& f) {
  // LoadFiles has already reported the index as missing or unreadable, so the pictures are not
  // reported on top of that.
  if (!c.hasPictures) return;
  for (int n : {85, 97, 98})
    if (const std::string& fault = PictureFault(c, n); !fault.empty())
      f.Add(kError, "DATA.IFC", fault + " (start-up reads it)");
}

const char* LevelName(CheckLevel level) { return level == kError ? "error" : "warning"; }

std::string Plural(size_t n, const char* word) { return std::to_string(n) + " " + word + (n == 1 ? "" : "s"); }

}  // namespace

void Findings::Add(CheckLevel level, std::string where, std::string what, int64_t order) {
  entries_.push_back({order, {level, std::move(where), std::move(what)}});
}

// p must be an element of c.placed itself, not a copy, since its index comes from pointer
// subtraction. Command 7 of the second placed script gets order kBankCommands + 7, so findings
// follow placement, then command position.
void Findings::At(CheckLevel level, const Content& c, const Placed& p, int index, std::string what) {
  const int64_t placedIndex = &p - c.placed.data();
  Add(level, WhereAt(c, p, index), std::move(what), placedIndex * kBankCommands + index);
}

// The stable sort keeps findings of equal order as they were added. They are moved out, so this is
// to be called once, at the end.
std::vector<CheckFinding> Findings::Sorted() {
  std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.order < b.order; });
  std::vector<CheckFinding> out;
  for (Entry& e : entries_) out.push_back(std::move(e.finding));
  return out;
}

// Source lines are keyed by script and index without the bank, so a script placed in two banks
// points to the same line from both.
std::string WhereAt(const Content& c, const Placed& p, int index) {
  std::string where = "bank " + std::to_string(p.bank) + " position " + std::to_string(p.Base() + index) +
                      ", script " + std::to_string(p.script);
  if (auto it = c.sourceLines.find({p.script, index}); it != c.sourceLines.end())
    where += ", " + c.sourceName + ":" + std::to_string(it->second);
  return where;
}

Content ReadContent(const std::filesystem::path& dir) {
  Content c;
  Findings ignored;
  c.dir = dir;
  LoadFiles(c, ignored);
  if (c.hasScripts) PlaceScripts(c, ignored);
  return c;
}

}  // namespace check

std::vector<CheckFinding> CheckGame(const CheckRequest& request) {
  check::Content c;
  check::Findings f;
  c.dir = request.game;
  check::LoadFiles(c, f);
  check::CheckStartupPictures(c, f);
  if (c.hasScripts) {
    // WhereAt looks up source lines at the moment a finding is added, so the mapping has to come
    // before PlaceScripts.
    if (!request.source.empty()) check::MapSourceLines(c, request.source, f);
    check::PlaceScripts(c, f);
    check::CheckCommands(c, f);
    check::CheckFlow(c, f);
  }
  return f.Sorted();
}

const char kCheckToolUsage[] = "polmea-tool check GAME [--source SRC] [--json]";

int CheckTool(const std::vector<std::string>& args) {
  CheckRequest request;
  bool json = false;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--json") {
      json = true;
    } else if (args[i] == "--source" && i + 1 < args.size()) {
      // Takes the next argument as the value; a "--source" at the very end fails the test above
      // and falls through to the usage text, as does a second folder.
      request.source = args[++i];
    } else if (request.game.empty() && !args[i].starts_with("-")) {
      request.game = args[i];
    } else {
      return PrintUsage(kCheckToolUsage, IsHelpRequest(args[i]));
    }
  }
  if (request.game.empty()) return PrintUsage(kCheckToolUsage, false);
  std::error_code ec;
  if (!std::filesystem::is_directory(request.game, ec)) {
    std::cerr << "polmea-tool check: " << request.game.string() << " is not a folder\n";
    return 2;
  }
  const std::vector<CheckFinding> findings = CheckGame(request);
  const auto errors = static_cast<size_t>(
      std::count_if(findings.begin(), findings.end(), [](const CheckFinding& x) { return x.level == check::kError; }));
  const size_t warnings = findings.size() - errors;
  if (json) {
    std::cout << "{\"findings\": [";
    for (size_t i = 0; i < findings.size(); ++i)
      std::cout << (i ? ",\n  " : "\n  ") << "{\"level\": " << JsonString(check::LevelName(findings[i].level))
                << ", \"where\": " << JsonString(findings[i].where)
                << ", \"what\": " << JsonString(findings[i].what) << "}";
    std::cout << (findings.empty() ? "" : "\n") << "], \"errors\": " << errors << ", \"warnings\": " << warnings
              << "}\n";
  } else {
    for (const CheckFinding& x : findings)
      std::cout << check::LevelName(x.level) << ": " << x.where << ": " << x.what << "\n";
    std::cout << request.game.string() << ": " << check::Plural(errors, "error") << ", "
              << check::Plural(warnings, "warning") << "\n";
  }
  // Warnings alone still give 0; 2 is kept for a path that is not a folder.
  return errors ? 1 : 0;
}

}  // namespace polmea
