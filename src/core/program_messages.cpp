// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/program_messages.h"

#include "core/game.h"

namespace polmea {

const ProgramMessageRow& ProgramMessageOf(ProgramMessage m) { return kProgramMessageRows[static_cast<size_t>(m)]; }

std::string FillProgramMessage(std::string_view text, const std::vector<std::string>& args) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const size_t n = i + 1 < text.size() && text[i] == '%' ? static_cast<size_t>(text[i + 1] - '1') : args.size();
    if (n < args.size()) {
      out += args[n];
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string EnglishText(const ProgramNote& note) {
  return FillProgramMessage(ProgramMessageOf(note.message).text, note.args);
}

std::string ProgramText(const Game& g, ProgramMessage m, const std::vector<std::string>& args) {
  return g.host.ProgramText(ProgramMessageOf(m), args);
}

void ReportMessage(Game& g, ProgramMessage m, const std::vector<std::string>& args) {
  g.host.ProgramMessageBox(ProgramMessageOf(m), args);
}

void ReportMessageOnce(Game& g, ProgramMessage m, const std::vector<std::string>& args) {
  if (g.reportedOnce.insert(EnglishText({m, args})).second) ReportMessage(g, m, args);
}

}  // namespace polmea
