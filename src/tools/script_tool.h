// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// polmea-tool script asm|disasm: the readable text form of script archives.

#include <string>
#include <vector>

namespace polmea {

// Its lines of the usage text, one call a line.
extern const char kScriptToolUsage[];

// `args` are the words after "script". Returns the exit status.
int ScriptTool(const std::vector<std::string>& args);

}  // namespace polmea
