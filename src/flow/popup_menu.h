#pragma once
// The game's side of the in-game popup menu: which items are usable when it
// opens, and what a chosen item does.

#include "core/host.h"

namespace polmea {

struct Game;

// Runs just before the game menu opens (PopupMenu1Popup).
void GameMenuOpening(Game& g);

// Runs the handler of a chosen item (or of a submenu parent being opened).
// Returns false when that item's part of the game is not built yet.
bool MenuItemClick(Game& g, MenuItem item);

// Caption of an item of the game menu, for the hosts that build it.
const char* MenuItemCaption(MenuItem item);

}  // namespace polmea
