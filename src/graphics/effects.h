// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Screen transitions and the quake.

#include <cstdint>

namespace polmea {

struct Game;

// Starting an effect hands the tick to its task; when the effect ends the
// game goes on in `nextTask`. `delay` is the pause before every step in ms.
void StartDissolve(Game& g, int32_t delay, int32_t nextTask);
void StartCrossFade(Game& g, int32_t delay, int32_t steps, int32_t nextTask);
void StartQuake(Game& g, int32_t nextTask);

void DispEffect_01(Game& g);  // the dissolve's task
void DispEffect_02(Game& g);  // the cross-fade's task
void QuakeEffect(Game& g);    // the quake's task
// Every layer black, then a dissolve to the black scene.
void FadeOutDispImage(Game& g, int32_t nextTask);

}  // namespace polmea
