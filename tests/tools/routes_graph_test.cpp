// SPDX-License-Identifier: GPL-3.0-or-later
// The route counts over explored states, on small graphs made by hand:
// merges, loops (the map's detours) and routes that never end.

#include <gtest/gtest.h>

#include "tools/routes.h"

namespace polmea::routes {
namespace {

constexpr int kEnding = -2;  // a segment that ends the story
constexpr int kStop = -3;    // a segment that ends nowhere

// `edges[v]` are the answers of state v: the state each leads to, kEnding or
// kStop; the start leads to state 0. Each segment takes `ticks` ticks.
Explored Build(const std::vector<std::vector<int>>& edges, uint64_t ticks = 10) {
  Explored e;
  const auto add = [&](int from, int option, int to) {
    Segment s;
    s.from = from;
    s.option = option;
    s.ticks = ticks + static_cast<uint64_t>(option);
    s.end.kind = to == kEnding ? End::Ending : to == kStop ? End::DeadEnd : End::Point;
    e.segments.push_back(s);
    e.targets.push_back(to >= 0 ? to : -1);
    return static_cast<int>(e.segments.size() - 1);
  };
  e.states.resize(edges.size());
  e.rootSegment = add(-1, 0, 0);
  for (size_t v = 0; v < edges.size(); ++v)
    for (size_t k = 0; k < edges[v].size(); ++k)
      e.states[v].segments.push_back(add(static_cast<int>(v), static_cast<int>(k), edges[v][k]));
  return e;
}

TEST(RouteCount, CountsRoutesThatVisitNoStateTwice) {
  struct Case {
    const char* name;
    std::vector<std::vector<int>> edges;
    uint64_t routes;
    uint64_t longest;  // ticks
  };
  const Case cases[] = {
      {"one choice, two endings", {{kEnding, kEnding}}, 2, 21},
      {"answers that rejoin", {{1, 1}, {kEnding}}, 2, 31},
      {"a dead end is no route", {{kStop, kEnding}}, 1, 21},
      // The demo's map: detours to places 1 and 2 and back, in any order,
      // before the third pick goes on.
      {"a map with detours", {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {kEnding}}, 5, 10 + 10 + 11 + 12 + 10},
      {"a loop with no way out", {{0}}, 0, 0},
  };
  for (const Case& c : cases) {
    const RouteFigures f = CountRoutes(Build(c.edges));
    EXPECT_EQ(f.routes, c.routes) << c.name;
    EXPECT_EQ(f.longestTicks, c.longest) << c.name;
    EXPECT_TRUE(f.exact) << c.name;
  }
}

TEST(RouteCount, TenChoicesThatRejoinGive1024Routes) {
  // Each choice's two answers come to the next choice in two states (the
  // answer is still in flag 1), as a script that does not clear it would.
  std::vector<std::vector<int>> edges = {{1, 2}};
  for (int level = 1; level < 10; ++level)
    for (int k = 0; k < 2; ++k)
      edges.push_back(level == 9 ? std::vector<int>{kEnding, kEnding}
                                 : std::vector<int>{2 * level + 1, 2 * level + 2});
  const RouteFigures f = CountRoutes(Build(edges));
  EXPECT_EQ(f.routes, 1024u);
  EXPECT_EQ(f.longest.size(), 11u);  // the start and ten answers
}

TEST(RouteTo, TakesTheFewestDecisionsThenTheEarlierAnswers) {
  // State 0 reaches state 2 directly by its second answer and through state
  // 1 by its first.
  const Explored e = Build({{1, 2}, {2}, {kEnding}});
  const int ending = e.states[2].segments[0];
  const std::vector<int> route = RouteTo(e, ending);
  ASSERT_EQ(route.size(), 3u);
  EXPECT_EQ(route[0], e.rootSegment);
  EXPECT_EQ(route[1], e.states[0].segments[1]);
  EXPECT_EQ(route[2], ending);
}

}  // namespace
}  // namespace polmea::routes
