// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/routes_report.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "flow/state_json.h"
#include "platform/files.h"
#include "platform/utf.h"
#include "script/command_table.h"

// Turns an explored story into a report on disk: it condenses the segments into distinct finds,
// compares the numbers the routes reached with those the scripts name, and writes events, JSON,
// Graphviz and HTML files. WriteReport runs the whole chain. Gather uses Finds to keep the
// shortest route to each ending, box or dead end, and WriteEvents then fills in the events paths
// that the JSON and HTML print. The HTML page comes after the drawing because it reads the SVG
// back from disk. Errors travel as strings, an empty one meaning success.
extern char** environ;

namespace polmea::routes {

namespace {

namespace fs = std::filesystem;

constexpr int kTickMs = 16;  // the headless tick the events files replay at
// NamedByScripts adds these numbers for the title and map commands, whose pictures and track are
// not spelled out in the parameters.
constexpr int kTitlePicture = 80, kTitleSheet = 86, kTitleTrack = 1, kMapPicture = 91, kMapVariants = 3;

std::string PointName(const End& p) {
  switch (p.point) {
    case PointKind::Choice: return "choice " + std::to_string(p.entry);
    case PointKind::Map: return "the map";
    case PointKind::TimedMessage: return "message " + std::to_string(p.entry);
  }
  return "";
}

// The decisions along a route, one "where: answer" each.
std::vector<std::string> Decisions(const Explored& e, const std::vector<int>& route) {
  std::vector<std::string> out;
  for (int seg : route) {
    const Segment& s = e.segments[static_cast<size_t>(seg)];
    // A segment played from the start has no state before it, so no decision led into it and from
    // cannot be used as an index.
    if (s.from < 0) continue;
    const End& p = e.states[static_cast<size_t>(s.from)].point;
    // The answer's text comes from the state the segment left, since option is an index into that
    // state's options.
    out.push_back(PointName(p) + ": " + p.options[static_cast<size_t>(s.option)]);
  }
  return out;
}

uint64_t Ticks(const Explored& e, const std::vector<int>& route) {
  uint64_t t = 0;
  for (int seg : route) t += e.segments[static_cast<size_t>(seg)].ticks;
  return t;
}

// The separator goes before every element but the first, so an empty list gives a bare pair of
// brackets.
std::string JsonList(const std::vector<std::string>& v) {
  std::string out = "[";
  for (size_t i = 0; i < v.size(); ++i) out += (i ? ", " : "") + JsonString(v[i]);
  return out + "]";
}

std::string JsonInts(const std::vector<int>& v) {
  std::string out = "[";
  for (size_t i = 0; i < v.size(); ++i) out += (i ? ", " : "") + std::to_string(v[i]);
  return out + "]";
}

// set_difference needs both ranges sorted, which std::set guarantees. Named {3, 5, 8} against
// reached {5, 9} gives {3, 8}; the 9 is dropped because no script names it.
std::vector<int> Missing(const std::set<int>& named, const std::set<int>& reached) {
  std::vector<int> out;
  std::set_difference(named.begin(), named.end(), reached.begin(), reached.end(), std::back_inserter(out));
  return out;
}

// Works character by character in one pass, so the ampersands it writes itself are not escaped
// again. The quote is included because the result also goes into href attributes.
std::string Html(const std::string& s) {
  std::string out;
  for (char ch : s) {
    if (ch == '<') out += "&lt;";
    else if (ch == '>') out += "&gt;";
    else if (ch == '&') out += "&amp;";
    else if (ch == '"') out += "&quot;";
    else out += ch;
  }
  return out;
}

// Something found, the shortest route to it and the events that replay it.
struct Found {
  std::string kind;  // "ending", "box", "stop"
  std::string what;
  int position = 0, message = 0, picture = 0;
  std::vector<int> route;
  size_t lastLine = 0;  // of the route's last segment, inclusive
  std::string events;   // path in the report folder
};

// The first of each kind of thing found, by the shortest route to it.
class Finds {
 public:
  // The caller passes a route holding just the segment of the find; RouteTo replaces it with the
  // full route from the start. A segment without a route is dropped.
  void Offer(const Explored& e, Found f) {
    // Kept for Answers, which looks up segments by index. The offers to one Finds must therefore
    // share one Explored, and it must outlive the calls.
    e_ = &e;
    f.route = RouteTo(e, f.route.back());
    if (f.route.empty()) return;
    // Two finds are the same when all five values agree, so endings merge when they share the last
    // message and the picture. The tuple holds copies, so f can be moved from afterwards.
    const auto key = std::tuple{f.kind, f.what, f.position, f.message, f.picture};
    auto it = index_.find(key);
    if (it == index_.end()) {
      // The index stores a position in all_, not a pointer, because the vector may reallocate as
      // it grows. A shorter route later replaces the entry in place, and the order of finds stays
      // as it was.
      index_[key] = all_.size();
      all_.push_back(std::move(f));
    } else if (Shorter(f, all_[it->second])) {
      all_[it->second] = std::move(f);
    }
  }
  std::vector<Found>& All() { return all_; }

