// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/game.h"

#include <algorithm>
#include <limits>

#include "platform/files.h"

namespace polmea {

void Report(Game& g, const std::string& text) { g.host.MessageBox(text); }

void ReportOnce(Game& g, const std::string& text) {
  if (g.reportedOnce.insert(text).second) Report(g, text);
}

std::filesystem::path GamePath(const Game& g, const std::string& name) {
  return ResolveGamePath(g.st.ExeDir, name);
}

void Delay(Game& g, uint32_t ms) {
  uint32_t end = g.host.TickCount() + ms;
  // Counted down however the pause ends (a host may throw out of it).
  struct Pausing {
    int& n;
    explicit Pausing(int& count) : n(++count) {}
    ~Pausing() { --n; }
  } pausing(g.pausing);
  for (;;) {
    // Waits for the first millisecond past the end (one wake-up, not a
    // sleep in slices and a spin through the end's own millisecond) unless
    // an event comes first.
    uint32_t now = g.host.TickCount();
    uint32_t wait = now > end ? 0 : end - now + 1;
    g.host.ProcessMessages(static_cast<int>(std::min<uint32_t>(wait, std::numeric_limits<int>::max())));
    if (g.closed || g.closeAsked || g.host.TickCount() > end) break;
  }
}

}  // namespace polmea
