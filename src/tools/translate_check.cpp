// SPDX-License-Identifier: GPL-3.0-or-later
// polmea-tool translate check: what a pack leaves untranslated, what it
// cannot fit into the window, and what it no longer needs.

#include <map>

#include "core/game_texts.h"
#include "core/translation.h"
#include "platform/half_width.h"
#include "platform/utf.h"
#include "text/message_archive.h"
#include "tools/translate_tool.h"

namespace polmea {

namespace fs = std::filesystem;

namespace {

// Compares a translation pack with templates built afresh from the game and gathers the
// differences as findings. CheckPack loads the messages and the pack, then gives each PO file and
// its template to Checker::Compare, which pairs entries by context and passes message texts on to
// Fit for measuring. The layout read from the pack decides the unit of every width and limit. A
// game or pack that cannot be loaded ends the check through `fatal`; an unreadable PO file becomes
// findings, and the other file is still checked.
constexpr int kChoiceRows = 4;  // of a message of five lines, the first four are rows

// A line's width in half cells for a half-width pack, in units (cells) for
// a full-width one, and what a line holds in the same measure; measured and
// wrapped as the game lays the line out.
int Width(const std::u16string& line, TextLayout layout) {
  return layout == TextLayout::FullWidth ? static_cast<int>(line.size()) : LineHalfCells(line);
}
int LineLimit(TextLayout layout) { return layout == TextLayout::FullWidth ? kMessageLineUnits : kLineHalfCells; }

// The lines a half-width message takes once its lines are wrapped at spaces
// to the window; a word wider than a line counts as too long (-1).
int WrappedLines(const std::vector<std::u16string>& lines, TextLayout layout) {
  for (const std::u16string& line : lines) {
    // Passing `end` by one steps over the space and also ends the loop after the last word. For
    // "ab cd" the words are 0 to 2 and 3 to 5, then start is 6, beyond the size of 5. An empty
    // line gives one empty word of width 0.
    size_t start = 0;
    while (start <= line.size()) {
      size_t end = line.find(u' ', start);
      if (end == std::u16string::npos) end = line.size();
      if (Width(line.substr(start, end - start), layout) > LineLimit(layout)) return -1;
      start = end + 1;
    }
  }
  // Reached only when every single word fits a line, so the count comes from breaking at spaces
  // alone.
  return static_cast<int>(LayOutLines(lines, MessageUse::Message, layout).size());
}

// Holds a reference to the caller's list, so it must not outlive that vector. Findings keep the
// order in which they are said.
struct Checker {
  TextLayout layout;
  std::vector<TranslateFinding>& out;
  void Say(bool error, const std::string& file, const std::string& context, const std::string& what) {
    out.push_back({error, file, context, what});
  }

  // Choices are held to the original's row count, because each line is a row to pick. Other
  // messages are held to the window: by wrapped line count in a half-width pack, by the lines as
  // written in a full-width one. One text can give several findings.
  void Fit(const std::string& ctx, const std::vector<std::u16string>& was, const std::vector<std::u16string>& now,
           bool choice) {
    const std::string f = "messages.po";
    const int limit = LineLimit(layout);
    const std::string measure = layout == TextLayout::FullWidth ? " characters" : " half-width cells";
    if (choice) {
      if (now.size() != was.size())
        Say(true, f, ctx, "the choice has " + std::to_string(was.size()) + " rows and the translation " +
                              std::to_string(now.size()) + " lines: keep one line a row (the original is shown)");
      for (size_t r = 0; r < now.size() && r < static_cast<size_t>(kChoiceRows); ++r)
        if (Width(now[r], layout) > limit)
          Say(true, f, ctx, "row " + std::to_string(r + 1) + " is " + std::to_string(Width(now[r], layout)) +
                                measure + " wide; a choice row holds " + std::to_string(limit));
      return;
    }
    if (layout == TextLayout::HalfWidth) {
      const int wrapped = WrappedLines(now, layout);
      if (wrapped < 0 || wrapped > kMessageLines)
        Say(true, f, ctx, wrapped < 0 ? "a word is wider than a line of " + std::to_string(limit) + measure
                                      : "wrapped to the window it takes " + std::to_string(wrapped) +
                                            " lines; the window holds " + std::to_string(kMessageLines));
    } else {
      if (now.size() > static_cast<size_t>(kMessageLines))
        Say(true, f, ctx, "it has " + std::to_string(now.size()) + " lines; the window holds " +
                              std::to_string(kMessageLines));
      for (size_t r = 0; r < now.size(); ++r)
        if (Width(now[r], layout) > limit)
          Say(true, f, ctx, "line " + std::to_string(r + 1) + " is " + std::to_string(Width(now[r], layout)) +
                                measure + " long; a line holds " + std::to_string(limit));
    }
    // Fewer lines are fine in a half-width pack, where the text is wrapped anyway. From 3 lines to
    // 2 is silent there but a warning in a full-width pack; from 3 to 4 is a warning in both.
    if (now.size() != was.size() && !(layout == TextLayout::HalfWidth && now.size() < was.size()))
      Say(false, f, ctx, "the original has " + std::to_string(was.size()) + " lines and the translation " +
                             std::to_string(now.size()) + ": the line breaks are not kept");
  }

