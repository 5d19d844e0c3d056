// SPDX-License-Identifier: GPL-3.0-or-later
// The checks of each command on its own: what its parameters name must be
// there, and a parameter outside the values the command gives meaning to is
// said, because the game silently does nothing with it.

#include <map>
#include <set>

#include "core/game_state.h"
#include "platform/files.h"
#include "platform/utf.h"
#include "script/command_table.h"
#include "sound/sound.h"
#include "tools/content_check_parts.h"

namespace polmea::check {

namespace {

// Walks the commands of each placed script and reports parameters that lead nowhere, files that
// are absent and messages or choices that cannot work. CheckCommands first gathers the speakers
// who have a voice somewhere, since the message check compares against that set, then wraps each
// command in an At and hands it to CheckOne. From there the helpers pick the command out by its
// code and add findings through At::Say. A parameter read through a flag has no value known here,
// so value checks apply to literal ones only.
constexpr int kTitlePicture = 80;  // the title command's background
constexpr int kMenuSheet = 86;     // and its menu sheet
constexpr int kTitleMusic = 1;
constexpr int kMapPicture = 91;  // map variant 0; 1 and 2 follow it
constexpr int kMapVariants = 3;

// One command being checked, with what the checks need at hand.
struct At {
  // Not const, because PictureFault stores its results in the cache of Content.
  Content& c;
  const Placed& p;
  int index;
  const ScriptCommand& cmd;
  Findings& f;
  // The speakers (a first line in 【】) with a voice for at least one line.
  const std::set<std::u16string>& voicedSpeakers;

