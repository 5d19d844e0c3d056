// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/desktop/tick_pacer.h"

#include <chrono>

namespace polmea {

int64_t NowUs() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

void TickPacer::Started(int64_t nowUs) {
  // A tick that comes a little late keeps the phase, so timer granularity
  // does not stretch the period. One that comes a whole period late or more
  // (after a long tick, a dialog, a pause) starts a new phase: the missed
  // ticks are dropped, not run back to back.
  if (!started_ || nowUs - next_ >= period_)
    next_ = nowUs + period_;
  else
    next_ += period_;
  started_ = true;
}

int64_t TickPacer::Wait(int64_t nowUs) const {
  if (!started_) return 0;
  int64_t left = next_ - nowUs;
  return left > 0 ? left : 0;
}

}  // namespace polmea
