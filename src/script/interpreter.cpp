// SPDX-License-Identifier: GPL-3.0-or-later
#include "script/interpreter.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/game.h"
#include "core/game_texts.h"
#include "script/command_table.h"
#include "script/script_archive.h"

namespace polmea {

namespace {

// Where the script goes after a command.
enum class Flow { Next, Yield, Stop };

bool Compare(int16_t code, int32_t a, int32_t b) {
  switch (code % 10) {
    case 2: return a == b;
    case 3: return a != b;
    case 4: return a < b;
    case 5: return a <= b;
    case 6: return a > b;
    default: return a >= b;  // 7
  }
}

bool ValidPosition(int64_t p) { return p >= 0 && p < kScriptPositions; }

std::string Position(const GameState& s) { return std::to_string(s.Save.ScriptPos); }

// Shows the command fetched at `position` on the flag viewer's labels.
void ShowCommand(Game& g, int32_t position) {
  const GameState& s = g.st;
  Host& h = g.host;
  h.SetDebugLabel(1, "ST:" + std::to_string(position));
  h.SetDebugLabel(2, "CD:" + std::to_string(s.CmdCode));
  h.SetDebugLabel(3, "P1:" + std::to_string(s.CmdP1));
  h.SetDebugLabel(4, "P2:" + std::to_string(s.CmdP2));
  h.SetDebugLabel(5, "P3:" + std::to_string(s.CmdP3));
  h.SetDebugLabel(6, "P4:" + std::to_string(s.CmdP4));
  h.SetDebugLabel(7, "P5:" + std::to_string(s.CmdP5));
  h.SetDebugLabel(8, "P6:" + std::to_string(s.CmdP6));
}

bool PushReturn(Game& g) {
  SaveRecord& r = g.st.Save;
  if (r.ReturnDepth >= kMaxReturnDepth) {
    ReportOnce(g, GameTextUtf8(g, "error call-nest"));
    return false;
  }
  // A negative depth comes only from a damaged save; nothing is ever pushed
  // below the stack.
  if (r.ReturnDepth < 0) {
    ReportMessageOnce(g, ProgramMessage::ScriptCallDepth, {std::to_string(r.ReturnDepth), Position(g.st)});
    return false;
  }
  r.ReturnStack[r.ReturnDepth] = r.ScriptPos;
  ++r.ReturnDepth;
  return true;
}

// One call of task 0.
class Interpreter {
 public:
  Interpreter(Game& g, const CommandHandlers& commands) : g_(g), s_(g.st), commands_(commands) {}

  void Run() {
    const uint32_t start = g_.host.TickCount();
    for (int run = 0; run < kContinueBound; ++run) {
      if (!Fetch()) return Stop();
      const int row = CommandRow(s_.CmdCode);
      const bool reachesOut = Reaches(row);
      const Flow flow = Execute(row);
      if (flow == Flow::Stop) return Stop();
      if (flow == Flow::Yield || (row >= 0 && kCommandTable[row].yields) || g_.closed) break;
      // The clock is read after each command of the command set and now and
      // then between the interpreter's own, which cost next to nothing.
      if ((reachesOut || run % 4096 == 4095) && g_.host.TickCount() - start >= kSliceWorkMs) break;
    }
    Labels();
  }

 private:
  // The flag viewer's labels show the command after its indirection. The
  // host can show them only while it handles events, so commands that run
  // without leaving the interpreter bring them up to date only before a
  // message box and when the tick is given back; a long run of bookkeeping
  // commands does not pay for eight labels each.
  void Labels() {
    // Nobody sees the labels while the viewer is hidden; building their
    // texts would cost a runaway loop most of its slice.
    if (!labelsStale_ || !g_.flagViewerShown) return;
    labelsStale_ = false;
    ShowCommand(g_, fetchedAt_);
  }

  void Say(const std::string& text) {
    Labels();
    // Once each: a damaged script meets its fault again on every pass of a
    // loop, and a box each time would bury the window.
    ReportOnce(g_, text);
    // The command may go on changing its parameters (a bad index in the
    // middle of its indirection).
    labelsStale_ = true;
  }
  // A value out of range at the position the script is at.
  void Say(ProgramMessage fault, int64_t value) {
    Say(ProgramText(g_, fault, {std::to_string(value), Position(s_)}));
  }

  void Stop() {
    Labels();
    s_.TaskNo = kTaskScriptStopped;
  }

