// SPDX-License-Identifier: GPL-3.0-or-later
// The checks of the whole script: which commands a play from the start can
// reach, where a script runs past its end, and which flags are tested while
// nothing sets them.

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

#include "core/engine_flags.h"
#include "core/game_state.h"
#include "script/command_table.h"
#include "tools/content_check_parts.h"

namespace polmea::check {

namespace {

// Follows the script from its first command along the ways each command can lead on, then reports
// scripts that run past their end, commands no path reaches, and flags that are read but never
// set. In Reach, Visit takes positions off a work list, Next names the successors, and seen_ marks
// what was met. When a reached jump goes where a flag says, the unreached report is dropped, as
// the marks may be incomplete. CheckFlags works apart from this and counts commands whether
// reached or not. The first placed script must be the one the game starts in.
constexpr int kTitleLabel = 1;  // "タイトルへ戻る" goes on after the first label 1

bool IsComparison(int code) { return (code >= 202 && code <= 207) || (code >= 212 && code <= 217); }

struct Node {
  int placed;
  int index;
};

class Reach {
 public:
  explicit Reach(const Content& c) : c_(c) {
    for (const Placed& p : c.placed) seen_.emplace_back(p.commands.size(), false);
  }

  void Run(Findings& f) {
    Visit({0, 0}, -1);
    // Labels the key skip and the return to the title go on from, once a
    // command that arms them can be reached; until nothing new is found.
    for (size_t before = 0; before != Count();) {
      before = Count();
      VisitLabel(kTitleLabel);
      for (int label : skipLabels_) VisitLabel(label);
    }
    for (auto [k, i] : runOff_)
      f.At(kError, c_, c_.placed[static_cast<size_t>(k)], i,
           "the script runs on past its last command here, through empty commands into what follows");
    if (!computed_) ReportUnreached(f);
  }

 private:
  size_t Count() const {
    size_t n = 0;
    for (const auto& s : seen_) n += static_cast<size_t>(std::count(s.begin(), s.end(), true));
    return n;
  }

  void VisitLabel(int label) {
    const Placed& bank1 = c_.placed.front();
    for (int i = 0; i <= bank1.last; ++i) {
      const ScriptCommand& cmd = bank1.commands[static_cast<size_t>(i)];
      if (cmd.code == kCmdLabel && cmd.p1 == label) {
        seen_[0][static_cast<size_t>(i)] = true;
        return Visit({0, i + 1}, i);
      }
    }
  }

  // Keeps its own list instead of recursing, so a long script does not deepen the stack. The int
  // beside each node is the index of the command just before it in the same script, or -1 when the
  // way there came from elsewhere.
  void Visit(Node start, int from) {
    std::vector<std::pair<Node, int>> todo{{start, from}};
    while (!todo.empty()) {
      auto [n, origin] = todo.back();
      todo.pop_back();
      const Placed& p = c_.placed[static_cast<size_t>(n.placed)];
      // This test comes before the marks are touched. With the last command at 40, going on from
      // 40 to 41 is recorded, while a jump from 12 to 41 arrives with -1 and is left to
      // CheckTarget.
      if (n.index > p.last) {
        // Jumps past the end are the target check's; a fall-through is ours.
        if (origin == p.last && origin >= 0) runOff_[n.placed] = origin;
        continue;
      }
      // vector<bool> hands out a proxy object, not a bool&; auto&& binds to it, and writing
      // through it changes seen_.
      auto&& mark = seen_[static_cast<size_t>(n.placed)][static_cast<size_t>(n.index)];
      if (mark) continue;
      mark = true;
      for (Node next : Next(n))
        todo.push_back({next, next.placed == n.placed && next.index == n.index + 1 ? n.index : -1});
    }
  }

  // The scripts of the bank a global position lies in, at that position.
  void To(int64_t target, std::vector<Node>& out) {
    if (target < 0 || target >= kScriptPositions) return;
    const int bank = static_cast<int>(target / kBankCommands) + 1;
    // Several scripts may be loaded into one bank, and which is there at the jump is not tracked,
    // so all are followed.
    for (size_t k = 0; k < c_.placed.size(); ++k)
      if (c_.placed[k].bank == bank) out.push_back({static_cast<int>(k), static_cast<int>(target % kBankCommands)});
  }

  void Target(const ScriptCommand& cmd, int n, std::vector<Node>& out) {
    if (!Literal(cmd, n)) {
      computed_ = true;
      return;
    }
    To(Param(cmd, n), out);
  }

  std::vector<Node> Next(Node n) {
    const Placed& p = c_.placed[static_cast<size_t>(n.placed)];
    const ScriptCommand& cmd = p.commands[static_cast<size_t>(n.index)];
    std::vector<Node> out;
    const Node after{n.placed, n.index + 1};
    const int code = cmd.code;
    if (code == kCmdJump) {
      Target(cmd, 1, out);
    } else if (IsComparison(code)) {
      const std::optional<bool> holds = Condition(cmd);
      const bool call = code >= 212;
      // An undecided comparison leads both ways. A decided one drops the way not taken: 202 with 5
      // and 5 goes only to P3, with 5 and 6 only to the next command. A call such as 212 goes on
      // to the next command in either case.
      if (holds.value_or(true)) Target(cmd, 3, out);
      if (call || !holds.value_or(false)) out.push_back(after);
    } else if (code == kCmdCall) {
      Target(cmd, 1, out);
      out.push_back(after);
    } else if (code == kCmdCallBank2 || code == kCmdCallBank3) {
      // P1 counts from the start of bank 2, so 7 becomes kBankCommands + 7; the bank 3 call has no
      // position to read and goes to the start.
      if (code == kCmdCallBank3 || Literal(cmd, 1))
        To(code == kCmdCallBank3 ? 2 * kBankCommands : kBankCommands + int64_t{cmd.p1}, out);
      else
        computed_ = true;
      out.push_back(after);
    } else if (code == kCmdRestart) {
      out.push_back({0, 1});
    } else if (code == kCmdSkipLabel && Literal(cmd, 1) && cmd.p1 != 0) {
      skipLabels_.push_back(cmd.p1);
      out.push_back(after);
    } else if (code == kCmdMessage && Literal(cmd, 2) && Literal(cmd, 3) && cmd.p2 >= 0 && cmd.p3 != 0) {
      Target(cmd, 4, out);
      out.push_back(after);
    } else if (code != kCmdReturn) {
      // A return adds no successor, because each call has already listed the command after it.
      out.push_back(after);
    }
    return out;
  }

