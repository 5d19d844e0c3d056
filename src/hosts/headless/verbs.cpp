// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/headless/verbs.h"

#include <array>
#include <iostream>
#include <map>
#include <optional>

#include "flow/state_json.h"
#include "hosts/headless/headless_run.h"

namespace polmea {

// Turns one parsed line of the events file into calls on the headless host. RunVerb matches the
// first word against kVerbs and calls that row's handler, which checks its words and then drives
// the host or its session. Errors leave as a RunFailure prefixed with Where(line), so no handler
// goes on after Usage or Fail. Some handlers run ticks themselves, while others only set input for
// a later tick to pick up. EventsHelp prints the same table, which keeps dispatch and help in
// step.
void VerbCall::Usage() const { throw RunFailure{Where(line) + "usage: " + std::string(verb.usage)}; }

void VerbCall::Fail(const std::string& what) const { throw RunFailure{Where(line) + what}; }

namespace {

// Word `i` as a count or a number of milliseconds.
long long Count(const VerbCall& c, size_t i) {
  long long n = 0;
  // The size test comes first so that words()[i] is not read past the end. Zero passes, and `ticks
  // 0` then runs nothing.
  if (c.words().size() <= i || !ParseInt(c.words()[i], n) || n < 0) c.Usage();
  return n;
}

void Ticks(const VerbCall& c) {
  const long long count = Count(c, 1);
  c.host.CheckAsked(count, false, "ticks " + c.words()[1]);
  // A game that closes midway ends the loop early without an error, unlike `until`.
  for (long long i = 0; i < count && !c.host.Closed(); ++i) c.host.RunTick();
}

void Wait(const VerbCall& c) {
  const long long ms = Count(c, 1);
  c.host.CheckAsked(ms, true, "wait " + c.words()[1]);
  // Time is measured from here in whole ticks, so the wait may overshoot: if each tick moves the
  // clock by 16 ms, `wait 40` runs three ticks and ends at 48.
  const uint64_t start = c.host.ElapsedMs();
  while (static_cast<long long>(c.host.ElapsedMs() - start) < ms && !c.host.Closed()) c.host.RunTick();
}

void Until(const VerbCall& c) {
  const auto& w = c.words();
  long long task = 0, max = 100000;
  if (w.size() < 3 || w[1] != "task" || !ParseInt(w[2], task) || (w.size() > 3 && !ParseInt(w[3], max))) c.Usage();
  // Only a MAX written on the line is held against the run's limit; the default is not, so a run
  // with a smaller limit may still use `until` without one.
  if (w.size() > 3) c.host.CheckAsked(max, false, "until task " + w[2] + " " + w[3]);
  for (long long i = 0; c.host.session().Task() != task; ++i) {
    // The loop condition tests the task before this bound, so a task already reached passes even
    // with MAX 0, and with MAX 3 the third tick may still reach it.
    if (i >= max || c.host.Closed())
      c.Fail("task " + std::to_string(task) + " not reached in " + std::to_string(max) + " ticks (task is " +
             std::to_string(c.host.session().Task()) + ")");
    c.host.RunTick();
  }
}

// `mouse X Y`, and `click [X Y]`, which moves there first.
void Pointer(const VerbCall& c) {
  const auto& w = c.words();
  const bool click = c.verb.name == "click";
  long long x = 0, y = 0;
  // Only `click` may leave the coordinates out; it then acts where the pointer already is.
  if (w.size() == 3 && ParseInt(w[1], x) && ParseInt(w[2], y)) c.host.MovePointer(static_cast<int>(x), static_cast<int>(y));
  else if (!(click && w.size() == 1)) c.Usage();
  // This only adds to a counter and runs no tick, so two `click` lines in a row leave two clicks
  // waiting.
  if (click) c.host.QueueClick();
}

std::optional<Key> KeyByName(const std::string& name) {
  if (name == "return") return Key::Return;
  if (name == "ctrl") return Key::Ctrl;
  if (name == "space") return Key::Space;
  return std::nullopt;
}

// `hold`, `release` and `press` of one of the game's three keys.
void GameKey(const VerbCall& c) {
  // A wrong number of words and an unknown key name both end as nullopt, and so share the usage
  // error below.
  auto key = c.words().size() == 2 ? KeyByName(c.words()[1]) : std::nullopt;
  if (!key) c.Usage();
  if (c.verb.name == "hold") c.host.Hold(*key, true);
  if (c.verb.name == "release") c.host.Hold(*key, false);
  if (c.verb.name == "press") {
    c.host.Press(*key);
    // A pressed key lasts for the next tick only, so that tick is run here. A `press` therefore
    // costs a tick, while `hold` and `release` cost none.
    c.host.RunTick();
  }
}

void Menu(const VerbCall& c) {
  const auto& w = c.words();
  if (w.size() < 2) c.Usage();
  // Names such as T1 answer the title load menu, which takes its own `menu` line as a reply. One
  // that arrives here has no such menu waiting for it.
  if (w[1].size() > 1 && w[1][0] == 'T') c.Fail("the title load menu is not open");
  c.host.GameMenu(c.line);
}

// The right button on the picture: the game menu opens when attached, and
// is dismissed without a choice.
void RightClick(const VerbCall& c) {
  if (c.words().size() != 1) c.Usage();
  c.host.RightClick();
}

// The keys of the desktop that stand for a mouse action: the log keys, and
// the arrows that move the pointer to the next hit area.
void DesktopKey(const VerbCall& c) {
  static const std::map<std::string, Direction> arrows = {
      {"left", Direction::Left}, {"right", Direction::Right}, {"up", Direction::Up}, {"down", Direction::Down}};
  const auto& w = c.words();
  auto arrow = w.size() == 2 ? arrows.find(w[1]) : arrows.end();
  // These keys need only the session. What the quick save and quick load return is dropped, so
  // their result cannot fail the run.
  static const std::map<std::string, void (*)(Session&)> others = {
      {"f5", [](Session& s) { (void)s.QuickSaveKey(); }},
      {"f9", [](Session& s) { (void)s.QuickLoadKey(); }},
      {"a", [](Session& s) { s.AutoForwardKey(); }},
      {"v", [](Session& s) { s.SwitchSpeech(); }},
      {"r", [](Session& s) { s.RepeatSpeech(); }},
  };
  auto other = w.size() == 2 ? others.find(w[1]) : others.end();
  // Past this test the word is a page key, an arrow or an entry of `others`, which is why the last
  // branch below may dereference `arrow` unchecked.
  if (w.size() != 2 || (w[1] != "pageup" && w[1] != "pagedown" && arrow == arrows.end() && other == others.end()))
    c.Usage();
  if (w[1] == "pageup") c.host.LogKey(true);
  else if (w[1] == "pagedown") c.host.LogKey(false);
  else if (other != others.end()) other->second(c.host.session());
  else c.host.StepPointer(arrow->second);
}

// A gamepad button pressed for one tick.
void Pad(const VerbCall& c) {
  static const std::map<std::string, PadButton> buttons = {
      {"a", PadButton::A},   {"b", PadButton::B},         {"x", PadButton::X},
      {"y", PadButton::Y},   {"start", PadButton::Start}, {"rb", PadButton::RightShoulder}, {"lb", PadButton::LeftShoulder},
      {"up", PadButton::Up}, {"down", PadButton::Down},   {"left", PadButton::Left},
      {"right", PadButton::Right}};
  auto b = c.words().size() == 2 ? buttons.find(c.words()[1]) : buttons.end();
  if (b == buttons.end()) c.Usage();
  // Down before the tick and up after it: the tick has to run between the two calls for the game
  // to meet the button held, and without the second call the mapper would not learn of the
  // release.
  c.host.Pad().Button(b->second, true);
  c.host.RunTick();
  c.host.Pad().Button(b->second, false);
}

void Final(const VerbCall& c) {
  if (c.words().size() != 3) c.Usage();
  // Nothing is written yet. The host keeps the two names and the current line, so a later `final`
  // replaces an earlier one.
  c.host.SetFinal(c.words()[1], c.words()[2]);
}

// `history open|close`: the history window; the game stands still while
// it is open.
void History(const VerbCall& c) {
  const auto& w = c.words();
  if (w.size() != 2 || (w[1] != "open" && w[1] != "close")) c.Usage();
  // Opening can be refused, which gives a note on stderr and lets the run go on.
  if (w[1] == "close") c.host.session().CloseHistory();
  else if (!c.host.session().OpenHistory()) std::cerr << Where(c.line) << "the history opens only at a message or choice; nothing happens\n";
}

// `answer`, `options` and `dismiss` are read by the dialog or menu they
// reply to; met here, nothing is open.
void Reply(const VerbCall& c) { c.Fail(std::string(c.verb.name) + " replies to a dialog or menu, but none is open"); }

void Close(const VerbCall& c) {
  // A greyed Close is a note, not a failure. `quit` skips this test and goes straight to the same
  // host call.
  if (!c.host.CloseEnabled()) std::cerr << Where(c.line) << "the Close command is greyed; nothing happens\n";
  else c.host.Close();
}

void Quit(const VerbCall& c) { c.host.Close(); }

// `shot FILE` and `state FILE`.
void Write(const VerbCall& c) {
  if (c.words().size() != 2) c.Usage();
  const std::string& file = c.words()[1];
  // A shot that cannot be written fails later, in FinishShot, whereas `state` is written before
  // this handler returns and fails on its own line.
  if (c.verb.name == "shot") return c.host.StartShot(file);
  if (const std::string err = c.host.WriteState(file); !err.empty()) c.Fail(err);
}

void Expect(const VerbCall& c) {
  // A shot still being written is waited for first, so its failure is reported ahead of a failed
  // expectation that would otherwise end the run and hide it.
  c.host.FinishShot();
  if (std::string err = c.host.session().Expect(c.words()); !err.empty()) c.Fail(err);
}

// `setting NAME VALUE`: a setting of the program for the rest of the run.
void Setting(const VerbCall& c) {
  // SetSetting gets the words without the verb, so a bare `setting` hands it an empty list. The +
  // 1 is valid because RunVerb has already matched words[0].
  const std::vector<std::string> words(c.words().begin() + 1, c.words().end());
  if (std::string err = c.host.session().SetSetting(words); !err.empty()) c.Fail(err);
}

// The order of the rows is the order of the help. Rows that share a handler are told apart there
// by verb.name, so renaming one such as `click` or `hold` means changing the comparison in its
// handler too.
constexpr std::array kVerbs = {
    Verb{"ticks", "ticks N", "run N main ticks", Ticks},
    Verb{"wait", "wait MS", "run ticks until the clock has moved on by at least MS ms", Wait},
    Verb{"until", "until task N [MAX]", "run ticks until TaskNo is N; fails after MAX ticks (100000)", Until},
    Verb{"mouse", "mouse X Y", "move the pointer to the picture point (X, Y)", Pointer},
    Verb{"click", "click [X Y]", "the left button at the next message processing, moved to (X, Y) first", Pointer},
    Verb{"hold", "hold return|ctrl|space", "the key down for the ticks that follow", GameKey},
    Verb{"release", "release return|ctrl|space", "the key up again", GameKey},
    Verb{"press", "press return|ctrl|space", "the key down for one tick", GameKey},
    Verb{"menu", "menu ITEM [ITEM ...]",
         "right-click and choose items by name: N1 .. N10, Exit1, S1 .. S16\n"
         "(after N5), L1 .. L16 (after N6); menu T1 .. T16 answers the title load menu",
         Menu},
    Verb{"rightclick", "rightclick", "the right button on the picture; an opened menu is dismissed", RightClick},
    Verb{"key", "key pageup|pagedown|left|right|up|down|f5|f9|a|v|r",
         "a key of the window: the log (pageup past its oldest message opens\n"
         "the history, pagedown closes it), the pointer to the next thing to\n"
         "click, quick save (f5), quick load of slot 1 (f9), auto-forward (a),\n"
         "self-voicing on or off (v), the last thing said again (r)", DesktopKey},
    Verb{"history", "history open|close", "the history window; the game stands still while it is open", History},
    Verb{"pad", "pad a|b|x|y|start|rb|lb|up|down|left|right", "a gamepad button pressed for one tick", Pad},
    Verb{"answer", "answer ok|cancel", "the reply to the confirmation dialog", Reply},
    Verb{"options", "options NAME=V ... ok|cancel", "the reply to the options dialog; NAME is MsgSpeedNormal,\n"
         "EffectOn, FullScreenOn, VoiceOn, BgmOn or SeOn, V is 0 or 1", Reply},
    Verb{"dismiss", "dismiss", "closes the title load menu without a choice", Reply},
    Verb{"close", "close", "the window's Close command (nothing while it is greyed);\n"
         "the next line replies", Close},
    Verb{"quit", "quit", "the game asks its window to close; the next line replies", Quit},
    Verb{"shot", "shot FILE", "write the picture as a 640x480 PNG", Write},
    Verb{"state", "state FILE", "write the state as JSON", Write},
    Verb{"final", "final STATE_FILE SHOT_FILE", "the state and picture written at the end, or just before\n"
         "a confirmed close", Final},
    Verb{"expect", "expect WHAT ==|!= V", "WHAT is task, pos, flag N, sysflag N or music; a failed one ends the run",
         Expect},
    Verb{"setting", "setting NAME VALUE",
         "a setting of the program for the rest of the run: textspeed PERCENT, autoforward on|off,\n"
         "autoforward-delay MS, volume music|effects|voices|all N, speech on|off, speech-voiced on|off,\n"
         "confirm on|off, skip-read-only on|off",
         Setting},
};

// RunVerb stops at the first match, so a second row of the same name would never run.
constexpr bool NamesUnique() {
  for (size_t i = 0; i < kVerbs.size(); ++i)
    for (size_t j = i + 1; j < kVerbs.size(); ++j)
      if (kVerbs[i].name == kVerbs[j].name) return false;
  return true;
}
static_assert(NamesUnique(), "a verb is in the table twice");

constexpr bool UsageStartsWithName() {
  // substr stops at the end of the usage, so a usage shorter than its name compares unequal
  // instead of failing.
  for (const Verb& v : kVerbs)
    if (v.usage.substr(0, v.name.size()) != v.name || v.run == nullptr) return false;
  return true;
}
static_assert(UsageStartsWithName(), "a verb's usage begins with its name, and every verb has a handler");

}  // namespace

std::span<const Verb> Verbs() { return kVerbs; }

// The line must hold at least one word, since words[0] is read untested. The VerbCall only refers
// to the host, line and row and ends with the call, so a handler must not keep it.
void RunVerb(HeadlessHost& host, const EventLine& e) {
  const std::string& op = e.words[0];
  for (const Verb& v : kVerbs)
    if (v.name == op) return v.run(VerbCall{host, e, v});
  throw RunFailure{Where(e) + "unknown event \"" + op + "\""};
}

std::string EventsHelp() {
  constexpr size_t kColumn = 44;
  std::string out;
  for (const Verb& v : kVerbs) {
    std::string line = "  " + std::string(v.usage);
    // A usage that reaches the column puts its meaning on the next line. "  ticks N" has 9
    // characters and gets 35 spaces.
    line += line.size() < kColumn ? std::string(kColumn - line.size(), ' ') : "\n" + std::string(kColumn, ' ');
    // A meaning of two lines goes on under itself.
    for (char ch : v.meaning) line += ch == '\n' ? "\n" + std::string(kColumn, ' ') : std::string(1, ch);
    out += line + "\n";
  }
  return out;
}

}  // namespace polmea
