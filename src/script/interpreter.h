#pragma once
// The script interpreter: fetch, decode, indirection, control flow and flag
// arithmetic.

namespace polmea {

struct Game;

void TaskScript(Game& g);  // task 0
void SetReturnAddr(Game& g);
void ClearReturnAddr(Game& g);

}  // namespace polmea
