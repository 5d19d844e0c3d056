// Placeholder until the desktop host lands.
#include "ui/desktop.h"

#include <iostream>

namespace polmea {

int RunDesktop(const DesktopOptions&) {
  std::cerr << "polmea: the desktop window is not built yet; use --headless\n";
  return 2;
}

}  // namespace polmea
