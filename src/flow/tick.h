// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main tick and its task table.

#include <cstdint>

#include "core/tasks.h"

namespace polmea {

struct Game;
struct GameState;

// The row of task number `task`, or nullptr for a number no task runs under.
const TaskRow* FindTask(int32_t task);
// The row of the task running now; an empty row (no step, no pointing, no
// clicks kept) when TaskNo names none.
const TaskRow& CurrentTask(const GameState& s);

// One tick: the keys, one step of the task of TaskNo, the music fade-out and
// the key skip, with the tick's timer off meanwhile.
void MainTick(Game& g);

// The key skip of the tick: with the skip armed, a key or click jumps to the
// command after the skip label in bank 1, or to position 1 without one.
void KeySkip(Game& g);

}  // namespace polmea
