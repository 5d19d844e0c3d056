// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/desktop/tick_pacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace polmea {
namespace {

// Runs ticks of the given lengths (ms) on a fake clock that jumps to the
// next due time whenever the pacer says to wait; returns their start times.
std::vector<int64_t> Starts(const std::vector<int64_t>& lengthsMs, int64_t periodMs = 16) {
  TickPacer pacer(periodMs * 1000);
  int64_t now = 0;
  std::vector<int64_t> starts;
  for (int64_t length : lengthsMs) {
    now += pacer.Wait(now);
    pacer.Started(now);
    starts.push_back(now / 1000);
    now += length * 1000;
  }
  return starts;
}

TEST(TickPacer, FixedPeriodOverrunFollowedAtOnceAndNoBurstAfterwards) {
  struct Case {
    const char* what;
    std::vector<int64_t> lengths;
    std::vector<int64_t> starts;
  } cases[] = {
      {"short ticks keep the period", {1, 1, 1, 1}, {0, 16, 32, 48}},
      {"a tick as long as the period", {16, 16, 1}, {0, 16, 32}},
      {"an overrun: the next at once, then the period again", {1, 1, 40, 1, 1, 1}, {0, 16, 32, 72, 88, 104}},
      {"a long pause is not made up", {1, 500, 1, 1}, {0, 16, 516, 532}},
  };
  for (const Case& c : cases) EXPECT_EQ(Starts(c.lengths), c.starts) << c.what;
}

TEST(TickPacer, ALateWakeKeepsThePhase) {
  // Timers wake a little late; the period does not stretch by that.
  TickPacer pacer(16000);
  pacer.Started(0);
  EXPECT_EQ(pacer.Wait(0), 16000);
  EXPECT_EQ(pacer.Wait(10000), 6000);
  pacer.Started(16900);
  EXPECT_EQ(pacer.Wait(17000), 15000);  // due at 32 ms, not 32.9
  EXPECT_EQ(pacer.Wait(40000), 0);
}

TEST(TickPacer, TheFirstTickIsDueAtOnce) { EXPECT_EQ(TickPacer(16000).Wait(123456), 0); }

}  // namespace
}  // namespace polmea
