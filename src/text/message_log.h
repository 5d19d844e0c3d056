#pragma once
// The last twenty messages and the rewind through them.

#include <cstdint>

namespace polmea {

struct Game;

void AddMsgLog(Game& g, int32_t number);
void ClearMsgLog(Game& g);
void N2Click(Game& g);  // "テキストの巻き戻し"
// Whether a step back is possible from the message on screen.
bool CanStepBack(const Game& g);

}  // namespace polmea