  bool Fetch() {
    s_.Clicked = 0;
    const int64_t next = int64_t{s_.Save.ScriptPos} + 1;
    if (!ValidPosition(next)) {
      BadPosition(next);
      return false;
    }
    s_.Save.ScriptPos = fetchedAt_ = static_cast<int32_t>(next);
    const ScriptCommand& c = s_.ScriptBanks[static_cast<size_t>(next)];
    s_.CmdCode = c.code;
    s_.CmdP1 = c.p1;
    s_.CmdP2 = c.p2;
    s_.CmdP3 = c.p3;
    s_.CmdP4 = c.p4;
    s_.CmdP5 = c.p5;
    s_.CmdP6 = c.p6;
    s_.CmdIndirect = static_cast<int16_t>(c.indirect);
    for (int n = 1; n <= 6; ++n) {
      s_.ParamFromFlg[n] = (c.indirect >> (2 * (n - 1))) & 1u;
      s_.ParamFromSystemFlg[n] = (c.indirect >> (2 * (n - 1) + 1)) & 1u;
    }
    flagReported_ = false;
    labelsStale_ = true;
    return true;
  }

  // Whether the fetched command, of table row `row`, goes to the command set.
  bool Reaches(int row) const {
    return row >= 0 && kCommandTable[row].runner == Runner::CommandSet &&
           !(s_.CmdCode >= kFirstArithmeticCode && s_.CmdCode <= kLastArithmeticCode);
  }

  // `row` is the command's row of the command table, -1 for an unknown code.
  Flow Execute(int row) {
    const int16_t code = s_.CmdCode;
    if (code >= kFirstArithmeticCode && code <= kLastArithmeticCode) {
      // 500 and 508 to 599 are no commands: nothing is read or stored.
      if (row >= 0) Arithmetic();
      return Flow::Next;
    }
    Indirect();
    if (row < 0) return Flow::Next;
    switch (kCommandTable[row].runner) {
      case Runner::Interpreter: return kOwnCommands[static_cast<size_t>(row)](*this);
      case Runner::CommandSet:
        // These reach into other parts of the game, which may show a box or
        // let the window paint.
        Labels();
        commands_[static_cast<size_t>(row)](g_);
        return Flow::Next;
    }
    return Flow::Next;
  }

  Flow Restart() {
    s_.Save.ScriptPos = 0;
    s_.TaskNo = kTaskScript;
    return Flow::Next;
  }
  Flow Jump() { return JumpTo(s_.CmdP1); }
  Flow JumpIf() { return Compare(s_.CmdCode, s_.CmdP1, s_.CmdP2) ? JumpTo(s_.CmdP3) : Flow::Next; }
  Flow Call() { return CallTo(s_.CmdP1); }
  Flow CallIf() { return Compare(s_.CmdCode, s_.CmdP1, s_.CmdP2) ? CallTo(s_.CmdP3) : Flow::Next; }
  Flow CallBank2() { return CallTo(int64_t{kBankCommands} + s_.CmdP1); }
  Flow CallBank3() { return CallTo(2 * kBankCommands); }
  Flow SkipLabel() {
    if (s_.CmdP1 == 0) {
      s_.Save.SkipArmed = 0;
    } else {
      s_.Save.SkipArmed = 1;
      s_.Save.SkipLabel = s_.CmdP1;
    }
    return Flow::Next;
  }
  // A label only marks a place for the key skip to find.
  Flow Label() { return Flow::Next; }
  Flow ClearCalls() {
    ClearReturnAddr(g_);
    return Flow::Next;
  }
  Flow LoadBank(int bank) {
    Labels();
    ReadScript(g_, s_.CmdP1, bank);
    return Flow::Next;
  }
  Flow LoadBank2() { return LoadBank(2); }
  Flow LoadBank3() { return LoadBank(3); }
  // Arithmetic runs before indirection; its rows come here only by mistake.
  Flow NoAction() { return Flow::Next; }

  using OwnCommand = Flow (*)(Interpreter&);
  struct OwnBinding {
    int16_t code;
    OwnCommand run;
  };
  using OwnCommands = std::array<OwnCommand, kCommandCount>;

  // The interpreter's own rows of the command table, checked like the
  // command set's: each has exactly one handler here.
  template <size_t N>
  static consteval OwnCommands Bind(const OwnBinding (&bindings)[N]) {
    OwnCommands rows{};
    for (const OwnBinding& b : bindings) {
      const int row = CommandRow(b.code);
      if (row < 0 || kCommandTable[row].runner != Runner::Interpreter) throw "binding for a command the interpreter does not run";
      if (rows[static_cast<size_t>(row)]) throw "two bindings for one command";
      rows[static_cast<size_t>(row)] = b.run;
    }
    for (size_t i = 0; i < kCommandCount; ++i)
      if (kCommandTable[i].runner == Runner::Interpreter && !rows[i]) throw "interpreter row without a handler";
    return rows;
  }

