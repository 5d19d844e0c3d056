// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Screen transitions and the quake.

#include <cstdint>

#include "core/tasks.h"

namespace polmea {

struct Game;

// Starting an effect hands the tick to its task; when the effect ends the
// game goes on in `nextTask`. `delay` is the pause before every step in ms.
void StartDissolve(Game& g, int32_t delay, int32_t nextTask);
void StartCrossFade(Game& g, int32_t delay, int32_t steps, int32_t nextTask);
void StartQuake(Game& g, int32_t nextTask);

// The effects' tasks: one step a tick.
void DissolveEffect(Game& g);
void CrossFadeEffect(Game& g);
void QuakeEffect(Game& g);
inline constexpr TaskRow kEffectTasks[] = {
    {.task = kTaskDissolve, .name = "DissolveEffect", .run = DissolveEffect},
    {.task = kTaskCrossFade, .name = "CrossFadeEffect", .run = CrossFadeEffect},
    {.task = kTaskQuake, .name = "QuakeEffect", .run = QuakeEffect},
};
// Every layer black, then a dissolve to the black scene.
void FadeOutDispImage(Game& g, int32_t nextTask);

}  // namespace polmea
