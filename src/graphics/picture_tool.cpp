// Placeholder until the picture tools land.
#include "graphics/picture_tool.h"

#include <iostream>

namespace polmea {

int PicturesTool(const std::vector<std::string>&) {
  std::cerr << "polmea-tool: pictures is not built yet\n";
  return 2;
}

}  // namespace polmea
