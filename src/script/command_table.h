// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The script command codes: one table for the interpreter, the assembler and
// the disassembler, so that a name, a parameter count or a yield can never
// disagree between running a script and writing one.

#include <array>
#include <cstdint>
#include <string_view>

namespace polmea {

struct Game;

// Who carries a command out: the interpreter itself (control flow, flags,
// banks) or the command set above it (scenes, waits, messages, sound and the
// game-wide switches).
enum class Runner : uint8_t { Interpreter, CommandSet };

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
  Runner runner;
};

inline constexpr CommandInfo kCommandTable[] = {
    {-1, "restart", 0, true, 0, Runner::Interpreter},
    {101, "bg", 4, false, 0, Runner::CommandSet},
    {111, "char", 4, false, 0, Runner::CommandSet},
    {151, "show", 3, true, 0, Runner::CommandSet},
    {191, "quake", 0, true, 0, Runner::CommandSet},
    {201, "jump", 1, false, 1, Runner::Interpreter},
    {202, "jumpeq", 3, false, 3, Runner::Interpreter},
    {203, "jumpne", 3, false, 3, Runner::Interpreter},
    {204, "jumplt", 3, false, 3, Runner::Interpreter},
    {205, "jumple", 3, false, 3, Runner::Interpreter},
    {206, "jumpgt", 3, false, 3, Runner::Interpreter},
    {207, "jumpge", 3, false, 3, Runner::Interpreter},
    {211, "call", 1, false, 1, Runner::Interpreter},
    {212, "calleq", 3, false, 3, Runner::Interpreter},
    {213, "callne", 3, false, 3, Runner::Interpreter},
    {214, "calllt", 3, false, 3, Runner::Interpreter},
    {215, "callle", 3, false, 3, Runner::Interpreter},
    {216, "callgt", 3, false, 3, Runner::Interpreter},
    {217, "callge", 3, false, 3, Runner::Interpreter},
    {221, "callbank2", 1, false, 0, Runner::Interpreter},  // P1 counts within bank 2, not a global position
    {222, "callbank3", 0, false, 0, Runner::Interpreter},
    {251, "wait", 2, true, 0, Runner::CommandSet},
    {271, "skiplabel", 1, false, 0, Runner::Interpreter},
    {281, "label", 1, false, 0, Runner::Interpreter},
    {291, "return", 0, false, 0, Runner::Interpreter},
    {301, "message", 4, true, 4, Runner::CommandSet},
    {311, "choice", 1, true, 0, Runner::CommandSet},
    {401, "music", 3, false, 0, Runner::CommandSet},
    {405, "fadeout", 1, false, 0, Runner::CommandSet},
    {411, "se", 3, false, 0, Runner::CommandSet},
    {501, "set", 2, false, 0, Runner::Interpreter},
    {502, "add", 2, false, 0, Runner::Interpreter},
    {503, "sub", 2, false, 0, Runner::Interpreter},
    {504, "mul", 2, false, 0, Runner::Interpreter},
    {505, "div", 2, false, 0, Runner::Interpreter},
    {506, "mod", 2, false, 0, Runner::Interpreter},
    {507, "random", 2, false, 0, Runner::Interpreter},
    {601, "loadbank2", 1, false, 0, Runner::Interpreter},
    {602, "loadbank3", 1, false, 0, Runner::Interpreter},
    {609, "clearcalls", 0, false, 0, Runner::Interpreter},
    {619, "clearlog", 0, false, 0, Runner::CommandSet},
    {901, "title", 0, true, 0, Runner::CommandSet},
    {911, "map", 1, true, 0, Runner::CommandSet},
    {921, "placename", 1, true, 0, Runner::CommandSet},
    {931, "ctrlskip", 1, true, 0, Runner::CommandSet},
    {941, "saveload", 1, true, 0, Runner::CommandSet},
    {951, "popup", 1, false, 0, Runner::CommandSet},
    {961, "cursor", 1, false, 0, Runner::CommandSet},
    {999, "restore", 0, true, 0, Runner::CommandSet},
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

inline constexpr size_t kCommandCount = std::size(kCommandTable);

// Row number of `code` in kCommandTable, -1 for a code it does not know.
constexpr int CommandRow(int code) {
  if (code < detail::kLowestCode || code > detail::kHighestCode) return -1;
  return detail::kCommandSlots[static_cast<size_t>(code - detail::kLowestCode)];
}

// The table's row for a mnemonic, nullptr for an unknown one.
constexpr const CommandInfo* FindCommand(std::string_view name) {
  for (const CommandInfo& c : kCommandTable)
    if (c.name == name) return &c;
  return nullptr;
}

// The code of a mnemonic, for naming codes in the program: an unknown name
// does not compile.
consteval int16_t CommandCode(std::string_view name) {
  const CommandInfo* c = FindCommand(name);
  if (!c) throw "unknown command name";
  return c->code;
}

inline constexpr int16_t kCmdRestart = CommandCode("restart");
inline constexpr int16_t kCmdBackground = CommandCode("bg");
inline constexpr int16_t kCmdCharacter = CommandCode("char");
inline constexpr int16_t kCmdShow = CommandCode("show");
inline constexpr int16_t kCmdQuake = CommandCode("quake");
inline constexpr int16_t kCmdJump = CommandCode("jump");
inline constexpr int16_t kCmdCall = CommandCode("call");
inline constexpr int16_t kCmdCallBank2 = CommandCode("callbank2");
inline constexpr int16_t kCmdCallBank3 = CommandCode("callbank3");
inline constexpr int16_t kCmdWait = CommandCode("wait");
inline constexpr int16_t kCmdSkipLabel = CommandCode("skiplabel");
inline constexpr int16_t kCmdLabel = CommandCode("label");
inline constexpr int16_t kCmdReturn = CommandCode("return");
inline constexpr int16_t kCmdMessage = CommandCode("message");
inline constexpr int16_t kCmdChoice = CommandCode("choice");
inline constexpr int16_t kCmdMusic = CommandCode("music");
inline constexpr int16_t kCmdFadeOut = CommandCode("fadeout");
inline constexpr int16_t kCmdSoundEffect = CommandCode("se");
inline constexpr int16_t kCmdSet = CommandCode("set");
inline constexpr int16_t kCmdAdd = CommandCode("add");
inline constexpr int16_t kCmdSub = CommandCode("sub");
inline constexpr int16_t kCmdMul = CommandCode("mul");
inline constexpr int16_t kCmdDiv = CommandCode("div");
inline constexpr int16_t kCmdMod = CommandCode("mod");
inline constexpr int16_t kCmdRandom = CommandCode("random");
inline constexpr int16_t kCmdLoadBank2 = CommandCode("loadbank2");
inline constexpr int16_t kCmdLoadBank3 = CommandCode("loadbank3");
inline constexpr int16_t kCmdClearCalls = CommandCode("clearcalls");
inline constexpr int16_t kCmdClearLog = CommandCode("clearlog");
inline constexpr int16_t kCmdTitle = CommandCode("title");
inline constexpr int16_t kCmdMap = CommandCode("map");
inline constexpr int16_t kCmdPlaceName = CommandCode("placename");
inline constexpr int16_t kCmdCtrlSkip = CommandCode("ctrlskip");
inline constexpr int16_t kCmdSaveLoad = CommandCode("saveload");
inline constexpr int16_t kCmdPopup = CommandCode("popup");
inline constexpr int16_t kCmdCursor = CommandCode("cursor");
inline constexpr int16_t kCmdRestore = CommandCode("restore");

// The codes 500 to 599 take their indirection bits as operand and
// destination choices instead of reading parameters through the flags.
inline constexpr int16_t kFirstArithmeticCode = 500;
inline constexpr int16_t kLastArithmeticCode = 599;

// A command of the command set, carried out with its parameters resolved in
// CmdP1 .. CmdP6.
using CommandHandler = void (*)(Game&);
struct CommandBinding {
  int16_t code;
  CommandHandler run;
};

// The handlers by row of kCommandTable.
using CommandHandlers = std::array<CommandHandler, kCommandCount>;

// Spreads bindings over the table's rows. Every command-set row must have
// exactly one binding and no other row any: a mismatch does not compile
// where the result initialises a constexpr table.
template <size_t N>
consteval CommandHandlers BindCommands(const CommandBinding (&bindings)[N]) {
  CommandHandlers rows{};
  for (const CommandBinding& b : bindings) {
    const int row = CommandRow(b.code);
    if (row < 0) throw "binding for an unknown command code";
    if (kCommandTable[row].runner != Runner::CommandSet) throw "binding for a command the command set does not run";
    if (rows[static_cast<size_t>(row)]) throw "two bindings for one command";
    if (!b.run) throw "binding without a handler";
    rows[static_cast<size_t>(row)] = b.run;
  }
  for (size_t i = 0; i < kCommandCount; ++i)
    if (kCommandTable[i].runner == Runner::CommandSet && !rows[i]) throw "command-set row without a handler";
  return rows;
}

}  // namespace polmea
