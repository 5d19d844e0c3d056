// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keys, clicks, the 100 ms counter and the waits of the wait command.

#include <cstdint>

#include "core/host.h"
#include "core/tasks.h"

namespace polmea {

struct Game;

void CheckKeyPush(Game& g);
void DispImageMouseDown(Game& g, MouseButton button);
void TenthsTick(Game& g);

// Until the time CmdP1 in ms from WaitStart has passed, or a press.
void WaitTimeOrPress(Game& g);
// Until a press.
void WaitKeyPush(Game& g);
// Until the music reaches CmdP1 tenths of a second, or without music until
// as many tenths from WaitStart have passed; a press does not end it.
void WaitMusicPosition(Game& g);
// A picture fills the screen until a press, then the task it was opened
// from (ResumeTaskNo) goes on.
void WaitFullView(Game& g);

inline constexpr TaskRow kWaitTasks[] = {
    {.task = kTaskTimedWait, .name = "WaitTimeOrPress", .run = WaitTimeOrPress, .keepsClicks = true},
    {.task = kTaskPressWait, .name = "WaitKeyPush", .run = WaitKeyPush, .keepsClicks = true},
    {.task = kTaskMusicWait, .name = "WaitMusicPosition", .run = WaitMusicPosition, .keepsClicks = true},
    {.task = kTaskFullViewWait, .name = "WaitFullView", .run = WaitFullView, .keepsClicks = true},
};

}  // namespace polmea
