// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Full screen switched from the keyboard (Alt+Enter, F11): the same choice
// the options dialog makes, kept in the system file.

namespace polmea {

struct Game;

// Full screen on or off; FullScreenOn takes the choice and the system file
// is written at once, so that the next start comes up the same way.
void SwitchFullScreen(Game& g, bool on);

}  // namespace polmea
