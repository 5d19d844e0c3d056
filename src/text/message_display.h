#pragma once
// The message command, the typewriter reveal and the wait.

#include <cstdint>
#include <vector>

#include "core/tasks.h"

namespace polmea {

struct Game;

// Command 301: shows message `number`, or closes the window for 0.
void MessageCommand(Game& g, int32_t number);
// The message types out, a cell a tick, and then waits for the player.
void DispMessage(Game& g);
void WaitMessage(Game& g);
// The window's buttons while the window shows a message that waits for a press.
std::vector<Rect> MessagePointerAreas(const Game& g);
void SkipItemClick(Game& g);      // "メッセージスキップ"
void HideWindowItemClick(Game& g);      // "ウィンドウ消去"
// Auto-forward waits this long on a message of `cells` characters once it
// is whole and its voice has ended: the base of the setting and a little
// more for each character to read.
inline constexpr int kAutoForwardMsPerCell = 50;
uint32_t AutoForwardDelayMs(int baseMs, int cells);
// The quick-save button of the message window and of a choice: slot 1.
void QuickSave(Game& g);

inline constexpr TaskRow kMessageTasks[] = {
    {.task = kTaskTypeMessage, .name = "DispMessage", .run = DispMessage, .keepsClicks = true},
    {.task = kTaskMessageWait,
     .name = "WaitMessage",
     .run = WaitMessage,
     .keepsClicks = true,
     .pointerAreas = MessagePointerAreas,
     .readingWait = true,
     .savesHere = true},
};

}  // namespace polmea
