// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's side of the in-game popup menu: which items are usable when it
// opens, and what a chosen item does.

#include "core/host.h"

namespace polmea {

struct Game;

// Runs just before the game menu opens: its items enabled by the task now
// running and the script's switches.
void GameMenuOpening(Game& g);
// Runs just before the title load menu opens: its captions from the slots.
void TitleLoadMenuOpening(Game& g);

// Runs the handler of a chosen item (or of a submenu parent being opened).
// Returns false for a value that does nothing: a separator or no item.
bool MenuItemClick(Game& g, MenuItem item);

// Caption of an item of the game menu, for the hosts that build it, and the
// first caption of a slot item.
const char* MenuItemCaption(MenuItem item);
// The id in the table of the game's texts of a fixed item's caption
// ("menu N1"); nullptr for the rules and the slots.
const char* MenuItemTextId(MenuItem item);
// With a translation pack in use, the fixed items and the slots not yet
// read take its captions; the slots' own captions are made as their
// submenus open.
void TranslateMenuCaptions(Game& g);

// "オプション": the options dialog. "OK" stores the six settings, applies
// music and full screen at once when they changed, and writes the system
// file when anything changed, so that a crash later does not lose them.
void OptionsItemClick(Game& g);

}  // namespace polmea
