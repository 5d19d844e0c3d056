// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The blinking pointer's two frames on the parts sheet (PartsImage): the
// message window's wait cursor, the town map's pointer and the menus' marks
// all use them.

#include <cstdint>

#include "platform/image.h"

namespace polmea {

inline constexpr Rect kPointerFrameA{32, 0, 32, 32};
inline constexpr Rect kPointerFrameB{64, 0, 32, 32};

// The frame shown at a count of tenths of a second (Tick100): it changes
// every 0.3 s.
constexpr const Rect& PointerFrame(int32_t tenths) { return (tenths / 3) % 2 == 1 ? kPointerFrameA : kPointerFrameB; }

}  // namespace polmea
