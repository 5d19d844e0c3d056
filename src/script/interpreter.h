#pragma once
// The script interpreter: fetch, decode, indirection, control flow, flag
// arithmetic, and the dispatch of every command to its subsystem.

#include <cstdint>

namespace polmea {

struct Game;
struct GameState;

// The task the game idles in after the script reached a position outside the
// banks. No task runs under this number, so nothing more of the broken script
// is read; the popup menu still loads a game or quits, and an armed key skip
// still jumps to its label.
inline constexpr int32_t kTaskScriptStopped = -2;

// Continuing commands one call of TaskScript runs before it gives the tick
// back. A bank holds 10000 commands, so a real script passes through at most
// a few thousand before it waits for the player; only a loop that never
// yields reaches this, and it then runs a slice per tick instead of freezing
// the window.
inline constexpr int kContinueBound = 100000;

void TaskScript(Game& g);  // task 0
void SetReturnAddr(Game& g);
void ClearReturnAddr(Game& g);

// The generator of command 507: a number from 0 to range - 1 (range taken as
// unsigned 32 bits), 0 for range 0. Advances RandomState.
int32_t ScriptRandom(GameState& s, int32_t range);

}  // namespace polmea
