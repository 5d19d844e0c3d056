// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Records of the picture archive index.

#include <cstddef>
#include <cstdint>

namespace polmea {

// Fixes the layout of the picture index: 2000 entries of 16 bytes fill exactly 32000, and the
// asserts stop the build if they no longer do.
inline constexpr int kGraphicCount = 2000;
inline constexpr int kGraphicIndexBytes = 32000;
inline constexpr int16_t kGraphicBitmap = 2;
inline constexpr int16_t kGraphicJpeg = 3;

struct GraphicEntry {
  int16_t kind;
  // Takes the two bytes after kind, so that offset starts at byte 4.
  uint16_t spare1;
  uint32_t offset;
  uint32_t size;
  uint32_t spare2;
};
static_assert(sizeof(GraphicEntry) == 16);
static_assert(offsetof(GraphicEntry, kind) == 0);
static_assert(offsetof(GraphicEntry, offset) == 4);
static_assert(offsetof(GraphicEntry, size) == 8);
static_assert(offsetof(GraphicEntry, spare2) == 12);
static_assert(kGraphicCount * sizeof(GraphicEntry) == kGraphicIndexBytes);

}  // namespace polmea
