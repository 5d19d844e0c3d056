// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/script_source.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string_view>

#include "core/script_records.h"
#include "script/command_table.h"
#include "tools/script_form.h"

namespace polmea {

namespace {

using namespace script_form;

constexpr int kLineBytes = 32;      // bytes per `data` line the disassembler writes
constexpr int kZeroRunBytes = 16;   // shortest run of zero bytes written as `zeros`
constexpr int kZeroRunCommands = 8; // shortest run of empty commands written as `at`

bool IsEmpty(const ScriptCommand& c) {
  static constexpr ScriptCommand kZero{};
  return std::memcmp(&c, &kZero, sizeof c) == 0;
}

std::string Hex(uint64_t v, int digits) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string s(static_cast<size_t>(digits), '0');
  for (int i = digits - 1; i >= 0; --i, v >>= 4) s[static_cast<size_t>(i)] = kDigits[v & 15];
  return "0x" + s;
}

void WriteBytes(std::ostringstream& out, const uint8_t* p, size_t n) {
  size_t i = 0;
  while (i < n) {
    size_t zeros = 0;
    while (i + zeros < n && p[i + zeros] == 0) ++zeros;
    if (zeros >= static_cast<size_t>(kZeroRunBytes) || (zeros > 0 && i + zeros == n)) {
      out << "zeros " << zeros << "\n";
      i += zeros;
      continue;
    }
    // A data line stops before a run of zeros long enough for its own line.
    size_t end = i;
    while (end < n && end - i < static_cast<size_t>(kLineBytes)) {
      size_t z = 0;
      while (end + z < n && p[end + z] == 0 && z < static_cast<size_t>(kZeroRunBytes)) ++z;
      if (z >= static_cast<size_t>(kZeroRunBytes)) break;
      ++end;
    }
    out << "data ";
    for (size_t k = i; k < end; ++k) out << Hex(p[k], 2).substr(2);
    out << "\n";
    i = end;
  }
}

// The global positions a script names in its jumps and calls, which tell
// which bank it was built for.
std::vector<int64_t> Targets(const ScriptCommand* commands) {
  std::vector<int64_t> targets;
  for (int i = 0; i < kBankCommands; ++i) {
    const ScriptCommand& c = commands[i];
    const CommandInfo* info = FindCommand(c.code);
    if (!info || info->positionParam == 0) continue;
    const int n = info->positionParam;
    if ((c.indirect >> (2 * (n - 1))) & 3u) continue;  // read through a flag: not a position
    const int32_t v = Param(c, n);
    if (c.code == 301 && v == 0) continue;  // a message without a timed call
    targets.push_back(v);
  }
  return targets;
}

class Disassembler {
 public:
  explicit Disassembler(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}

  DisassembledArchive Run() {
    DisassembledArchive result;
    if (bytes_.size() < static_cast<size_t>(kScriptIndexBytes)) {
      result.error = "not a script archive: " + std::to_string(bytes_.size()) +
                     " bytes, shorter than the 320-byte index";
      return result;
    }
    std::memcpy(index_.data(), bytes_.data(), kScriptIndexBytes);
    ChooseScripts();
    out_ << "# script archive, " << bytes_.size() << " bytes\n";
    Entries();
    Body();
    result.source = out_.str();
    return result;
  }

 private:
  // Entries of kind 4 whose bank image lies after the index and inside the
  // file are written as scripts; where two overlap, the first in the file
  // wins and the other keeps its raw entry.
  void ChooseScripts() {
    std::vector<int> candidates;
    for (int n = 0; n < kScriptCount; ++n) {
      const ScriptEntry& e = index_[static_cast<size_t>(n)];
      if (e.kind == kScriptKind && e.offset >= kScriptIndexBytes &&
          static_cast<uint64_t>(e.offset) + kBankBytes <= bytes_.size())
        candidates.push_back(n);
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [&](int a, int b) { return index_[static_cast<size_t>(a)].offset < index_[static_cast<size_t>(b)].offset; });
    int64_t end = kScriptIndexBytes;
    for (int n : candidates) {
      const int64_t offset = index_[static_cast<size_t>(n)].offset;
      if (offset < end) continue;
      chosen_.push_back(n);
      end = offset + kBankBytes;
    }
  }

  bool Chosen(int n) const { return std::find(chosen_.begin(), chosen_.end(), n) != chosen_.end(); }

  void Entries() {
    for (int n = 0; n < kScriptCount; ++n) {
      const ScriptEntry& e = index_[static_cast<size_t>(n)];
      const auto have = EntryFields(e);
      const auto expect = Chosen(n) ? ScriptEntryDefaults(e.offset) : std::array<int64_t, 5>{};
      std::string line;
      for (size_t k = 0; k < 5; ++k) {
        if (have[k] == expect[k]) continue;
        line += " " + std::string(kEntryFields[k]) + " ";
        line += k >= 3 ? Hex(static_cast<uint64_t>(have[k]), k == 3 ? 4 : 8) : std::to_string(have[k]);
      }
      if (!line.empty()) out_ << "entry " << n << line << "\n";
    }
  }

