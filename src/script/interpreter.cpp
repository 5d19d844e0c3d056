#include "script/interpreter.h"

#include <string>

#include "core/game.h"
#include "script/command_set.h"
#include "script/command_table.h"
#include "script/script_archive.h"

namespace polmea {

namespace {

// One command being run: the game and whether a bad flag index of this
// command has been reported already (one box per command is enough).
struct Step {
  Game& g;
  GameState& s;
  bool flagReported = false;
};

void ReportFlagIndex(Step& st, int64_t index) {
  if (st.flagReported) return;
  st.flagReported = true;
  Report(st.g, "flag index " + std::to_string(index) + " out of range at script position " +
                   std::to_string(st.s.Save.ScriptPos));
}

// A flag a script names by number. Indexes outside 1..512 read 0 and take no
// writes, so no script can reach memory beside the two flag arrays.
int16_t* FlagSlot(Step& st, int16_t* flags, int64_t index) {
  if (index >= 1 && index <= kFlagCount) return &flags[index - 1];
  ReportFlagIndex(st, index);
  return nullptr;
}

int16_t ReadFlag(Step& st, int16_t* flags, int64_t index) {
  const int16_t* f = FlagSlot(st, flags, index);
  return f ? *f : int16_t{0};
}

void WriteFlag(Step& st, int16_t* flags, int64_t index, int16_t value) {
  if (int16_t* f = FlagSlot(st, flags, index)) *f = value;
}

int16_t* Flags(GameState& s) { return s.Save.Flg; }
int16_t* SystemFlags(GameState& s) { return s.System.SystemFlg; }

void ReportPosition(Game& g, int64_t position) {
  Report(g, "script position " + std::to_string(position) + " out of range at script position " +
                std::to_string(g.st.Save.ScriptPos));
}

// Where the script goes after a command.
enum class Flow { Next, Yield, Stop };

// The next fetch adds 1, so position p is reached through p - 1.
Flow JumpTo(Game& g, int64_t position) {
  if (position < 0 || position >= kScriptPositions) {
    ReportPosition(g, position);
    return Flow::Stop;
  }
  g.st.Save.ScriptPos = static_cast<int32_t>(position - 1);
  return Flow::Next;
}

Flow CallTo(Game& g, int64_t position) {
  if (position < 0 || position >= kScriptPositions) {
    ReportPosition(g, position);
    return Flow::Stop;
  }
  SetReturnAddr(g);
  return JumpTo(g, position);
}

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

Flow Return(Game& g) {
  GameState& s = g.st;
  int32_t& depth = s.Save.ReturnDepth;
  if (depth <= 0) {
    Report(g, "不正リターン");
    return Flow::Yield;
  }
  // Only a damaged save file brings a depth beyond the stack's slots; where
  // such a return would go is unknown.
  if (depth > kReturnSlots) {
    Report(g, "call stack depth " + std::to_string(depth) + " out of range at script position " +
                  std::to_string(s.Save.ScriptPos));
    return Flow::Stop;
  }
  const int64_t resume = int64_t{s.Save.ReturnStack[depth - 1]} + 1;
  if (resume < 0 || resume >= kScriptPositions) {
    ReportPosition(g, resume);
    return Flow::Stop;
  }
  --depth;
  s.Save.ScriptPos = s.Save.ReturnStack[depth];
  return Flow::Next;
}

// Parameters read through the flags: all Flg reads first, then all SystemFlg
// reads, so that both bits give SystemFlg[Flg[n]].
void Indirect(Step& st) {
  GameState& s = st.s;
  int16_t* const p[7] = {nullptr, nullptr, &s.CmdP2, &s.CmdP3, &s.CmdP4, &s.CmdP5, &s.CmdP6};
  for (int n = 1; n <= 6; ++n)
    if (s.ParamFromFlg[n]) {
      if (n == 1)
        s.CmdP1 = ReadFlag(st, Flags(s), s.CmdP1);
      else
        *p[n] = ReadFlag(st, Flags(s), *p[n]);
    }
  for (int n = 1; n <= 6; ++n)
    if (s.ParamFromSystemFlg[n]) {
      if (n == 1)
        s.CmdP1 = ReadFlag(st, SystemFlags(s), s.CmdP1);
      else
        *p[n] = ReadFlag(st, SystemFlags(s), *p[n]);
    }
}

// 501 to 507: the indirection bits pick operands and destinations instead.
void Arithmetic(Step& st) {
  GameState& s = st.s;
  int32_t r = s.CmdP2;
  if (s.ParamFromFlg[2])
    r = ReadFlag(st, Flags(s), s.CmdP2);
  else if (s.ParamFromSystemFlg[2])
    r = ReadFlag(st, SystemFlags(s), s.CmdP2);
  int32_t l = 0;
  if (s.CmdCode != 501 && s.CmdCode != 507) {
    if (s.ParamFromFlg[1]) l = ReadFlag(st, Flags(s), s.CmdP1);
    if (s.ParamFromSystemFlg[1]) l = ReadFlag(st, SystemFlags(s), s.CmdP1);
  }
  // Both operands are 16-bit, so no result below overflows 32 bits.
  int32_t v = 0;
  switch (s.CmdCode) {
    case 501: v = r; break;
    case 502: v = l + r; break;
    case 503: v = l - r; break;
    case 504: v = l * r; break;
    case 505: v = r == 0 ? 0 : l / r; break;
    case 506: v = r == 0 ? 0 : l % r; break;
    case 507: v = ScriptRandom(s, r); break;
    default: break;
  }
  const auto low16 = static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(v)));
  if (s.ParamFromFlg[1]) WriteFlag(st, Flags(s), s.CmdP1, low16);
  if (s.ParamFromSystemFlg[1]) WriteFlag(st, SystemFlags(s), s.CmdP1, low16);
}

