// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Records of the script archive, the same in the file and in memory.

#include <bit>
#include <cstddef>
#include <cstdint>

namespace polmea {

static_assert(std::endian::native == std::endian::little, "the game's files are little-endian memory images");

inline constexpr int kScriptCount = 20;         // entries of the archive index
inline constexpr int kBankCommands = 10000;     // commands in one bank
inline constexpr int kBankBytes = 200000;       // bytes of one bank image
inline constexpr int kScriptPositions = 30000;  // three banks side by side
inline constexpr int kScriptIndexBytes = 320;
inline constexpr int16_t kScriptKind = 4;

struct ScriptEntry {
  int16_t kind;
  uint16_t reserved1;
  int32_t offset;
  int32_t size;
  uint32_t reserved2;
};
static_assert(sizeof(ScriptEntry) == 16);
static_assert(offsetof(ScriptEntry, kind) == 0);
static_assert(offsetof(ScriptEntry, offset) == 4);
static_assert(offsetof(ScriptEntry, size) == 8);
static_assert(offsetof(ScriptEntry, reserved2) == 12);

struct ScriptCommand {
  int16_t code;
  uint16_t reserved;
  int32_t p1;
  int16_t p2, p3, p4, p5, p6;
  // Two bits per parameter, P1 in bits 0-1: the even bit reads it through
  // Flg, the odd one through SystemFlg.
  uint16_t indirect;
};
static_assert(sizeof(ScriptCommand) == 20);
static_assert(offsetof(ScriptCommand, code) == 0);
static_assert(offsetof(ScriptCommand, reserved) == 2);
static_assert(offsetof(ScriptCommand, p1) == 4);
static_assert(offsetof(ScriptCommand, p2) == 8);
static_assert(offsetof(ScriptCommand, p3) == 10);
static_assert(offsetof(ScriptCommand, p4) == 12);
static_assert(offsetof(ScriptCommand, p5) == 14);
static_assert(offsetof(ScriptCommand, p6) == 16);
static_assert(offsetof(ScriptCommand, indirect) == 18);
static_assert(kBankCommands * sizeof(ScriptCommand) == kBankBytes);

}  // namespace polmea
