// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The events language: one row per verb, its name, its usage, what it does
// and the handler that carries it out. The run dispatches on it, and
// `polmea --help-events` (and so the README) lists it, so the list is the
// language. A new verb is one handler and one row.

#include <span>
#include <string>
#include <string_view>

#include "hosts/headless/events_file.h"

namespace polmea {

class HeadlessHost;
struct Verb;

// One event being run, with what its handler needs to say it is wrong.
struct VerbCall {
  HeadlessHost& host;
  const EventLine& line;
  const Verb& verb;

  const std::vector<std::string>& words() const { return line.words; }
  // Fails the run with the verb's usage.
  [[noreturn]] void Usage() const;
  [[noreturn]] void Fail(const std::string& what) const;
};

using VerbFn = void (*)(const VerbCall&);

struct Verb {
  std::string_view name;
  std::string_view usage;    // as an error names it: "ticks N"
  std::string_view meaning;  // one line for the list
  VerbFn run;
};

std::span<const Verb> Verbs();

// Runs one event; an unknown verb fails the run.
void RunVerb(HeadlessHost& host, const EventLine& e);

// The list of events, one verb's usage and meaning a line.
std::string EventsHelp();

}  // namespace polmea
