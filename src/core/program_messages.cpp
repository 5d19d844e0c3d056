// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/program_messages.h"

#include "core/game.h"

namespace polmea {

// The index is not checked: it holds because the header asserts that rows stand in enum order.
const ProgramMessageRow& ProgramMessageOf(ProgramMessage m) { return kProgramMessageRows[static_cast<size_t>(m)]; }

std::string FillProgramMessage(std::string_view text, const std::vector<std::string>& args) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // n is the argument wanted, or args.size() for "none". "%2" gives 1; "%0" wraps to a huge
    // value and a final '%' has no digit, so both are copied as they stand, like a mark with no
    // argument.
    const size_t n = i + 1 < text.size() && text[i] == '%' ? static_cast<size_t>(text[i + 1] - '1') : args.size();
    if (n < args.size()) {
      out += args[n];
      // Skips the digit; the loop's own step skips the '%'.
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

namespace {

// `reason` read as one of the file layer's texts (holding at most a %1).
bool FileReasonAs(const Game& g, ProgramMessage m, std::string_view reason, std::string& said) {
  const std::string_view text = ProgramMessageOf(m).text;
  const size_t hole = text.find("%1");
  const std::string_view head = text.substr(0, hole);
  const std::string_view tail = hole == std::string_view::npos ? std::string_view() : text.substr(hole + 2);
  // The length test keeps head and tail from overlapping in a short reason. For "shorter than 320
  // bytes" the head takes 13 characters and the tail 6 of 22, which leaves "320".
  if (hole == std::string_view::npos ? reason != text
                                     : reason.size() < head.size() + tail.size() || !reason.starts_with(head) ||
                                           !reason.ends_with(tail))
    return false;
  const std::string filled(hole == std::string_view::npos
                               ? std::string_view()
                               : reason.substr(head.size(), reason.size() - head.size() - tail.size()));
  said = ProgramText(g, m, {filled});
  return true;
}

}  // namespace

std::string FileReasonText(const Game& g, const std::string& reason) {
  // "NAME: reason" keeps its name as it is.
  const size_t colon = reason.find(": ");
  // "cannot write: " holds the separator itself, so without this test it would be taken for a
  // file's name and the reason would not be recognised.
  const bool named = colon != std::string::npos && !reason.starts_with("cannot write: ");
  const std::string name = named ? reason.substr(0, colon + 2) : std::string();
  const std::string_view bare = std::string_view(reason).substr(name.size());
  std::string said;
  for (ProgramMessage m : {ProgramMessage::FileUnopenable, ProgramMessage::FileUnreadable,
                           ProgramMessage::FileShorterThan, ProgramMessage::FileRangePastEnd,
                           ProgramMessage::FileUnwritable})
    if (FileReasonAs(g, m, bare, said)) return name + said;
  return reason;
}

void ReportMessage(Game& g, ProgramMessage m, const std::vector<std::string>& args) {
  g.host.ProgramMessageBox(ProgramMessageOf(m), args);
}

void ReportMessageOnce(Game& g, ProgramMessage m, const std::vector<std::string>& args) {
  // The key includes the arguments, so the same message about another file is still shown. Being
  // English, it does not depend on the host's language.
  if (g.reportedOnce.insert(EnglishText({m, args})).second) ReportMessage(g, m, args);
}

}  // namespace polmea
