// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// polmea-tool check: a static check of a game folder, without playing it.
// It finds what the game would meet only when a scene is reached: commands
// with parameters that mean nothing, jumps out of their bank, pictures,
// messages and sounds that are not there, lines that do not fit the window,
// commands nothing reaches and flags that are tested but never set.

#include <filesystem>
#include <string>
#include <vector>

namespace polmea {

enum class CheckLevel { Error, Warning };

struct CheckFinding {
  CheckLevel level;
  std::string where;  // "bank 1 position 57, script 1, story:80", or a file
  std::string what;
};

struct CheckRequest {
  std::filesystem::path game;
  // The assembler source SCRIPT.DAT was built from (or its disassembly), to
  // name source lines; empty for none.
  std::filesystem::path source;
};

// Every finding, in the order of the game's positions.
std::vector<CheckFinding> CheckGame(const CheckRequest& request);

// Its lines of the usage text, one call a line.
extern const char kCheckToolUsage[];

// `args` are the words after "check". Returns 1 when an error was found,
// 0 when none was, 2 for a wrong call.
int CheckTool(const std::vector<std::string>& args);

}  // namespace polmea
