// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>

namespace polmea {

// Milliseconds since an arbitrary start, wrapping at 2^32 like the system's
// tick count.
uint32_t SteadyMilliseconds();

}  // namespace polmea