  // The entries of one file against its template.
  void Compare(const std::string& file, const PoFile& pot, const PoFile& po,
               const std::map<std::string, const TemplateMessage*>& messages) {
    // Live entries by context; when two share one, the later entry wins. The pointers lead into
    // `po`, which stays unchanged throughout the method.
    std::map<std::string, const PoEntry*> pack;
    for (const PoEntry& e : po.entries)
      if (!e.obsolete && e.context) pack[*e.context] = &e;
    for (const PoEntry& t : pot.entries) {
      // Relies on every template entry having a context, as both template builders set one.
      auto it = pack.find(*t.context);
      const PoEntry* e = it == pack.end() ? nullptr : it->second;
      // Matched entries leave the map, so what remains after this loop is what the template does
      // not know.
      if (e) pack.erase(it);
      if (!e || e->msgstr.empty()) {
        Say(true, file, *t.context, e ? "untranslated" : "missing from the pack (run translate update)");
        continue;
      }
      // No `continue` here: a fuzzy entry is still compared with the original and measured, so its
      // other problems show in the same run.
      if (e->fuzzy) Say(false, file, *t.context, "fuzzy: the game shows the original until it is confirmed");
      if (e->msgid != t.msgid)
        Say(false, file, *t.context, "the original has changed since it was translated (run translate update)");
      // The map has keys of the form "message 12" only. A text with another kind of context is not
      // found and so is not measured.
      auto m = messages.find(*t.context);
      if (m != messages.end())
        Fit(*t.context, m->second->lines, SplitLines(FromUtf8(e->msgstr).value_or(u"")), m->second->choice);
    }
    for (const PoEntry& e : po.entries)
      if (e.obsolete) Say(false, file, e.context.value_or(""), "obsolete: the game no longer has this text");
    for (const auto& [context, e] : pack)
      Say(false, file, context, "obsolete: the game has no text of this context");
  }
};

}  // namespace

// Gives for example "messages.po: message 12: error: untranslated"; an empty context is left out
// along with its colon.
std::string TranslateFinding::ToString() const {
  return file + ": " + (context.empty() ? "" : context + ": ") + (error ? "error: " : "warning: ") + what;
}

// `fatal` is written only on failure, so the caller must pass it in empty to tell the outcomes
// apart. The early returns use the comma operator to set it and give back the still empty list.
std::vector<TranslateFinding> CheckPack(const fs::path& game, const fs::path& pack, std::string& fatal) {
  std::vector<TranslateFinding> out;
  GameMessages messages = ReadGameMessages(game);
  if (!messages.error.empty()) return fatal = messages.error, out;
  TranslationLoad load = ReadTranslation(pack, pack.filename().string(), [](const std::string&) { return true; });
  // Taking the front relies on at least one problem being listed whenever no pack comes back.
  if (!load.pack) return fatal = EnglishText(load.problems.front()), out;
  Checker c{load.pack->layout, out};
  for (const ProgramNote& note : load.problems)
    if (std::string p = EnglishText(note); p.find("pack.ini") != std::string::npos) c.Say(false, "pack.ini", "", p);
  // Points into `messages`, which must stay alive and unchanged until the comparisons are done.
  std::map<std::string, const TemplateMessage*> byContext;
  for (const TemplateMessage& m : messages.messages) byContext["message " + std::to_string(m.number)] = &m;
  const std::pair<const char*, PoFile> files[] = {{"messages.po", MessagesTemplate(messages)},
                                                  {"game.po", GameTextsTemplate()}};
  for (const auto& [name, pot] : files) {
    PoReadResult po = ReadPoFile(pack / name);
    // Comparing a file that did not parse would report its texts as missing, so only the parse
    // errors are listed.
    if (!po.ok()) {
      for (const PoError& e : po.errors) c.Say(true, name, "", e.ToString());
      continue;
    }
    c.Compare(name, pot, po.file, byContext);
  }
  return out;
}

}  // namespace polmea
