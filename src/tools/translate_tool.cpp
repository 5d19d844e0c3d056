// SPDX-License-Identifier: GPL-3.0-or-later
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <iostream>

#include "core/translation.h"
#include "platform/files.h"
#include "platform/utf.h"
#include "text/message_archive.h"
#include "text/choice.h"
#include "tools/message_source.h"
#include "tools/tool_usage.h"
#include "tools/translate_tool.h"

namespace polmea {

namespace fs = std::filesystem;

namespace {

int Usage() { return PrintUsage(kTranslateToolUsage, false); }

int Fail(const std::string& what) {
  std::cerr << "polmea-tool: " << what << "\n";
  return 1;
}

// Writes the two templates of `game` into `dir`.
int WriteTemplates(const fs::path& game, const fs::path& dir) {
  GameMessages messages = ReadGameMessages(game);
  if (!messages.error.empty()) return Fail(messages.error);
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) return Fail("cannot make " + dir.string() + ": " + ec.message());
  for (const auto& [name, po] : {std::pair{"messages.pot", MessagesTemplate(messages)},
                                 std::pair{"game.pot", GameTextsTemplate()}})
    if (std::string err = WritePoFile(dir / name, po); !err.empty()) return Fail((dir / name).string() + ": " + err);
  return 0;
}

int Template(const std::vector<std::string>& args) {
  if (args.size() != 4 || args[2] != "-o") return Usage();
  return WriteTemplates(args[1], args[3]);
}

int Check(const std::vector<std::string>& args) {
  if (args.size() != 3) return Usage();
  std::string fatal;
  const std::vector<TranslateFinding> findings = CheckPack(args[1], args[2], fatal);
  if (!fatal.empty()) return Fail(fatal);
  size_t errors = 0;
  for (const TranslateFinding& f : findings) {
    std::cout << f.ToString() << "\n";
    errors += f.error ? 1 : 0;
  }
  std::cout << errors << " error" << (errors == 1 ? "" : "s") << ", " << findings.size() - errors << " warning"
            << (findings.size() - errors == 1 ? "" : "s") << "\n";
  return errors ? 1 : 0;
}

// Runs a program with these words, no shell in between; its exit status,
// or 127 when it cannot be started.
int RunProgram(const std::vector<std::string>& words) {
  std::vector<char*> argv;
  for (const std::string& w : words) argv.push_back(const_cast<char*>(w.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid < 0) return 127;
  if (pid == 0) {
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return 127;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

// msgmerge brings each PO file of the pack up to today's template: new
// texts come in untranslated, changed ones fuzzy with their previous
// original, removed ones obsolete. A file the pack lacks starts as the
// template.
int Update(const std::vector<std::string>& args) {
  if (args.size() != 3) return Usage();
  const fs::path pack = args[2];
  std::string pattern = (fs::temp_directory_path() / "polmea-translate-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return Fail("cannot make a temporary folder");
  const fs::path templates = pattern;
  int status = WriteTemplates(args[1], templates);
  for (const char* name : {"messages", "game"}) {
    if (status) break;
    const fs::path po = pack / (std::string(name) + ".po"), pot = templates / (std::string(name) + ".pot");
    std::error_code ec;
    if (!fs::exists(po, ec)) {
      fs::create_directories(pack, ec);
      fs::copy_file(pot, po, ec);
      if (ec) status = Fail("cannot write " + po.string() + ": " + ec.message());
      continue;
    }
    const int merged = RunProgram({"msgmerge", "--quiet", "--previous", "--update", "--backup=off", po.string(),
                                   pot.string()});
    if (merged == 127) status = Fail("msgmerge (GNU gettext) cannot be run: is gettext installed?");
    else if (merged) status = Fail("msgmerge could not merge " + po.string());
  }
  std::error_code ec;
  fs::remove_all(templates, ec);
  return status;
}

// The message source of the archive with the pack's texts in place of the
// originals, where the game would show them.
// The archive's lines hold 24 units whatever the pack's layout, so a text
// that does not fit them keeps the archive's text, as the game does; that is
// said.
std::string TranslatedSource(const GameMessages& game, const Translation& t) {
  std::string source;
  for (const TemplateMessage& m : game.messages) {
    std::vector<std::u16string> lines = m.lines;
    if (auto it = t.messages.find(m.number); it != t.messages.end()) {
      std::vector<std::u16string> now = SplitLines(it->second);
      const std::string misfit = TranslationMisfit(now, static_cast<int>(lines.size()),
                                                   m.choice ? MessageUse::Choice : MessageUse::Message,
                                                   TextLayout::FullWidth);
      if (misfit.empty()) lines = std::move(now);
      else std::cerr << "polmea-tool: the translation of message " << m.number << " " << misfit
                     << "; the original is kept\n";
    }
    source += "== " + std::to_string(m.number) + "\n";
    // A backslash first takes every line exactly as it stands.
    for (const std::u16string& line : lines) source += "\\" + ToUtf8(line) + "\n";
  }
  return source;
}

int Build(const std::vector<std::string>& args) {
  if (args.size() != 5 || args[3] != "-o") return Usage();
  GameMessages game = ReadGameMessages(args[1]);
  if (!game.error.empty()) return Fail(game.error);
  TranslationLoad load = ReadTranslation(args[2], fs::path(args[2]).filename().string(),
                                         [](const std::string&) { return true; });
  for (const ProgramNote& p : load.problems) std::cerr << "polmea-tool: " << EnglishText(p) << "\n";
  if (!load.pack) return 1;
  MessageBuild b = BuildMessages(TranslatedSource(game, *load.pack), "the translated archive");
  if (!b.error.empty()) return Fail(b.error);
  const fs::path dir = args[4];
  std::error_code ec;
  fs::create_directories(dir, ec);
  auto target = [&](const std::string& name) { return FindGameFile(dir, name).value_or(dir / name); };
  for (auto [name, bytes] : {std::pair{"MESSAGE.HED", &b.archive.hed}, std::pair{"MESSAGE.DAT", &b.archive.dat}})
    if (std::string err = WriteFileSafely(target(name), bytes->data(), bytes->size()); !err.empty())
      return Fail((dir / name).string() + ": " + err);
  return 0;
}

}  // namespace

const char kTranslateToolUsage[] =
    "polmea-tool translate template GAME -o DIR\n"
    "polmea-tool translate check GAME PACKDIR\n"
    "polmea-tool translate update GAME PACKDIR\n"
    "polmea-tool translate build GAME PACKDIR -o DIR";

int TranslateTool(const std::vector<std::string>& args) {
  if (args.size() == 1 && IsHelpRequest(args[0])) return PrintUsage(kTranslateToolUsage, true);
  if (args.empty()) return Usage();
  if (args[0] == "template") return Template(args);
  if (args[0] == "check") return Check(args);
  if (args[0] == "update") return Update(args);
  if (args[0] == "build") return Build(args);
  return Usage();
}

}  // namespace polmea
