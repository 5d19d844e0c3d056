// Placeholder until the message tools land.
#include "text/message_tool.h"

#include <iostream>

namespace polmea {

int MessagesTool(const std::vector<std::string>&) {
  std::cerr << "polmea-tool: messages is not built yet\n";
  return 2;
}

}  // namespace polmea
