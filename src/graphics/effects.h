#pragma once
// Screen transitions and the quake.

#include <cstdint>

namespace polmea {

struct Game;

void DispEffect_01(Game& g);  // task 1510, the dissolve
void DispEffect_02(Game& g);  // task 1512, the cross-fade
void QuakeEffect(Game& g);    // task 1910
void FadeOutDispImage(Game& g, int32_t nextTask);

}  // namespace polmea
