// SPDX-License-Identifier: GPL-3.0-or-later
// polmea-tool: builds, lists, dumps, extracts and checks the game's content files.

#include <new>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "tools/picture_tool.h"
#include "tools/tool_usage.h"
#include "tools/save_tool.h"
#include "tools/script_tool.h"
#include "tools/content_check.h"
#include "tools/message_tool.h"
#include "tools/translate_tool.h"
#include "tools/routes.h"

namespace {

struct Subcommand {
  std::string_view name;
  const char* usage;
  int (*run)(const std::vector<std::string>&);
};

constexpr Subcommand kSubcommands[] = {
    {"script", polmea::kScriptToolUsage, polmea::ScriptTool},
    {"pictures", polmea::kPicturesToolUsage, polmea::PicturesTool},
    {"messages", polmea::kMessagesToolUsage, polmea::MessagesTool},
    {"save", polmea::kSaveToolUsage, polmea::SaveTool},
    {"check", polmea::kCheckToolUsage, polmea::CheckTool},
    {"translate", polmea::kTranslateToolUsage, polmea::TranslateTool},
    {"routes", polmea::kRoutesToolUsage, polmea::RoutesTool},
};

int Usage(bool asked) {
  std::string lines;
  for (const Subcommand& c : kSubcommands) lines += std::string(c.usage) + "\n";
  lines.pop_back();
  return polmea::PrintUsage(lines, asked);
}

}  // namespace

int main(int argc, char** argv) {
  bool help = false, version = false;
  const std::vector<polmea::CommandOption> options = {
      {"help", "", "show the usage and exit", polmea::OptionUse::kAlone, polmea::TakeSwitch(help), false, 'h'},
      {"version", "", "show the version and exit", polmea::OptionUse::kAlone, polmea::TakeSwitch(version)},
  };
  // A subcommand's own options come after its name, and are its to read.
  const polmea::ParsedLine parsed = polmea::ParseCommandLine(argc, argv, options, true);
  if (!parsed.error.empty()) {
    std::cerr << "polmea-tool: " << parsed.error << "\n";
    return Usage(false);
  }
  if (help || version) {
    if (!parsed.words.empty() || (help && version)) return Usage(false);
    if (version) return std::cout << polmea::VersionText("polmea-tool"), 0;
    return Usage(true);
  }
  if (parsed.words.empty()) return Usage(false);
  const std::string& what = parsed.words[0];
  if (what == "help") return Usage(parsed.words.size() == 1);
  const std::vector<std::string> args(parsed.words.begin() + 1, parsed.words.end());
  // A source within the archives' limits can still ask for more memory than
  // the machine has: that is said, not a crash.
  try {
    for (const Subcommand& c : kSubcommands)
      if (what == c.name) return c.run(args);
  } catch (const std::bad_alloc&) {
    std::cerr << "polmea-tool: not enough memory for " << what << " " << (args.empty() ? "" : args[0]) << "\n";
    return 1;
  }
  return Usage(false);
}
