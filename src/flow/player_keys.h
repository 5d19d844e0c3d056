// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The keys players reach for on top of the game's own three: each does what
// its mouse equivalent does, and nothing where that would do nothing.

namespace polmea {

struct Game;

// Page Up, the wheel turned up, the pad's Y: one message back through the
// log, as the game menu's rewind item does, where that item could be chosen
// (the menu is attached to the picture and the item is enabled). Where the
// rewind cannot step (the oldest message the log holds is on screen, or
// the menu is not attached) the history opens instead, where it can, so
// that a player scrolling up goes on scrolling into it. True when it asked
// for the step or opened the history.
bool LogBackKey(Game& g, bool menuAttached);
// Page Down, the wheel turned down: from a message of the log back to the
// newest one, as a click on the message or the choices does then; with the
// history open (its newest line in view: a host that scrolls it asks only
// then) it closes it, back where the game was. True when it did either.
bool LogForwardKey(Game& g);

// F5: the quick save into slot 1, as the message window's save button
// does, only where that button could be pressed (a message or the choices
// shown and waiting, the newest message on screen, the game menu and saving
// allowed). True when it saved.
bool QuickSaveKey(Game& g);
// F9: slot 1 loaded, as the load menu's first item does, where that item
// could be chosen (loading allowed, the slot holding a game). A host that
// asks first asks before this. True when the load began.
bool QuickLoadKey(Game& g);
// A: auto-forward on or off, with its notice.
void AutoForwardKey(Game& g);

}  // namespace polmea
