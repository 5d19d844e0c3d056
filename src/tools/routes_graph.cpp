// SPDX-License-Identifier: GPL-3.0-or-later
// The routes through the explored states: how many reach an ending, the
// longest, and the shortest way to any segment, whose events are then the
// events of the segments along it.

#include <algorithm>
#include <deque>
#include <functional>
#include <limits>

#include "tools/routes.h"

namespace polmea::routes {

namespace {

// Steps of the walk over routes before the count gives up and says so.
constexpr uint64_t kWalkBudget = 50'000'000;

uint64_t SaturatingAdd(uint64_t a, uint64_t b) {
  return a > std::numeric_limits<uint64_t>::max() - b ? std::numeric_limits<uint64_t>::max() : a + b;
}

// The states that lie on no loop: every route on from one of them is the
// same whatever came before, so what it leads to is worked out once.
std::vector<char> OffLoops(const Explored& e) {
  const size_t n = e.states.size();
  std::vector<int> index(n, -1), low(n, 0);
  std::vector<char> on(n, 0), off(n, 0);
  std::vector<size_t> stack;
  int next = 0;
  std::function<void(size_t)> visit = [&](size_t v) {
    index[v] = low[v] = next++;
    stack.push_back(v);
    on[v] = 1;
    bool selfLoop = false;
    for (int seg : e.states[v].segments) {
      const int t = seg < 0 ? -1 : e.targets[static_cast<size_t>(seg)];
      if (t < 0) continue;
      const auto u = static_cast<size_t>(t);
      if (u == v) selfLoop = true;
      if (index[u] < 0) {
        visit(u);
        low[v] = std::min(low[v], low[u]);
      } else if (on[u]) {
        low[v] = std::min(low[v], index[u]);
      }
    }
    if (low[v] != index[v]) return;
    size_t members = 0, u = 0;
    do {
      u = stack.back();
      stack.pop_back();
      on[u] = 0;
      ++members;
    } while (u != v);
    off[v] = members == 1 && !selfLoop;
  };
  for (size_t v = 0; v < n; ++v)
    if (index[v] < 0) visit(v);
  return off;
}

struct Onward {
  uint64_t routes = 0;
  uint64_t longest = 0;
  bool any = false;
  std::vector<int> path;  // segments of the longest
};

class Walk {
 public:
  explicit Walk(const Explored& e) : e_(e), off_(OffLoops(e)), on_(e.states.size(), 0), memo_(e.states.size()) {}

  // The routes on from state v that visit no state twice and none on the
  // way there.
  Onward From(size_t v) {
    if (off_[v] && memo_[v].done) return memo_[v].value;
    Onward out;
    on_[v] = 1;
    const auto& segs = e_.states[v].segments;
    for (int seg : segs) {
      if (seg < 0) continue;
      if (++steps_ > kWalkBudget) {
        exact_ = false;
        continue;
      }
      Add(out, seg);
    }
    on_[v] = 0;
    if (off_[v]) memo_[v] = {true, out};
    return out;
  }

  // Through segment `seg` and on.
  void Add(Onward& out, int seg) {
    const Segment& s = e_.segments[static_cast<size_t>(seg)];
    const int t = e_.targets[static_cast<size_t>(seg)];
    Onward then;
    if (s.end.kind == End::Ending) {
      then.routes = 1;
      then.any = true;
    } else if (t >= 0 && !on_[static_cast<size_t>(t)]) {
      then = From(static_cast<size_t>(t));
    }
    if (!then.any) return;
    out.routes = SaturatingAdd(out.routes, then.routes);
    const uint64_t ticks = s.ticks + then.longest;
    if (!out.any || ticks > out.longest) {
      out.longest = ticks;
      out.path = {seg};
      out.path.insert(out.path.end(), then.path.begin(), then.path.end());
    }
    out.any = true;
  }

  bool exact() const { return exact_; }

 private:
  struct Memo {
    bool done = false;
    Onward value;
  };
  const Explored& e_;
  std::vector<char> off_, on_;
  std::vector<Memo> memo_;
  uint64_t steps_ = 0;
  bool exact_ = true;
};

}  // namespace

RouteFigures CountRoutes(const Explored& e) {
  RouteFigures f;
  if (e.rootSegment < 0) return f;
  Walk walk(e);
  Onward all;
  walk.Add(all, e.rootSegment);
  f.routes = all.routes;
  f.exact = walk.exact() && all.routes != std::numeric_limits<uint64_t>::max();
  f.longestTicks = all.longest;
  f.longest = all.path;
  return f;
}

std::vector<int> RouteTo(const Explored& e, int seg) {
  // Breadth first from the start, answers in order: the first way found to
  // a state has the fewest decisions.
  std::vector<int> came(e.states.size(), -1);
  std::deque<size_t> queue;
  if (e.rootSegment >= 0)
    if (const int t = e.targets[static_cast<size_t>(e.rootSegment)]; t >= 0) {
      came[static_cast<size_t>(t)] = e.rootSegment;
      queue.push_back(static_cast<size_t>(t));
    }
  while (!queue.empty()) {
    const size_t v = queue.front();
    queue.pop_front();
    for (int s : e.states[v].segments) {
      const int t = s < 0 ? -1 : e.targets[static_cast<size_t>(s)];
      if (t < 0 || came[static_cast<size_t>(t)] >= 0) continue;
      came[static_cast<size_t>(t)] = s;
      queue.push_back(static_cast<size_t>(t));
    }
  }
  std::vector<int> route{seg};
  for (int from = e.segments[static_cast<size_t>(seg)].from; from >= 0;) {
    const int s = came[static_cast<size_t>(from)];
    if (s < 0 || route.size() > e.states.size() + 1) return {};  // not reached from the start
    route.push_back(s);
    from = e.segments[static_cast<size_t>(s)].from;
  }
  std::reverse(route.begin(), route.end());
  return route;
}

}  // namespace polmea::routes
