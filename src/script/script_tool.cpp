// Placeholder until the script tools land.
#include "script/script_tool.h"

#include <iostream>

namespace polmea {

int ScriptTool(const std::vector<std::string>&) {
  std::cerr << "polmea-tool: script is not built yet\n";
  return 2;
}

}  // namespace polmea
