// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command set: the scene, wait, message, sound and game-wide commands of
// the script, each bound to its row of the command table and handing its
// resolved parameters (CmdP1 .. CmdP6) to the subsystem that does the work.

#include "core/tasks.h"
#include "script/command_table.h"

namespace polmea {

struct Game;

// The handler of every command-set row of kCommandTable.
extern const CommandHandlers kCommandHandlers;

// The interpreter, with the command set bound.
void TaskScript(Game& g);
inline constexpr TaskRow kScriptTasks[] = {{.task = kTaskScript, .name = "TaskScript", .run = TaskScript}};

}  // namespace polmea
