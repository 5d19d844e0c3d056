// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Lays a message out, finished, into the window layer WindowImage.

#include <cstdint>

namespace polmea {

struct Game;

// Message `number` with its shadow over the empty frame of FrameImage, and
// its line state for the reveal. 0 leaves the empty frame and the line state
// as they were. A message that cannot be read is reported and leaves the
// empty frame and no lines, so the window still waits for the player.
void MakeMessage(Game& g, int32_t number);

}  // namespace polmea
