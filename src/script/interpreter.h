// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The script interpreter: fetch, decode, indirection, control flow, flag
// arithmetic and the banks; every other command goes to the handler that
// the caller binds to its row of the command table.

#include <cstdint>

#include "core/tasks.h"
#include "script/command_table.h"

namespace polmea {

struct Game;
struct GameState;

// Continuing commands one call of TaskScript runs before it gives the tick
// back. A bank holds 10000 commands, so a real script passes through at most
// a few thousand before it waits for the player; only a loop that never
// yields reaches this, and it then runs a slice per tick instead of freezing
// the window.
inline constexpr int kContinueBound = 100000;
// A slice also ends once it has run this many milliseconds by the host's
// clock, so that a loop of costly commands (a picture loaded again and
// again) cannot hold the window either. No real script's run between two
// waits comes near it (every pause is a yielding command), and the headless
// clock stands still while commands run, so headless runs are unchanged.
inline constexpr uint32_t kSliceWorkMs = 30;

// One run of the script for the tick: commands until one yields, with
// `commands` carrying out the command set's rows.
void RunScript(Game& g, const CommandHandlers& commands);
void SetReturnAddr(Game& g);
void ClearReturnAddr(Game& g);

// The first script position before `end` that holds the label command for
// `label`, -1 when none does.
int32_t FindLabel(const GameState& s, int32_t label, int32_t end);

// The generator of command 507: a number from 0 to range - 1 (range taken as
// unsigned 32 bits), 0 for range 0. Advances RandomState.
int32_t ScriptRandom(GameState& s, int32_t range);

}  // namespace polmea
