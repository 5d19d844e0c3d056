// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The keys players reach for on top of the game's own three: each does what
// its mouse equivalent does, and nothing where that would do nothing.

namespace polmea {

struct Game;

// Page Up, the wheel turned up: one message back through the log, as the
// game menu's rewind item does; only where that item could be chosen (the
// menu is attached to the picture and the item is enabled). True when it
// asked for the step.
bool LogBackKey(Game& g, bool menuAttached);
// Page Down, the wheel turned down: from a message of the log back to the
// newest one, as a click on the message or the choices does then. True
// when it went back.
bool LogForwardKey(Game& g);

}  // namespace polmea
