// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The save and load menus: the sixteen slot items of the save submenu, the
// load submenu and the title load menu, their captions and what choosing
// one does.

#include "core/host.h"

namespace polmea {

struct Game;

enum class SlotMenu { Save, Load, TitleLoad };

// Item `slot` (1..16) of a slot menu.
MenuItem SlotMenuItem(SlotMenu menu, int slot);
// The captions the items have before their menu first opens: "QuickSave"
// for slot 1, "--未登録--" for the others.
std::string InitialSlotCaption(int slot);

// Run as a slot menu opens: every slot file is read again (a missing one is
// written first with the live game) and gives its item a caption. Save items
// stay enabled; a load item is enabled when its slot holds a game (the title
// load menu also loads a game saved before any place); a damaged slot reads
// what is wrong with it and cannot be loaded.
void RefreshSlotCaptions(Game& g, SlotMenu menu);

// Writes the live game into the slot (a save item, the quick-save button),
// then the system file, so that nothing of this run that a save keeps
// depends on a normal close. A failure is reported; the old file stays.
// Returns whether the slot was written.
bool SaveGame(Game& g, int slot);

// A load item: reads the slot, steps the script back one command and fades
// to black into the restore (task 999). A slot that cannot be read is
// reported and leaves the game as it was; returns false then.
bool LoadGame(Game& g, int slot);

}  // namespace polmea
