#pragma once
// polmea-tool script asm|disasm: the readable text form of script archives.

#include <string>
#include <vector>

namespace polmea {

// `args` are the words after "script". Returns the exit status.
int ScriptTool(const std::vector<std::string>& args);

}  // namespace polmea
