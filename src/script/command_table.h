#pragma once
// The script command codes: one table for the interpreter, the assembler and
// the disassembler, so that a name, a parameter count or a yield can never
// disagree between running a script and writing one.

#include <array>
#include <cstdint>
#include <string_view>

namespace polmea {

struct CommandInfo {
  int16_t code;
  std::string_view name;  // the mnemonic of the script source
  int8_t params;          // parameters the command takes (P1 first)
  // The interpreter returns after the command. 291 is listed as continuing:
  // it yields only when the call stack is empty, which it decides itself.
  bool yields;
  // Parameter (1..6) holding a global script position, 0 for none; the
  // disassembler writes it as a label reference.
  int8_t positionParam;
};

inline constexpr CommandInfo kCommandTable[] = {
    {-1, "restart", 0, true, 0},
    {101, "bg", 4, false, 0},
    {111, "char", 4, false, 0},
    {151, "show", 3, true, 0},
    {191, "quake", 0, true, 0},
    {201, "jump", 1, false, 1},
    {202, "jumpeq", 3, false, 3},
    {203, "jumpne", 3, false, 3},
    {204, "jumplt", 3, false, 3},
    {205, "jumple", 3, false, 3},
    {206, "jumpgt", 3, false, 3},
    {207, "jumpge", 3, false, 3},
    {211, "call", 1, false, 1},
    {212, "calleq", 3, false, 3},
    {213, "callne", 3, false, 3},
    {214, "calllt", 3, false, 3},
    {215, "callle", 3, false, 3},
    {216, "callgt", 3, false, 3},
    {217, "callge", 3, false, 3},
    {221, "callbank2", 1, false, 0},  // P1 counts within bank 2, not a global position
    {222, "callbank3", 0, false, 0},
    {251, "wait", 2, true, 0},
    {271, "skiplabel", 1, false, 0},
    {281, "label", 1, false, 0},
    {291, "return", 0, false, 0},
    {301, "message", 4, true, 4},
    {311, "choice", 1, true, 0},
    {401, "music", 3, false, 0},
    {405, "fadeout", 1, false, 0},
    {411, "se", 3, false, 0},
    {501, "set", 2, false, 0},
    {502, "add", 2, false, 0},
    {503, "sub", 2, false, 0},
    {504, "mul", 2, false, 0},
    {505, "div", 2, false, 0},
    {506, "mod", 2, false, 0},
    {507, "random", 2, false, 0},
    {601, "loadbank2", 1, false, 0},
    {602, "loadbank3", 1, false, 0},
    {609, "clearcalls", 0, false, 0},
    {619, "clearlog", 0, false, 0},
    {901, "title", 0, true, 0},
    {911, "map", 1, true, 0},
    {921, "placename", 1, true, 0},
    {931, "ctrlskip", 1, true, 0},
    {941, "saveload", 1, true, 0},
    {951, "popup", 1, false, 0},
    {961, "cursor", 1, false, 0},
    {999, "restore", 0, true, 0},
};

namespace detail {
inline constexpr int kLowestCode = -1;
inline constexpr int kHighestCode = 999;
// Index into kCommandTable by code, -1 for codes the table does not know, so
// that the interpreter's lookup is one array read.
inline constexpr auto kCommandSlots = [] {
  std::array<int8_t, kHighestCode - kLowestCode + 1> slots{};
  slots.fill(-1);
  for (size_t i = 0; i < std::size(kCommandTable); ++i)
    slots[static_cast<size_t>(kCommandTable[i].code - kLowestCode)] = static_cast<int8_t>(i);
  return slots;
}();
}  // namespace detail

// The table's row for `code`, nullptr for a code it does not know.
constexpr const CommandInfo* FindCommand(int code) {
  if (code < detail::kLowestCode || code > detail::kHighestCode) return nullptr;
  int8_t i = detail::kCommandSlots[static_cast<size_t>(code - detail::kLowestCode)];
  return i < 0 ? nullptr : &kCommandTable[i];
}

// The table's row for a mnemonic, nullptr for an unknown one.
constexpr const CommandInfo* FindCommand(std::string_view name) {
  for (const CommandInfo& c : kCommandTable)
    if (c.name == name) return &c;
  return nullptr;
}

}  // namespace polmea
