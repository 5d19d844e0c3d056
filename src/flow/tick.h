// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main tick and its task table.

#include <cstdint>

namespace polmea {

struct Game;

using TaskFn = void (*)(Game&);

struct TaskEntry {
  int32_t task;
  const char* name;  // the method the task runs
  TaskFn run;        // nullptr while that part of the game is not built
};

// The task that TaskNo `task` runs, or nullptr for a number outside the table.
const TaskEntry* FindTask(int32_t task);

// One tick (MainTick).
void MainTick(Game& g);

// The key skip of the tick: with the skip armed, a key or click jumps to the
// command after the skip label in bank 1, or to position 1 without one.
void KeySkip(Game& g);

}  // namespace polmea
