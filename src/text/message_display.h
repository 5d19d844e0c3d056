// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The message command, the typewriter reveal and the wait.

#include <cstdint>

namespace polmea {

struct Game;

// Command 301: shows message `number`, or closes the window for 0.
void MessageCommand(Game& g, int32_t number);
void DispMessage(Game& g);  // task 3010
void WaitMessage(Game& g);  // task 3011
void SkipItemClick(Game& g);      // "メッセージスキップ"
void HideWindowItemClick(Game& g);      // "ウィンドウ消去"
// The quick-save button of the message window and of a choice: slot 1.
void QuickSave(Game& g);

}  // namespace polmea
