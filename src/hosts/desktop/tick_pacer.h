// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pace of the main tick: a fixed period, the next tick at once after one
// that overran, and never a burst of ticks to make up for lost time.

#include <cstdint>

namespace polmea {

// The steady clock in microseconds, the pacer's time.
int64_t NowUs();

class TickPacer {
 public:
  explicit TickPacer(int64_t periodUs) : period_(periodUs) {}

  // A tick starts at `nowUs`.
  void Started(int64_t nowUs);
  // Microseconds from `nowUs` until the next tick is due; 0 when it is due.
  int64_t Wait(int64_t nowUs) const;

  int64_t Period() const { return period_; }

 private:
  int64_t period_;
  int64_t next_ = 0;
  bool started_ = false;
};

}  // namespace polmea
