// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// polmea-tool routes: the route explorer. It plays a game headless from
// "はじめから" and, wherever the player decides (a choice, a map pick, a
// timed message that a click may cut short), goes on along every answer from
// the state at that point, kept whole in a forked process, so that no route
// is played twice from the start. Routes that come to the same state are
// merged. What it met goes into a report: endings, the story's graph,
// coverage of what the script names, message boxes and how to replay them.

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace polmea {

extern const char kRoutesToolUsage[];
// `args` are the words after "routes": 0 when the game was explored and the
// report written, 1 when that failed, 2 for a wrong call.
int RoutesTool(const std::vector<std::string>& args);

namespace routes {

struct Request {
  std::filesystem::path game;
  std::filesystem::path out;
  int maxStates = 10000;
  int jobs = 1;
  bool progress = true;
};

// Where the player decides.
enum class PointKind : int { Choice = 1, Map, TimedMessage };

// One step of the story as a route meets it, in order.
struct Step {
  enum Kind : int { Message = 1, Point, Box, Ending, DeadEnd };
  int kind = Message;
  int number = 0;    // message; point: its script position; box: its index in Segment::boxes
  int backdrop = 0;  // the picture behind the message, or the ending's last one
  int place = 0;     // flag 11 while it shows
  int entry = 0;     // point: the choice entry or the map variant; ending: the last message
};

struct Box {
  std::string text;
  int position = 0;  // the script position when it was shown
  int message = 0;   // the message last shown
  size_t line = 0;   // the segment's line during which it was shown
};

// How a segment ended: at a point where the player decides, at an ending
// (the title again after the story began), or nowhere further.
struct End {
  enum Kind : int { Point = 1, Ending, DeadEnd };
  int kind = DeadEnd;
  std::string key;  // the state that decides what follows (points)
  PointKind point = PointKind::Choice;
  int position = 0;
  int entry = 0;
  std::vector<std::string> options;  // labels of the answers, in order
  int lastMessage = 0, backdrop = 0;  // endings
  std::string reason;                 // dead ends
};

// What one process played: from state `from` (-1 for the start) along its
// answer `option` to the next point, ending or dead end.
struct Segment {
  int from = -1;
  int option = 0;
  std::vector<std::string> lines;  // the events that replay it
  uint64_t ticks = 0;
  std::vector<Step> steps;
  std::vector<Box> boxes;
  std::set<int> messages, pictures, tracks;
  End end;
};

// The state graph the exploration built, and what it met.
struct Explored {
  struct State {
    End point;
    std::vector<int> segments;  // by option; -1 until played, or when not played
  };
  std::vector<State> states;
  std::vector<Segment> segments;
  std::vector<int> targets;  // per segment: the state it came to, -1 for none
  int rootSegment = -1;
  bool complete = true;       // no state was left out for --max-states
  std::vector<std::string> failures;  // what went wrong in the processes
};

// The routes from the start to an ending through the states (no state twice
// on one route), and the longest of them in ticks.
struct RouteFigures {
  uint64_t routes = 0;
  bool exact = true;  // false when there were too many to count them all
  uint64_t longestTicks = 0;
  std::vector<int> longest;  // its segments, from the start
};
RouteFigures CountRoutes(const Explored& e);

// The segments from the start to segment `seg`, `seg` last: the route with
// the fewest decisions, earlier answers first where several have as few.
std::vector<int> RouteTo(const Explored& e, int seg);

// Explores the game; progress on stderr, the game's own words in `log`.
Explored Explore(const Request& request, const std::filesystem::path& log);

// The play itself, run in each explorer process: from the game's start
// (root) or along answer `option` of the point the process stands at.
class Player;
Player* StartPlayer(const std::filesystem::path& game, const std::filesystem::path& saveDir);
// Plays on to the next point, ending or dead end; `option` -1 for the start.
Segment PlaySegment(Player& p, int from, int option);

}  // namespace routes
}  // namespace polmea