Flow ControlFlow(Game& g) {
  GameState& s = g.st;
  switch (s.CmdCode) {
    case -1:
      s.Save.ScriptPos = 0;
      s.TaskNo = 0;
      return Flow::Next;
    case 201: return JumpTo(g, s.CmdP1);
    case 202: case 203: case 204: case 205: case 206: case 207:
      return Compare(s.CmdCode, s.CmdP1, s.CmdP2) ? JumpTo(g, s.CmdP3) : Flow::Next;
    case 211: return CallTo(g, s.CmdP1);
    case 212: case 213: case 214: case 215: case 216: case 217:
      return Compare(s.CmdCode, s.CmdP1, s.CmdP2) ? CallTo(g, s.CmdP3) : Flow::Next;
    case 221: return CallTo(g, int64_t{kBankCommands} + s.CmdP1);
    case 222: return CallTo(g, 2 * kBankCommands);
    case 271:
      if (s.CmdP1 == 0) {
        s.Save.SkipArmed = 0;
      } else {
        s.Save.SkipArmed = 1;
        s.Save.SkipLabel = s.CmdP1;
      }
      return Flow::Next;
    case 291: return Return(g);
    case 601: ReadScript(g, s.CmdP1, 2); return Flow::Next;
    case 602: ReadScript(g, s.CmdP1, 3); return Flow::Next;
    case 609: ClearReturnAddr(g); return Flow::Next;
    default: RunCommand(g); return Flow::Next;
  }
}

void ShowCommand(Game& g) {
  const GameState& s = g.st;
  Host& h = g.host;
  h.SetDebugLabel(1, "ST:" + std::to_string(s.Save.ScriptPos));
  h.SetDebugLabel(2, "CD:" + std::to_string(s.CmdCode));
  h.SetDebugLabel(3, "P1:" + std::to_string(s.CmdP1));
  h.SetDebugLabel(4, "P2:" + std::to_string(s.CmdP2));
  h.SetDebugLabel(5, "P3:" + std::to_string(s.CmdP3));
  h.SetDebugLabel(6, "P4:" + std::to_string(s.CmdP4));
  h.SetDebugLabel(7, "P5:" + std::to_string(s.CmdP5));
  h.SetDebugLabel(8, "P6:" + std::to_string(s.CmdP6));
}

}  // namespace

int32_t ScriptRandom(GameState& s, int32_t range) {
  s.RandomState = s.RandomState * 134775813u + 1u;
  const uint64_t product = uint64_t{s.RandomState} * static_cast<uint32_t>(range);
  return static_cast<int32_t>(static_cast<uint32_t>(product >> 32));
}

void SetReturnAddr(Game& g) {
  SaveRecord& r = g.st.Save;
  if (r.ReturnDepth >= kMaxReturnDepth) {
    Report(g, "コールネストオーバー");
    return;
  }
  // A negative depth comes only from a damaged save; pushing below the stack
  // is never done.
  if (r.ReturnDepth < 0) {
    Report(g, "call stack depth " + std::to_string(r.ReturnDepth) + " out of range at script position " +
                  std::to_string(r.ScriptPos));
    return;
  }
  r.ReturnStack[r.ReturnDepth] = r.ScriptPos;
  ++r.ReturnDepth;
}

void ClearReturnAddr(Game& g) {
  for (int32_t& slot : g.st.Save.ReturnStack) slot = 0;
  g.st.Save.ReturnDepth = 0;
}

void TaskScript(Game& g) {
  GameState& s = g.st;
  for (int run = 0; run < kContinueBound; ++run) {
    s.Clicked = 0;
    const int64_t next = int64_t{s.Save.ScriptPos} + 1;
    if (next < 0 || next >= kScriptPositions) {
      ReportPosition(g, next);
      s.TaskNo = kTaskScriptStopped;
      return;
    }
    s.Save.ScriptPos = static_cast<int32_t>(next);
    const ScriptCommand& c = s.ScriptBanks[static_cast<size_t>(next)];
    s.CmdCode = c.code;
    s.CmdP1 = c.p1;
    s.CmdP2 = c.p2;
    s.CmdP3 = c.p3;
    s.CmdP4 = c.p4;
    s.CmdP5 = c.p5;
    s.CmdP6 = c.p6;
    s.CmdIndirect = static_cast<int16_t>(c.indirect);
    for (int n = 1; n <= 6; ++n) {
      s.ParamFromFlg[n] = (c.indirect >> (2 * (n - 1))) & 1u;
      s.ParamFromSystemFlg[n] = (c.indirect >> (2 * (n - 1) + 1)) & 1u;
    }
    // The command may load over its own bank (601, 602); keep what it was.
    const int16_t code = c.code;
    Step st{g, s};
    // The codes 500 to 599 use their indirection bits themselves.
    const bool ownBits = code >= 500 && code <= 599;
    if (!ownBits) Indirect(st);
    ShowCommand(g);

    Flow flow = Flow::Next;
    if (code >= 501 && code <= 507)
      Arithmetic(st);
    else if (!ownBits)
      flow = ControlFlow(g);
    if (flow == Flow::Stop) {
      s.TaskNo = kTaskScriptStopped;
      return;
    }
    const CommandInfo* info = FindCommand(code);
    if (flow == Flow::Yield || (info && info->yields)) return;
  }
}

}  // namespace polmea
