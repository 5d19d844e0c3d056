// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A loaded game rebuilds its scene and goes on.

#include "core/tasks.h"

namespace polmea {

struct Game;

// Rebuilds from SaveRecord the scene, the music, banks 2 and 3, the cursor,
// the popup menu and the looping effects, then dissolves the scene in and
// hands over to the script, which runs again the command the game was saved
// at. What a record names that is not there (a picture the archive lacks, a
// position outside the banks) is reported and left out; the game goes on.
void RestoreGame(Game& g);
inline constexpr TaskRow kRestoreTasks[] = {{.task = kTaskRestore, .name = "RestoreGame", .run = RestoreGame}};

}  // namespace polmea