  // A comparison of two numbers given in the script is decided already.
  static std::optional<bool> Condition(const ScriptCommand& cmd) {
    if (!Literal(cmd, 1) || !Literal(cmd, 2)) return std::nullopt;
    const int64_t a = cmd.p1, b = cmd.p2;
    // The last digit means the same for jump and call: 204 and 214 both test a < b. IsComparison
    // leaves only 7 for the default.
    switch (cmd.code % 10) {
      case 2: return a == b;
      case 3: return a != b;
      case 4: return a < b;
      case 5: return a <= b;
      case 6: return a > b;
      default: return a >= b;
    }
  }

  void ReportUnreached(Findings& f) {
    for (size_t k = 0; k < c_.placed.size(); ++k) {
      const Placed& p = c_.placed[k];
      for (int i = 0; i <= p.last; ++i) {
        if (seen_[k][static_cast<size_t>(i)] || p.commands[static_cast<size_t>(i)].code == 0) continue;
        // Neighbouring unreached commands become one finding, empty ones between them included:
        // with 12 to 15 unreached, i moves to 15 and the search goes on at 16.
        int end = i;
        while (end < p.last && !seen_[k][static_cast<size_t>(end + 1)]) ++end;
        f.At(kWarning, c_, p, i,
             end == i ? "no path from the start reaches this command"
                      : "no path from the start reaches the commands at positions " + std::to_string(p.Base() + i) +
                            " to " + std::to_string(p.Base() + end));
        i = end;
      }
    }
  }

  const Content& c_;
  std::vector<std::vector<bool>> seen_;
  std::map<int, int> runOff_;  // placed script -> the command it runs off after
  std::vector<int> skipLabels_;
  bool computed_ = false;  // a jump goes where a flag says: the reach is not known
};

struct FlagUse {
  bool set = false;
  bool read = false;
  int placed = 0, index = 0;
  bool tested = false;
};

void Read(std::map<std::pair<char, int>, FlagUse>& flags, char kind, int n, int k, int i, bool test) {
  FlagUse& u = flags[{kind, n}];
  // The first reading is the one reported. The set mark is carried over, since a write may be met
  // before or after it.
  if (u.read) return;
  u = {u.set, true, k, i, test};
}

void CheckFlags(const Content& c, Findings& f) {
  std::map<std::pair<char, int>, FlagUse> flags;
  for (int n : {kFlgResult, kFlgPlace, kFlgMessage, kFlgMusicTrack, kFlgMusicLoop, kFlgMusicRewind})
    flags[{'F', n}].set = true;
  for (int channel = 1; channel <= 3; ++channel)
    flags[{'F', FlgEffectNumber(channel)}].set = flags[{'F', FlgEffectLoop(channel)}].set = true;
  for (size_t k = 0; k < c.placed.size(); ++k)
    for (int i = 0; i <= c.placed[k].last; ++i) {
      const ScriptCommand& cmd = c.placed[k].commands[static_cast<size_t>(i)];
      const CommandInfo* info = FindCommand(cmd.code);
      if (!info || cmd.code == 0) continue;
      const int ki = static_cast<int>(k);
      const bool test = IsComparison(cmd.code);
      auto bits = [&](int n) { return (cmd.indirect >> (2 * (n - 1))) & 3; };
      if (cmd.code >= 501 && cmd.code <= 507) {
        if (bits(2)) Read(flags, bits(2) & 1 ? 'F' : 'S', cmd.p2, ki, i, false);
        // 501 and 507 overwrite P1 without reading it; the others read the old value first, so P1
        // counts as both read and set.
        if (cmd.code != 501 && cmd.code != 507 && bits(1)) Read(flags, bits(1) & 2 ? 'S' : 'F', cmd.p1, ki, i, false);
        if (bits(1) & 1) flags[{'F', cmd.p1}].set = true;
        if (bits(1) & 2) flags[{'S', cmd.p1}].set = true;
        continue;
      }
      for (int n = 1; n <= info->params; ++n)
        if (bits(n)) Read(flags, bits(n) & 1 ? 'F' : 'S', Param(cmd, n), ki, i, test);
    }
  for (const auto& [key, u] : flags) {
    // Numbers that are no flag are left to FlagNumbers, which reports them.
    if (!u.read || u.set || key.second < 1 || key.second > kFlagCount) continue;
    const std::string name = std::string(1, key.first) + "[" + std::to_string(key.second) + "]";
    f.At(kWarning, c, c.placed[static_cast<size_t>(u.placed)], u.index,
         std::string(u.tested ? "tests " : "reads ") + name + ", which no command sets: it is always 0");
  }
}

}  // namespace

void CheckFlow(const Content& c, Findings& f) {
  // Reach starts at the first placed script, so there has to be one.
  if (c.placed.empty()) return;
  Reach(c).Run(f);
  CheckFlags(c, f);
}

}  // namespace polmea::check