 private:
  // Fewer decisions, then earlier answers: the same whichever process came
  // first.
  bool Shorter(const Found& a, const Found& b) const {
    // With equal lengths the answers are compared from the first on: 0, 1, 0 wins over 0, 2, 0. On
    // a full tie the find already held stays.
    if (a.route.size() != b.route.size()) return a.route.size() < b.route.size();
    return Answers(a.route) < Answers(b.route);
  }
  std::vector<int> Answers(const std::vector<int>& route) const {
    std::vector<int> out;
    for (int seg : route) out.push_back(e_->segments[static_cast<size_t>(seg)].option);
    return out;
  }
  const Explored* e_ = nullptr;
  std::map<std::tuple<std::string, std::string, int, int, int>, size_t> index_;
  std::vector<Found> all_;
};

std::vector<Found> Gather(const Explored& e) {
  Finds finds;
  for (size_t i = 0; i < e.segments.size(); ++i) {
    const Segment& s = e.segments[i];
    const int seg = static_cast<int>(i);
    // The index of the last line, so the whole segment is replayed. Without the test for an empty
    // segment, size() - 1 would wrap around to a huge number.
    const size_t end = s.lines.empty() ? 0 : s.lines.size() - 1;
    // A box carries its own line, so its replay stops where the box appeared instead of running to
    // the end of the segment.
    for (const Box& b : s.boxes) finds.Offer(e, {"box", b.text, b.position, b.message, 0, {seg}, b.line, ""});
    if (s.end.kind == End::Ending)
      finds.Offer(e, {"ending", "", 0, s.end.lastMessage, s.end.backdrop, {seg}, end, ""});
    if (s.end.kind == End::DeadEnd) finds.Offer(e, {"stop", s.end.reason, s.end.position, 0, 0, {seg}, end, ""});
  }
  return std::move(finds.All());
}

// The text is a header of # lines, with the decisions in order, followed by the recorded lines of
// each segment along the route.
std::string EventsText(const Request& r, const Explored& e, const Found& f, const std::string& title) {
  std::ostringstream o;
  o << "# polmea-tool routes " << r.game.string() << ": the route to " << title << "\n"
    << "# Replays from a first start (no Save00.dat in the game folder, or an empty --save-dir):\n"
    << "#   polmea --headless --game " << r.game.string() << " --events FILE\n";
  for (const std::string& d : Decisions(e, f.route)) o << "# " << d << "\n";
  for (size_t k = 0; k < f.route.size(); ++k) {
    const Segment& s = e.segments[static_cast<size_t>(f.route[k])];
    const size_t n = k + 1 == f.route.size() ? std::min(s.lines.size(), f.lastLine + 1) : s.lines.size();
    for (size_t i = 0; i < n; ++i) o << s.lines[i] << "\n";
  }
  return o.str();
}

std::string WriteText(const fs::path& path, const std::string& text) {
  if (std::string err = WriteFileSafely(path, text); !err.empty()) return path.string() + ": " + err;
  return "";
}

std::string RunDot(const fs::path& dot, const fs::path& svg) {
  // argv points into these two strings, so they must stay alive and unchanged until the spawn.
  // Each path is an argument of its own and no shell is involved, so spaces need no quoting.
  const std::string in = dot.string(), outArg = svg.string();
  std::vector<char*> argv = {const_cast<char*>("dot"), const_cast<char*>("-Tsvg"), const_cast<char*>(in.c_str()),
                             const_cast<char*>("-o"), const_cast<char*>(outArg.c_str()), nullptr};
  pid_t pid = 0;
  // posix_spawnp looks for dot on the PATH and returns an error number directly, not through
  // errno.
  if (posix_spawnp(&pid, "dot", nullptr, nullptr, argv.data(), environ) != 0)
    return "cannot run dot (Graphviz) to draw " + svg.string() + ": is graphviz installed?";
  int status = 0;
  // Waiting also reaps the child and makes sure the SVG is finished before Page reads it. Death by
  // a signal counts as a failure just like a nonzero exit status.
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return "dot could not draw " + svg.string();
  return "";
}

}  // namespace

Named NamedByScripts(const check::Content& c) {
  Named n;
  for (const check::Placed& p : c.placed)
    for (int i = 0; i <= p.last; ++i) {
      // p.last is the index of the last command that belongs, so the loop includes it.
      const ScriptCommand& cmd = p.commands[static_cast<size_t>(i)];
      // Parameters that check::Literal does not accept are left out, because their value cannot be
      // taken from the script text alone.
      const auto lit = [&](int k) { return check::Literal(cmd, k); };
      const int32_t p1 = check::Param(cmd, 1), p2 = check::Param(cmd, 2);
      // Messages and choices share one set of message numbers, both from parameter 1.
      if ((cmd.code == kCmdMessage || cmd.code == kCmdChoice) && lit(1) && p1 > 0) n.messages.insert(p1);
      if (cmd.code == CommandCode("bg") && lit(1) && p1 > 0) n.pictures.insert(p1);
      // A char command stands for two consecutive pictures: parameter 40 names 40 and 41.
      if (cmd.code == CommandCode("char") && lit(2) && p2 > 0) n.pictures.insert({p2, p2 + 1});
      if (cmd.code == CommandCode("music") && lit(1) && p1 > 0) n.tracks.insert(p1);
      if (cmd.code == kCmdTitle) {
        n.pictures.insert({kTitlePicture, kTitleSheet});
        n.tracks.insert(kTitleTrack);
      }
      // The variants 0 to 2 give pictures 91 to 93, and any other number falls back to 91. A map
      // command with 2 names 93, one with 7 names 91.
      if (cmd.code == CommandCode("map") && lit(1)) n.pictures.insert(kMapPicture + (p1 >= 0 && p1 < kMapVariants ? p1 : 0));
    }
  return n;
}

namespace {

// What the routes reached against what the scripts name.
struct Coverage {
  Named named;
  std::vector<int> messages, pictures, tracks;  // never reached
};

// Merges what the segments touched into one set per kind, then subtracts that from what the
// scripts name. The named sets are kept too, because the share is worked out from both.
Coverage Cover(const check::Content& content, const Explored& e) {
  std::set<int> messages, pictures, tracks;
  for (const Segment& s : e.segments) {
    messages.insert(s.messages.begin(), s.messages.end());
    pictures.insert(s.pictures.begin(), s.pictures.end());
    tracks.insert(s.tracks.begin(), s.tracks.end());
  }
  Coverage c;
  c.named = NamedByScripts(content);
  c.messages = Missing(c.named.messages, messages);
  c.pictures = Missing(c.named.pictures, pictures);
  c.tracks = Missing(c.named.tracks, tracks);
  return c;
}

std::string WriteEvents(const Request& r, const Explored& e, std::vector<Found>& found) {
  std::error_code ec;
  const fs::path events = r.out / "events";
  fs::create_directories(events, ec);
  // Old events files go first. Otherwise a run with fewer finds would leave files behind that no
  // longer match the report.
  for (const auto& entry : fs::directory_iterator(events, ec))
    if (entry.path().extension() == ".events") fs::remove(entry.path(), ec);
  std::map<std::string, int> counts;
  for (Found& f : found) {
    // Numbered per kind from 1 in the order of found, giving ending-1, ending-2, box-1. The path
    // is relative to the report folder, so it works as a link from routes.html.
    f.events = "events/" + f.kind + "-" + std::to_string(++counts[f.kind]) + ".events";
    const std::string title = f.kind == "ending" ? "ending after message " + std::to_string(f.message)
                              : f.kind == "box"  ? "the message box \"" + f.what + "\""
                                                 : "where the game stops: " + f.what;
    if (std::string err = WriteText(r.out / f.events, EventsText(r, e, f, title)); !err.empty()) return err;
  }
  return "";
}

void JsonFound(std::ostringstream& j, const Explored& e, const std::vector<Found>& found) {
  for (const char* kind : {"ending", "box", "stop"}) {
    const std::string k = kind;
    // Each list opens with a comma because it continues an object that Json has already begun. All
    // three lists are written, even when nothing of a kind was found.
    j << ",\n  \"" << (k == "ending" ? "endings" : k == "box" ? "message_boxes" : "dead_ends") << "\": [";
    bool first = true;
    for (const Found& f : found) {
      if (f.kind != k) continue;
      j << (first ? "\n    " : ",\n    ") << "{";
      if (f.kind == "ending") j << "\"last_message\": " << f.message << ", \"picture\": " << f.picture;
      else j << "\"text\": " << JsonString(f.what) << ", \"position\": " << f.position << ", \"message\": " << f.message;
      j << ", \"ticks\": " << Ticks(e, f.route) << ", \"decisions\": " << JsonList(Decisions(e, f.route))
        << ", \"events\": " << JsonString(f.events) << "}";
      first = false;
    }
    j << (first ? "]" : "\n  ]");
  }
}

std::string Json(const Request& r, const Explored& e, const RouteFigures& figures, const std::vector<Found>& found,
                 const Coverage& c) {
  std::ostringstream j;
  j << "{\n  \"game\": " << JsonString(r.game.string()) << ",\n  \"complete\": " << (e.complete ? "true" : "false")
    << ",\n  \"states\": " << e.states.size() << ",\n  \"segments\": " << e.segments.size()
    << ",\n  \"routes\": " << figures.routes << ",\n  \"routes_exact\": " << (figures.exact ? "true" : "false")
    << ",\n  \"longest_route\": {\"ticks\": " << figures.longestTicks << ", \"ms\": " << figures.longestTicks * kTickMs
    << ", \"decisions\": " << JsonList(Decisions(e, figures.longest)) << "}";
  JsonFound(j, e, found);
  const auto share = [](const std::set<int>& named, const std::vector<int>& missing) {
    // Missing numbers are a subset of the named ones, so the subtraction cannot wrap. With 3 named
    // and 2 missing the pair is [1, 3]: reached, then named.
    return "[" + std::to_string(named.size() - missing.size()) + ", " + std::to_string(named.size()) + "]";
  };
  j << ",\n  \"unreached_messages\": " << JsonInts(c.messages) << ",\n  \"unreached_pictures\": "
    << JsonInts(c.pictures) << ",\n  \"unreached_tracks\": " << JsonInts(c.tracks)
    << ",\n  \"coverage\": {\"messages\": " << share(c.named.messages, c.messages)
    << ", \"pictures\": " << share(c.named.pictures, c.pictures) << ", \"tracks\": " << share(c.named.tracks, c.tracks)
    << "},\n  \"failures\": " << JsonList(e.failures) << "\n}\n";
  return j.str();
}

void HtmlTables(std::ostringstream& h, const Explored& e, const std::vector<Found>& found, const Coverage& c) {
  h << "<h2>Coverage</h2>\n<table><tr><th></th><th>reached</th><th>named by the scripts</th><th>never reached</th></tr>\n";
  const auto row = [&](const char* what, size_t named, const std::vector<int>& missing) {
    std::string list;
    for (int n : missing) list += (list.empty() ? "" : ", ") + std::to_string(n);
    h << "<tr><td>" << what << "</td><td>" << named - missing.size() << "</td><td>" << named << "</td><td>" << list
      << "</td></tr>\n";
  };
  row("messages", c.named.messages.size(), c.messages);
  row("pictures", c.named.pictures.size(), c.pictures);
  row("tracks", c.named.tracks.size(), c.tracks);
  h << "</table>\n<h2>Found</h2>\n<table><tr><th>what</th><th>route</th><th>ticks</th><th>events</th></tr>\n";
  for (const Found& f : found) {
    std::string what = f.kind == "ending" ? "ending after message " + std::to_string(f.message) : f.kind + ": " + f.what;
    std::string route;
    // Each decision is escaped before the line break is added, or the break itself would show up
    // as text.
    for (const std::string& d : Decisions(e, f.route)) route += Html(d) + "<br>";
    h << "<tr><td>" << Html(what) << "</td><td>" << route << "</td><td>" << Ticks(e, f.route) << "</td><td><a href=\""
      << Html(f.events) << "\">" << Html(f.events) << "</a></td></tr>\n";
  }
  h << "</table>\n";
}

std::string Page(const Request& r, const Explored& e, const RouteFigures& figures, const std::vector<Found>& found,
                 const Coverage& c) {
  std::ostringstream h;
  h << "<!DOCTYPE html>\n<html lang=\"ja\"><head><meta charset=\"utf-8\"><title>routes of " << Html(r.game.string())
    << "</title>\n<style>body{font-family:sans-serif;margin:2em}table{border-collapse:collapse;margin:1em 0}"
       "td,th{border:1px solid #aaa;padding:.2em .6em;text-align:left;vertical-align:top}</style></head><body>\n"
    << "<h1>Routes of " << Html(r.game.string()) << "</h1>\n<p>" << e.states.size() << " states, "
    << figures.routes << (figures.exact ? "" : " or more") << " routes, the longest " << figures.longestTicks
    << " ticks (" << figures.longestTicks * kTickMs / 1000 << " s)"
    << (e.complete ? "" : "; not complete: --max-states was reached") << ".</p>\n";
  // Reads back what RunDot drew. When there is no file the text stays empty, the search below
  // finds nothing, and the page is written without the graph.
  std::ifstream svg(r.out / "routes.svg", std::ios::binary);
  const std::string svgText((std::istreambuf_iterator<char>(svg)), std::istreambuf_iterator<char>());
  // Starts at the svg element to leave out the XML declaration and doctype before it, which have
  // no place inside an HTML body.
  if (const size_t at = svgText.find("<svg"); at != std::string::npos) h << svgText.substr(at) << "\n";
  HtmlTables(h, e, found, c);
  h << "</body></html>\n";
  return h.str();
}

}  // namespace

std::string WriteReport(const Request& r, const check::Content& content, const Explored& e) {
  const Coverage coverage = Cover(content, e);
  const RouteFigures figures = CountRoutes(e);
  std::vector<Found> found = Gather(e);
  // Must run before Json and Page, since it sets the events path in every find.
  if (std::string err = WriteEvents(r, e, found); !err.empty()) return err;
  if (std::string err = WriteText(r.out / "routes.json", Json(r, e, figures, found, coverage)); !err.empty()) return err;
  if (std::string err = WriteText(r.out / "routes.dot", StoryDot(content, e)); !err.empty()) return err;
  // A failed drawing is held back until the end, so routes.html is still written. The other errors
  // stop the report at once.
  const std::string drawn = RunDot(r.out / "routes.dot", r.out / "routes.svg");
  if (std::string err = WriteText(r.out / "routes.html", Page(r, e, figures, found, coverage)); !err.empty()) return err;
  return drawn;
}

}  // namespace polmea::routes
