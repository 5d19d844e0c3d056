#pragma once
// "Skip read text only": skipping stops at the first message never shown
// before. Each host keeps its own record of what was read (the desktop per
// user and game on disk, a headless run in memory from nothing); whether to
// stop is decided here for both.

#include <cstdint>
#include <set>

namespace polmea {

// Message just shown: `firstShown` when the host's record did not hold it
// yet. Every message shown is recorded as read, the setting on or off, so
// that switching it on later knows what was read before.
inline bool SkipStopsAt(bool skipReadOnly, bool firstShown) { return skipReadOnly && firstShown; }

// The record of a run that keeps nothing: what it has shown since it began.
class ReadInThisRun {
 public:
  // True the first time `number` is added.
  bool Add(int32_t number) { return shown_.insert(number).second; }

 private:
  std::set<int32_t> shown_;
};

}  // namespace polmea
