// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keys, clicks, the 100 ms counter and the waiting tasks.

#include <cstdint>

#include "core/host.h"

namespace polmea {

struct Game;

void CheckKeyPush(Game& g);
void DispImageMouseDown(Game& g, MouseButton button);
void TenthsTick(Game& g);

void WaitKeyPush(Game& g);   // task 2512
void WaitKeyPush3(Game& g);  // task 10003
void Delay2(Game& g);        // task 2511
void Delay3(Game& g);        // task 2513

}  // namespace polmea
