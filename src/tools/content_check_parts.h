// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pieces of polmea-tool check, shared by its source files: the game's
// files as read once, the scripts placed in their banks, and the list the
// findings are gathered in.

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/graphic_records.h"
#include "core/script_records.h"
#include "tools/content_check.h"

namespace polmea::check {

// One script in the bank a command loads it into, as the game would run it.
struct Placed {
  int script = 0;
  int bank = 1;
  std::vector<ScriptCommand> commands;  // the whole bank image
  int last = -1;                        // index of the last command that is not empty
  int Base() const { return (bank - 1) * kBankCommands; }
};

// A message entry as the readers would take it.
struct MessageEntry {
  std::string fault;  // why the game cannot show it; empty when it can
  int count = 0;
  std::vector<std::u16string> lines;
};

struct Content {
  std::filesystem::path dir;
  bool hasScripts = false;
  std::vector<uint8_t> scriptArchive;
  std::array<ScriptEntry, kScriptCount> scriptIndex{};
  bool hasPictures = false;
  std::filesystem::path picturePath;
  uint64_t pictureBytes = 0;
  std::array<GraphicEntry, kGraphicCount> pictureIndex{};
  std::optional<std::vector<uint8_t>> hed, dat;
  std::vector<Placed> placed;
  // (script, index in its bank) -> source line, when a source was given.
  std::map<std::pair<int, int>, int> sourceLines;
  std::string sourceName;
  // Caches: what keeps a picture from being shown ("" when nothing does).
  std::map<int, std::string> pictureFaults;
};

class Findings {
 public:
  void Add(CheckLevel level, std::string where, std::string what, int64_t order = -1);
  // At the command `index` of a placed script.
  void At(CheckLevel level, const Content& c, const Placed& p, int index, std::string what);
  std::vector<CheckFinding> Sorted();

 private:
  struct Entry {
    int64_t order;
    CheckFinding finding;
  };
  std::vector<Entry> entries_;
};

inline constexpr CheckLevel kError = CheckLevel::Error;
inline constexpr CheckLevel kWarning = CheckLevel::Warning;

// "bank 1 position 57, script 1, story:80".
std::string WhereAt(const Content& c, const Placed& p, int index);

// Parameter n (1..6) of a command, and whether it is the number itself
// rather than read through a flag.
int32_t Param(const ScriptCommand& cmd, int n);
bool Literal(const ScriptCommand& cmd, int n);
bool IsEmptyCommand(const ScriptCommand& cmd);

// The scripts of a bank (bank 1 holds script 1; 2 and 3 what commands load).
std::vector<const Placed*> ScriptsInBank(const Content& c, int bank);

// A global position a command jumps or calls to: findings when it lies
// outside the positions, outside the bank of the command, or past the last
// command of the scripts of its bank.
void CheckTarget(const Content& c, const Placed& p, int index, int64_t target, const std::string& what,
                 Findings& f);

// What keeps picture n from being shown, "" when nothing does.
const std::string& PictureFault(Content& c, int n);
MessageEntry ReadEntry(const Content& c, int number);

// The game folder's files read and its scripts placed in their banks, as
// the check begins; what the reading found wrong is left out.
Content ReadContent(const std::filesystem::path& dir);

// The checks of each command on its own: parameters, pictures, messages,
// sounds, targets.
void CheckCommands(Content& c, Findings& f);
// The checks of the whole: commands no path reaches, scripts never loaded,
// flags tested but never set.
void CheckFlow(const Content& c, Findings& f);
// Lines of `source` for every command position, when it assembles to the
// game's SCRIPT.DAT; otherwise a finding saying why no lines are given.
void MapSourceLines(Content& c, const std::filesystem::path& source, Findings& f);

}  // namespace polmea::check
