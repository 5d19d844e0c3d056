// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the script assembler and disassembler agree on about the text form:
// the fields of an index entry and how a command's parameters are numbered.

#include <array>
#include <cstdint>
#include <string_view>

#include "core/script_records.h"

namespace polmea::script_form {

inline constexpr int kParams = 6;

inline int32_t BankBase(int bank) { return (bank - 1) * kBankCommands; }

// The five fields of an index entry, in the order the `entry` directive
// names them.
inline constexpr std::array<std::string_view, 5> kEntryFields = {"kind", "offset", "size", "reserved1", "reserved2"};

inline std::array<int64_t, 5> EntryFields(const ScriptEntry& e) {
  return {e.kind, e.offset, e.size, e.reserved1, e.reserved2};
}

inline std::array<int64_t, 5> ScriptEntryDefaults(int64_t offset) { return {kScriptKind, offset, kBankBytes, 0, 0}; }

inline int32_t Param(const ScriptCommand& c, int n) {
  switch (n) {
    case 1: return c.p1;
    case 2: return c.p2;
    case 3: return c.p3;
    case 4: return c.p4;
    case 5: return c.p5;
    default: return c.p6;
  }
}

}  // namespace polmea::script_form