  void Say(CheckLevel level, const std::string& what) const { f.At(level, c, p, index, what); }
  bool Lit(int n) const { return Literal(cmd, n); }
  int32_t P(int n) const { return Param(cmd, n); }
  // A parameter given as a number outside lo..hi: the command ignores it.
  void Range(int n, int lo, int hi, const std::string& meaning) const {
    if (Lit(n) && (P(n) < lo || P(n) > hi))
      Say(kWarning, "P" + std::to_string(n) + " " + std::to_string(P(n)) + " is outside " + std::to_string(lo) +
                        " to " + std::to_string(hi) + ": " + meaning);
  }
};

// Gives the first line, brackets included, as UTF-8 for the findings, or an empty string when
// nobody is named. At least one character must stand between the brackets, so a bare 【】 names
// nobody.
std::string SpeakerOf(const MessageEntry& m) {
  if (m.lines.empty()) return {};
  const std::u16string& first = m.lines[0];
  if (first.size() > 2 && first.front() == u'【' && first.back() == u'】') return ToUtf8(first);
  return {};
}

bool HasVoice(const Content& c, int number) { return FindGameFile(c.dir, VoiceFileName(number)).has_value(); }

void Picture(const At& a, int n, const std::string& role) {
  // With no picture archive read, each picture would be reported as absent, so none is checked.
  if (!a.c.hasPictures) return;
  if (const std::string& fault = PictureFault(a.c, n); !fault.empty()) a.Say(kError, role + ": " + fault);
}

void SoundFile(const At& a, const std::string& name) {
  if (!FindGameFile(a.c.dir, name)) a.Say(kError, name + " is missing");
}

// Flags a parameter is read through, and flags 501 to 507 write: numbers
// outside 1 to 512 read 0 and write nowhere.
void FlagNumbers(const At& a, int params) {
  const bool arithmetic = a.cmd.code >= 501 && a.cmd.code <= 507;
  // 501 to 507 have P1 as destination and P2 as operand, so those two are looked at whatever the
  // command table gives. A P2 read through flag 513 is an error, through 512 it is not.
  for (int n = 1; n <= (arithmetic ? 2 : params); ++n) {
    if (a.Lit(n)) continue;
    if (a.P(n) < 1 || a.P(n) > kFlagCount)
      a.Say(kError, "P" + std::to_string(n) + " names flag " + std::to_string(a.P(n)) + ", outside 1 to 512");
  }
}

void Message(const At& a) {
  if (!a.Lit(1)) return;
  const int n = a.P(1);
  if (n < 0) return a.Say(kError, "message " + std::to_string(n) + ": message numbers start at 1");
  // Message 0 passes without an entry; ReadEntry would report it, since it refuses numbers below
  // 1.
  if (n == 0) return;
  const MessageEntry m = ReadEntry(a.c, n);
  // A faulty entry comes back with count 0, so going on would add a false remark that it has no
  // lines.
  if (!m.fault.empty()) return a.Say(kError, m.fault);
  const std::string name = "message " + std::to_string(n);
  if (m.count == 0) a.Say(kWarning, name + " has no lines: the window comes up empty");
  const std::string speaker = SpeakerOf(m);
  // Speakers without any voice file stay out of the set, so only gaps are reported: with messages
  // 10 and 11 by one speaker and a voice for 10 alone, 11 gets the warning.
  if (!speaker.empty() && !HasVoice(a.c, n) && a.voicedSpeakers.contains(m.lines[0]))
    a.Say(kWarning, name + " is spoken by " + speaker + ", whose other lines are voiced, but " + VoiceFileName(n) +
                        " is missing");
  if (a.Lit(2) && a.Lit(3) && a.P(2) < 0 && a.P(3) == 0)
    a.Say(kWarning, "no click ends this message and no time is set: only the key skip goes on from it");
  if (a.Lit(2) && a.Lit(3) && a.Lit(4) && a.P(2) >= 0 && a.P(3) != 0) {
    // A timed message that the player may click through calls P4 when its
    // time runs out, whatever P4 holds; 0 is the title's label.
    if (a.P(4) == 0) a.Say(kWarning, "when its time runs out the game calls position 0, the start of the script");
    // Position 0 goes through the target check as well, so from bank 2 or 3 it also yields an
    // error for leaving the bank.
    CheckTarget(a.c, a.p, a.index, a.P(4), "the call when its time runs out, to", a.f);
  }
}

void Choice(const At& a) {
  if (!a.Lit(1)) return;
  // Unlike a message, a choice numbered 0 is an error, because it is not set aside before
  // ReadEntry.
  const MessageEntry m = ReadEntry(a.c, a.P(1));
  const std::string name = "choice " + std::to_string(a.P(1));
  if (!m.fault.empty()) return a.Say(kError, name + ": " + m.fault);
  // ReadEntry has already refused counts below 0 or above 5, so only 0 and 1 are left to report.
  if (m.count == 0) a.Say(kError, name + " has no lines: nothing can be picked and the game stands still");
  if (m.count == 1) a.Say(kError, name + " has one line: a choice needs 2 to 5, and the player has nothing to choose");
}

void Scene(const At& a) {
  switch (a.cmd.code) {
    case 101:
      if (a.Lit(1) && a.P(1) != 0) return Picture(a, a.P(1), "background");
      // With P1 at 0, P2 to P4 are the colour parts, and each must fit in one byte.
      if (a.Lit(1))
        for (int n = 2; n <= 4; ++n) a.Range(n, 0, 255, "a colour part runs into the next one");
      return;
    case 111:
      a.Range(1, 1, 2, "there are characters 1 and 2 only; the command does nothing");
      if (a.Lit(2) && a.P(2) != 0) {
        Picture(a, a.P(2), "character");
        // The mask is the picture right after the character: P2 at 200 needs both 200 and 201.
        Picture(a, a.P(2) + 1, "the mask of character picture " + std::to_string(a.P(2)));
      }
      return;
    case 151: return a.Range(1, 0, 2, "the scene is composed but not shown");
    case 251: return a.Range(2, -1, 3, "the wait does nothing");
    case 901:
      Picture(a, kTitlePicture, "title");
      Picture(a, kMenuSheet, "title menu");
      return SoundFile(a, MusicFileName(kTitleMusic));
    case 911:
      a.Range(1, 0, kMapVariants - 1, "the game shows map 0");
      // The picture follows the game's fallback: P1 at 2 checks picture 93, while 5 is warned
      // about above and then checks 91.
      if (a.Lit(1)) Picture(a, kMapPicture + (a.P(1) >= 0 && a.P(1) < kMapVariants ? a.P(1) : 0), "map");
      return;
    case 941: return a.Range(1, 0, 3, "save and load permissions stay as they are");
  }
}

void Sound(const At& a) {
  if (a.cmd.code == 401) {
    if (a.Lit(1) && a.P(1) < 0) a.Say(kError, "music " + std::to_string(a.P(1)) + " does not exist");
    if (a.Lit(1) && a.P(1) > 0) SoundFile(a, MusicFileName(a.P(1)));
    a.Range(2, 0, 1, "only 1 loops");
    a.Range(3, 0, 1, "only 1 starts from the beginning");
  } else if (a.cmd.code == 405) {
    if (a.Lit(1) && a.P(1) < 0) a.Say(kWarning, "a negative step never fades the music out");
  } else if (a.cmd.code == 411) {
    a.Range(1, 1, 3, "there are effect channels 1 to 3 only; the command does nothing");
    if (a.Lit(2) && a.P(2) < 0) a.Say(kError, "effect " + std::to_string(a.P(2)) + " does not exist");
    if (a.Lit(2) && a.P(2) > 0) SoundFile(a, EffectFileName(a.P(2)));
    a.Range(3, 0, 1, "only 1 loops");
  }
}

void Arithmetic(const At& a) {
  const int code = a.cmd.code;
  if (a.Lit(1)) a.Say(kWarning, "P1 names no flag: the result is stored nowhere");
  if ((code == 505 || code == 506) && a.Lit(2) && a.P(2) == 0) a.Say(kWarning, "a division by 0 always gives 0");
  if (code == 507 && a.Lit(2) && a.P(2) <= 0) a.Say(kWarning, "a random number below " + std::to_string(a.P(2)) + " is always 0");
}

// Positions and label numbers a command names.
void Control(const At& a) {
  const int code = a.cmd.code;
  const CommandInfo* info = FindCommand(code);
  // A positionParam of 0 means the command names no position. 301 stays out because Message checks
  // its call itself, under the conditions in which it can happen.
  if (info && info->positionParam && code != 301 && a.Lit(info->positionParam))
    CheckTarget(a.c, a.p, a.index, a.P(info->positionParam), code <= 207 ? "the jump to" : "the call to", a.f);
  if (code == 221 || code == 222) {
    const int bank = code == 221 ? 2 : 3;
    if (ScriptsInBank(a.c, bank).empty())
      return a.Say(kError, "no command loads a script into bank " + std::to_string(bank));
    // These calls land in their bank whichever bank calls.
    if (code == 221 && !a.Lit(1)) return;
    const int local = code == 222 ? 0 : a.P(1);
    // CheckTarget does not fit here, as it reports a target outside the caller's bank. The
    // position is local to the bank and must exist in every script loaded there, because which one
    // is present at the call is not known.
    for (const Placed* in : ScriptsInBank(a.c, bank))
      if (local < 0 || local > in->last)
        a.Say(kError, "the call to position " + std::to_string(local) + " of bank " + std::to_string(bank) +
                          " lies past the last command of script " + std::to_string(in->script) + " there");
  }
  if (code == 601 || code == 602)
    if (a.Lit(1) && a.P(1) == 0) a.Say(kWarning, "script 0 is not remembered by a save: a loaded game does not reload it");
}

void SkipLabel(const At& a) {
  if (!a.Lit(1) || a.P(1) == 0) return;
  // The list cannot be empty while one of its commands is being checked, but its first entry has
  // to be the script of bank 1. A label in another bank does not count.
  const Placed& bank1 = a.c.placed.front();
  for (int i = 0; i <= bank1.last; ++i) {
    const ScriptCommand& cmd = bank1.commands[static_cast<size_t>(i)];
    if (cmd.code == kCmdLabel && cmd.p1 == a.P(1)) return;
  }
  a.Say(kError, "bank 1 has no label " + std::to_string(a.P(1)) + ": the key skip goes back to the start");
}

void CheckOne(const At& a) {
  const int code = a.cmd.code;
  const CommandInfo* info = FindCommand(code);
  if (!info) return a.Say(kWarning, "code " + std::to_string(code) + " is no command the game knows; it does nothing");
  FlagNumbers(a, info->params);
  if (code >= 501 && code <= 507) return Arithmetic(a);
  if (code == kCmdMessage) Message(a);
  if (code == kCmdChoice) Choice(a);
  if (code == kCmdSkipLabel) SkipLabel(a);
  Scene(a);
  Sound(a);
  Control(a);
}

std::set<std::u16string> VoicedSpeakers(const Content& c) {
  std::set<std::u16string> voiced;
  std::set<int> seen;
  for (const Placed& p : c.placed)
    for (int i = 0; i <= p.last; ++i) {
      const ScriptCommand& cmd = p.commands[static_cast<size_t>(i)];
      // Each message number is read once, however many commands show it, since the entry and its
      // voice do not change between them.
      if (cmd.code != kCmdMessage || !Literal(cmd, 1) || cmd.p1 <= 0 || !seen.insert(cmd.p1).second) continue;
      const MessageEntry m = ReadEntry(c, cmd.p1);
      if (!SpeakerOf(m).empty() && HasVoice(c, cmd.p1)) voiced.insert(m.lines[0]);
    }
  return voiced;
}

}  // namespace

void CheckCommands(Content& c, Findings& f) {
  const std::set<std::u16string> voiced = VoicedSpeakers(c);
  for (const Placed& p : c.placed)
    for (int i = 0; i <= p.last; ++i) {
      const ScriptCommand& cmd = p.commands[static_cast<size_t>(i)];
      if (cmd.code == 0) continue;
      CheckOne(At{c, p, i, cmd, f, voiced});
    }
}

}  // namespace polmea::check
