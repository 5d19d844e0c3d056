// SPDX-License-Identifier: GPL-3.0-or-later
// polmea-tool: builds, lists, dumps, extracts and checks the game's content files.

#include <new>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "tools/picture_tool.h"
#include "tools/tool_usage.h"
#include "tools/save_tool.h"
#include "tools/script_tool.h"
#include "tools/content_check.h"
#include "tools/message_tool.h"
#include "tools/translate_tool.h"

namespace {

// One row of the dispatch table: `run` gets the words after the subcommand's name and returns the
// program's exit status.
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
};

// Each row adds a newline and the last one is taken off again; pop_back() relies on the table
// having at least one row.
int Usage(bool asked) {
  std::string lines;
  for (const Subcommand& c : kSubcommands) lines += std::string(c.usage) + "\n";
  lines.pop_back();
  return polmea::PrintUsage(lines, asked);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage(false);
  const std::string what = argv[1];
  // Help counts as asked for only when it is the sole word; with more words after it the usage is
  // printed as for a wrong command line.
  if (polmea::IsHelpRequest(what) || what == "help") return Usage(argc == 2);
  if (what == "--version" && argc == 2) {
    std::cout << "polmea-tool " POLMEA_VERSION "\n"
                 "Copyright (C) 2026 the polmea developers\n"
                 "License GPL-3.0-or-later <https://gnu.org/licenses/gpl.html>\n"
                 "This is free software: you are free to change and redistribute it.\n"
                 "There is NO WARRANTY, to the extent permitted by law.\n";
    return 0;
  }
  // With argc at 2 the range is empty, so a subcommand can be run with no words.
  const std::vector<std::string> args(argv + 2, argv + argc);
  // A source within the archives' limits can still ask for more memory than
  // the machine has: that is said, not a crash.
  try {
    // The tool runs inside the try, so an allocation that fails anywhere in it, uncaught there,
    // ends in the message below and status 1.
    for (const Subcommand& c : kSubcommands)
      if (what == c.name) return c.run(args);
  } catch (const std::bad_alloc&) {
    std::cerr << "polmea-tool: not enough memory for " << what << " " << (args.empty() ? "" : args[0]) << "\n";
    return 1;
  }
  // Reached when no row has the name, which includes --version followed by further words.
  return Usage(false);
}
