// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The last twenty messages and the rewind through them.

#include <cstdint>

namespace polmea {

struct Game;

void AddMsgLog(Game& g, int32_t number);
void ClearMsgLog(Game& g);
void RewindItemClick(Game& g);  // "テキストの巻き戻し"
// Whether a step back is possible from the message on screen.
bool CanStepBack(const Game& g);

// The older message laid out again in silver and shown whole; the task
// stays. Does nothing but drop the request when no step back is possible.
void StepBackMsgLog(Game& g);
// The newest message laid out again in white and shown whole.
void ReturnToNewestMsgLog(Game& g);

}  // namespace polmea