  static const OwnBinding kOwnBindings[];
  static const OwnCommands kOwnCommands;

  // Parameters read through the flags: all Flg reads first, then all
  // SystemFlg reads, so that both bits give SystemFlg[Flg[n]].
  void Indirect() {
    if ((s_.CmdIndirect & 0x0FFF) == 0) return;
    int16_t* const p[7] = {nullptr, nullptr, &s_.CmdP2, &s_.CmdP3, &s_.CmdP4, &s_.CmdP5, &s_.CmdP6};
    for (int pass = 0; pass < 2; ++pass) {
      int16_t* flags = pass == 0 ? s_.Save.Flg : s_.System.SystemFlg;
      const auto& bit = pass == 0 ? s_.ParamFromFlg : s_.ParamFromSystemFlg;
      if (bit[1]) s_.CmdP1 = ReadFlag(flags, s_.CmdP1);
      for (int n = 2; n <= 6; ++n)
        if (bit[n]) *p[n] = ReadFlag(flags, *p[n]);
    }
  }

  // 501 to 507: the indirection bits pick operands and destinations.
  void Arithmetic() {
    int32_t r = s_.CmdP2;
    if (s_.ParamFromFlg[2])
      r = ReadFlag(s_.Save.Flg, s_.CmdP2);
    else if (s_.ParamFromSystemFlg[2])
      r = ReadFlag(s_.System.SystemFlg, s_.CmdP2);
    int32_t l = 0;
    if (s_.CmdCode != kCmdSet && s_.CmdCode != kCmdRandom) {
      if (s_.ParamFromFlg[1]) l = ReadFlag(s_.Save.Flg, s_.CmdP1);
      if (s_.ParamFromSystemFlg[1]) l = ReadFlag(s_.System.SystemFlg, s_.CmdP1);
    }
    // Both operands are 16-bit, so no result overflows 32 bits.
    int32_t v = 0;
    switch (s_.CmdCode) {
      case kCmdSet: v = r; break;
      case kCmdAdd: v = l + r; break;
      case kCmdSub: v = l - r; break;
      case kCmdMul: v = l * r; break;
      case kCmdDiv: v = r == 0 ? 0 : l / r; break;
      case kCmdMod: v = r == 0 ? 0 : l % r; break;
      default: v = ScriptRandom(s_, r); break;  // random
    }
    const auto low16 = static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(v)));
    if (s_.ParamFromFlg[1]) WriteFlag(s_.Save.Flg, s_.CmdP1, low16);
    if (s_.ParamFromSystemFlg[1]) WriteFlag(s_.System.SystemFlg, s_.CmdP1, low16);
  }

  // A flag a script names by number. Indexes outside 1..512 read 0 and take
  // no writes, so no script reaches memory beside the two flag arrays.
  int16_t* FlagSlot(int16_t* flags, int64_t index) {
    if (index >= 1 && index <= kFlagCount) return &flags[index - 1];
    // One box for a command is enough, however many of its indexes are bad.
    if (!flagReported_) {
      flagReported_ = true;
      Say(ProgramMessage::ScriptFlagIndex, index);
    }
    return nullptr;
  }

  int16_t ReadFlag(int16_t* flags, int64_t index) {
    const int16_t* f = FlagSlot(flags, index);
    return f ? *f : int16_t{0};
  }

  void WriteFlag(int16_t* flags, int64_t index, int16_t value) {
    if (int16_t* f = FlagSlot(flags, index)) *f = value;
  }

  void BadPosition(int64_t position) { Say(ProgramMessage::ScriptPosition, position); }

  // The next fetch adds 1, so position p is reached through p - 1.
  Flow JumpTo(int64_t position) {
    if (!ValidPosition(position)) {
      BadPosition(position);
      return Flow::Stop;
    }
    s_.Save.ScriptPos = static_cast<int32_t>(position - 1);
    return Flow::Next;
  }

  Flow CallTo(int64_t position) {
    if (!ValidPosition(position)) {
      BadPosition(position);
      return Flow::Stop;
    }
    if (s_.Save.ReturnDepth >= kMaxReturnDepth || s_.Save.ReturnDepth < 0) Labels();
    PushReturn(g_);
    return JumpTo(position);
  }

