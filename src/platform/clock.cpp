// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/clock.h"

#include <chrono>

namespace polmea {

// Reads the monotonic clock, so changing the system time never shifts it.
uint32_t SteadyMilliseconds() {
  using namespace std::chrono;
  // Narrowing keeps the low 32 bits; unsigned differences survive one wrap.
  return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace polmea