  void Body() {
    int64_t at = kScriptIndexBytes;
    for (int n : chosen_) {
      const int64_t offset = index_[static_cast<size_t>(n)].offset;
      if (offset > at) {
        out_ << "\n";
        WriteBytes(out_, bytes_.data() + at, static_cast<size_t>(offset - at));
      }
      ScriptText(n, bytes_.data() + offset);
      at = offset + kBankBytes;
    }
    if (static_cast<size_t>(at) < bytes_.size()) {
      out_ << "\n";
      WriteBytes(out_, bytes_.data() + at, bytes_.size() - static_cast<size_t>(at));
    }
  }

  // The bank whose positions most of the script's jumps land in; a script
  // that names none of its own positions is taken for bank 1 when it is
  // script 1 (the one start-up loads there) and for bank 2 otherwise.
  static int GuessBank(int number, const std::vector<int64_t>& targets) {
    int votes[4] = {0, 0, 0, 0};
    for (int64_t t : targets)
      if (t >= 0 && t < kScriptPositions) ++votes[t / kBankCommands + 1];
    int best = number == 1 ? 1 : 2;
    for (int b = 1; b <= 3; ++b)
      if (votes[b] > votes[best]) best = b;
    return best;
  }

  void ScriptText(int number, const uint8_t* raw) {
    // The commands may sit at any alignment in the file.
    std::vector<ScriptCommand> commands(kBankCommands);
    std::memcpy(commands.data(), raw, kBankBytes);
    const ScriptCommand* c = commands.data();
    const std::vector<int64_t> targets = Targets(c);
    const int bank = GuessBank(number, targets);
    const int32_t base = BankBase(bank);
    std::vector<bool> labelled(kBankCommands, false);
    int end = 0;
    for (int i = 0; i < kBankCommands; ++i)
      if (!IsEmpty(c[i])) end = i + 1;
    for (int64_t t : targets)
      if (t >= base && t < base + kBankCommands) {
        labelled[static_cast<size_t>(t - base)] = true;
        end = std::max(end, static_cast<int>(t - base) + 1);
      }

    out_ << "\nscript " << number << " bank " << bank << "\n";
    int i = 0;
    while (i < end) {
      if (IsEmpty(c[i]) && !labelled[static_cast<size_t>(i)]) {
        int j = i;
        while (j < end && IsEmpty(c[j]) && !labelled[static_cast<size_t>(j)]) ++j;
        if (j - i >= kZeroRunCommands) {
          out_ << "at " << base + j << "\n";
          i = j;
          continue;
        }
      }
      if (i > 0 && i % 100 == 0) out_ << "# " << base + i << "\n";
      if (labelled[static_cast<size_t>(i)]) out_ << "L" << base + i << ":\n";
      out_ << "    " << CommandText(c[i], base) << "\n";
      ++i;
    }
  }

  static std::string CommandText(const ScriptCommand& c, int32_t base) {
    const CommandInfo* info = FindCommand(c.code);
    std::string s = info ? std::string(info->name) : "op " + std::to_string(c.code);
    int count = info ? info->params : 0;
    for (int n = 1; n <= kParams; ++n)
      if (Param(c, n) != 0 || ((c.indirect >> (2 * (n - 1))) & 3u)) count = std::max(count, n);
    for (int n = 1; n <= count; ++n) {
      const unsigned bits = (c.indirect >> (2 * (n - 1))) & 3u;
      const int32_t v = Param(c, n);
      std::string value = std::to_string(v);
      if (info && info->positionParam == n && bits == 0 && v >= base && v < base + kBankCommands &&
          !(c.code == 301 && v == 0))
        value = "@L" + std::to_string(v);
      static constexpr const char* kOpen[] = {"", "F[", "S[", "S[F["};
      static constexpr const char* kClose[] = {"", "]", "]", "]]"};
      s += " " + std::string(kOpen[bits]) + value + kClose[bits];
    }
    if (c.reserved) s += " reserved=" + Hex(c.reserved, 4);
    if (c.indirect >> 12) s += " unused=" + std::to_string(c.indirect >> 12);
    return s;
  }

  const std::vector<uint8_t>& bytes_;
  std::array<ScriptEntry, kScriptCount> index_{};
  std::vector<int> chosen_;  // in file order
  std::ostringstream out_;
};

}  // namespace

DisassembledArchive DisassembleScripts(const std::vector<uint8_t>& archive) {
  DisassembledArchive d = Disassembler(archive).Run();
  if (!d.error.empty()) return d;
  // The text form promises the same bytes back; never hand out one that
  // would not give them.
  AssembledArchive again = AssembleScripts(d.source, "disassembly");
  if (!again.errors.empty() || again.bytes != archive) {
    d.error = "the disassembly does not assemble to the same bytes" +
              (again.errors.empty() ? std::string() : ": " + again.errors.front());
    d.source.clear();
  }
  return d;
}

}  // namespace polmea
