// SPDX-License-Identifier: GPL-3.0-or-later
#include "flow/full_screen.h"

#include "core/game.h"
#include "graphics/display_mode.h"
#include "save/system_file.h"

namespace polmea {

void SwitchFullScreen(Game& g, bool on) {
  // Before start-up has read the system file there is no choice to keep.
  if (!g.started) return;
  g.st.System.FullScreenOn = on ? 1 : 0;
  if (on)
    FullScreen(g);
  else
    DisplaySettingUndo(g);
  SaveSystemFile(g);
}

}  // namespace polmea