  Flow Return() {
    int32_t& depth = s_.Save.ReturnDepth;
    if (depth <= 0) {
      Say(GameTextUtf8(g_, "error bad-return"));
      return Flow::Yield;
    }
    // Only a damaged save brings a depth beyond the stack's slots; where such
    // a return would go is unknown.
    if (depth > kReturnSlots) {
      Say(ProgramMessage::ScriptCallDepth, depth);
      return Flow::Stop;
    }
    const int64_t resume = int64_t{s_.Save.ReturnStack[depth - 1]} + 1;
    if (!ValidPosition(resume)) {
      BadPosition(resume);
      return Flow::Stop;
    }
    --depth;
    s_.Save.ScriptPos = s_.Save.ReturnStack[depth];
    return Flow::Next;
  }

  Game& g_;
  GameState& s_;
  const CommandHandlers& commands_;
  int32_t fetchedAt_ = 0;
  bool labelsStale_ = false;
  bool flagReported_ = false;
};

constexpr Interpreter::OwnBinding Interpreter::kOwnBindings[] = {
    {kCmdRestart, [](Interpreter& i) { return i.Restart(); }},
    {kCmdJump, [](Interpreter& i) { return i.Jump(); }},
    {CommandCode("jumpeq"), [](Interpreter& i) { return i.JumpIf(); }},
    {CommandCode("jumpne"), [](Interpreter& i) { return i.JumpIf(); }},
    {CommandCode("jumplt"), [](Interpreter& i) { return i.JumpIf(); }},
    {CommandCode("jumple"), [](Interpreter& i) { return i.JumpIf(); }},
    {CommandCode("jumpgt"), [](Interpreter& i) { return i.JumpIf(); }},
    {CommandCode("jumpge"), [](Interpreter& i) { return i.JumpIf(); }},
    {kCmdCall, [](Interpreter& i) { return i.Call(); }},
    {CommandCode("calleq"), [](Interpreter& i) { return i.CallIf(); }},
    {CommandCode("callne"), [](Interpreter& i) { return i.CallIf(); }},
    {CommandCode("calllt"), [](Interpreter& i) { return i.CallIf(); }},
    {CommandCode("callle"), [](Interpreter& i) { return i.CallIf(); }},
    {CommandCode("callgt"), [](Interpreter& i) { return i.CallIf(); }},
    {CommandCode("callge"), [](Interpreter& i) { return i.CallIf(); }},
    {kCmdCallBank2, [](Interpreter& i) { return i.CallBank2(); }},
    {kCmdCallBank3, [](Interpreter& i) { return i.CallBank3(); }},
    {kCmdSkipLabel, [](Interpreter& i) { return i.SkipLabel(); }},
    {kCmdLabel, [](Interpreter& i) { return i.Label(); }},
    {kCmdReturn, [](Interpreter& i) { return i.Return(); }},
    {kCmdSet, [](Interpreter& i) { return i.NoAction(); }},
    {kCmdAdd, [](Interpreter& i) { return i.NoAction(); }},
    {kCmdSub, [](Interpreter& i) { return i.NoAction(); }},
    {kCmdMul, [](Interpreter& i) { return i.NoAction(); }},
    {kCmdDiv, [](Interpreter& i) { return i.NoAction(); }},
    {kCmdMod, [](Interpreter& i) { return i.NoAction(); }},
    {kCmdRandom, [](Interpreter& i) { return i.NoAction(); }},
    {kCmdLoadBank2, [](Interpreter& i) { return i.LoadBank2(); }},
    {kCmdLoadBank3, [](Interpreter& i) { return i.LoadBank3(); }},
    {kCmdClearCalls, [](Interpreter& i) { return i.ClearCalls(); }},
};
constexpr Interpreter::OwnCommands Interpreter::kOwnCommands = Interpreter::Bind(Interpreter::kOwnBindings);

}  // namespace

int32_t ScriptRandom(GameState& s, int32_t range) {
  s.RandomState = s.RandomState * 134775813u + 1u;
  const uint64_t product = uint64_t{s.RandomState} * static_cast<uint32_t>(range);
  return static_cast<int32_t>(static_cast<uint32_t>(product >> 32));
}

void SetReturnAddr(Game& g) { PushReturn(g); }

void ClearReturnAddr(Game& g) {
  for (int32_t& slot : g.st.Save.ReturnStack) slot = 0;
  g.st.Save.ReturnDepth = 0;
}

int32_t FindLabel(const GameState& s, int32_t label, int32_t end) {
  end = std::min<int32_t>(end, static_cast<int32_t>(s.ScriptBanks.size()));
  for (int32_t pos = 0; pos < end; ++pos) {
    const ScriptCommand& c = s.ScriptBanks[static_cast<size_t>(pos)];
    if (c.code == kCmdLabel && c.p1 == label) return pos;
  }
  return -1;
}

void RunScript(Game& g, const CommandHandlers& commands) { Interpreter(g, commands).Run(); }

}  // namespace polmea
