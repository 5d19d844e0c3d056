// SPDX-License-Identifier: GPL-3.0-or-later
// The story's graph: every message a route showed is a node, grouped into
// the scene it was shown in (the picture behind it and the place); choices,
// the map and timed messages branch with their answers on the edges.

#include <map>
#include <set>
#include <sstream>
#include <tuple>

#include "map/place_name.h"
#include "platform/utf.h"
#include "tools/routes_report.h"

namespace polmea::routes {

namespace {

// The text becomes a quoted DOT string: quotes and backslashes get a backslash in front, and a
// line break becomes the two characters \n, so a"b comes out as "a\"b". Other bytes, UTF-8
// included, pass through as they are.
std::string Quote(const std::string& s) {
  std::string out = "\"";
  for (char ch : s) {
    if (ch == '"' || ch == '\\') out += '\\';
    if (ch == '\n') out += "\\n";
    else out += ch;
  }
  return out + "\"";
}

// The first characters of a message, its speaker's tag joined to the line.
std::string Opening(const check::Content& c, int number, size_t chars) {
  // Lengths here count UTF-16 units, and the conversion to UTF-8 comes last, so the cut cannot
  // split a byte sequence. With a limit of 14, a gathered text of 15 units keeps 14 and gains the
  // ellipsis.
  const check::MessageEntry m = check::ReadEntry(c, number);
  std::u16string text;
  for (const std::u16string& line : m.lines) {
    text += line;
    if (text.size() >= chars) break;
  }
  if (text.size() > chars) text = text.substr(0, chars) + u"…";
  return ToUtf8(text);
}

std::string PointNode(const End& p) {
  switch (p.point) {
    case PointKind::Choice: return "choice_" + std::to_string(p.position);
    case PointKind::Map: return "map_" + std::to_string(p.position);
    // A timed message shares the id Node gives the message itself, so its two answers leave from
    // the message's own node.
    case PointKind::TimedMessage: return "m" + std::to_string(p.entry);
  }
  return "point";
}

// AddSegment turns steps into nodes and edges, and Dot prints what has gathered. Ids carry no
// state number, so states that differ only in flags fall together in the drawing.
class Graph {
 public:
  explicit Graph(const check::Content& c) : c_(c) {}

  void AddSegment(const Explored& e, const Segment& s) {
    std::string prev = "start";
    std::string label;
    if (s.from >= 0) {
      const End& p = e.states[static_cast<size_t>(s.from)].point;
      prev = PointNode(p);
      // The answer labels just the segment's first edge; it is cleared after the first step.
      label = p.options[static_cast<size_t>(s.option)];
    }
    for (const Step& st : s.steps) {
      const std::string node = Node(s, st);
      // A message step followed by its timed point gives the same id twice, say m12 and m12, and
      // must not draw a loop.
      if (node != prev) edges_.insert({prev, node, label});
      label.clear();
      prev = node;
    }
  }

  std::string Dot() const {
    std::ostringstream o;
    o << "digraph routes {\n"
         "  graph [rankdir=TB, fontname=\"IPAGothic\", fontsize=11, labeljust=l];\n"
         "  node [fontname=\"IPAGothic\", fontsize=10, shape=box, style=\"rounded,filled\", fillcolor=white];\n"
         "  edge [fontname=\"IPAGothic\", fontsize=9];\n"
         "  start [label=\"はじめから\", shape=oval, fillcolor=\"#dde8ff\"];\n";
    int cluster = 0;
    for (const auto& [scene, nodes] : scenes_) {
      o << "  subgraph cluster_" << cluster++ << " {\n    label=" << Quote(SceneLabel(scene))
        << "; style=\"rounded\"; color=\"#8899aa\";\n";
      // Node files an id under a scene only when it has just entered labels_, so at() finds every
      // one.
      for (const std::string& n : nodes) o << "    " << n << " [label=" << Quote(labels_.at(n)) << "];\n";
      o << "  }\n";
    }
    // These attributes were quoted when stored and go out unchanged; quoting them again would
    // break them.
    for (const auto& [n, attrs] : others_) o << "  " << n << " [" << attrs << "];\n";
    for (const auto& [from, to, label] : edges_) {
      o << "  " << from << " -> " << to;
      if (!label.empty()) o << " [label=" << Quote(label) << "]";
      o << ";\n";
    }
    o << "}\n";
    return o.str();
  }

 private:
  using Scene = std::pair<int, int>;  // the picture behind, the place

  std::string SceneLabel(const Scene& s) const {
    const std::string place = ToUtf8(GetPlaceName(s.second));
    const std::string picture = s.first > 0 ? "picture " + std::to_string(s.first) : "no picture";
    return place.empty() ? picture : place + " · " + picture;
  }

  std::string Node(const Segment& s, const Step& st) {
    switch (st.kind) {
      case Step::Message: {
        const std::string id = "m" + std::to_string(st.number);
        // The first sighting fixes the scene: a message met again over another picture stays in
        // its first cluster, since a node has one place in the drawing.
        if (labels_.emplace(id, std::to_string(st.number) + " " + Opening(c_, st.number, 14)).second)
          scenes_[{st.backdrop, st.place}].push_back(id);
        return id;
      }
      case Step::Point: {
        End p;
        // A step doesn't say which kind of point it is; a segment stops at its first point, so its
        // end tells.
        p.point = s.end.point;
        p.position = st.number;
        p.entry = st.entry;
        const std::string id = PointNode(p);
        if (p.point == PointKind::Choice)
          others_.emplace(id, "label=" + Quote("choice " + std::to_string(st.entry)) +
                                  ", shape=diamond, fillcolor=\"#fff2cc\"");
        else if (p.point == PointKind::Map)
          others_.emplace(id, "label=" + Quote("the map (picture " + std::to_string(91 + st.entry) + ")") +
                                  ", shape=hexagon, fillcolor=\"#e2f0d9\"");
        return id;
      }
      case Step::Box: {
        const Box& b = s.boxes[static_cast<size_t>(st.number)];
        // The map's size before insertion is the new number: the first box is box_0, and a repeat
        // of the same text at the same position gets its old number back.
        const std::string id = "box_" + std::to_string(boxes_.emplace(std::pair{b.text, b.position}, boxes_.size()).first->second);
        others_.emplace(id, "label=" + Quote("message box: " + b.text) + ", color=red, fontcolor=red");
        return id;
      }
      case Step::Ending: {
        // The picture is part of the id, so one last message over two pictures gives two endings.
        const std::string id = "end_" + std::to_string(st.entry) + "_" + std::to_string(st.backdrop);
        others_.emplace(id, "label=" + Quote("ending: the title again after message " + std::to_string(st.entry) +
                                             " (picture " + std::to_string(st.backdrop) + ")") +
                                ", shape=doubleoctagon, fillcolor=\"#dde8ff\"");
        return id;
      }
      default: {
        const std::string id = "stop_" + std::to_string(st.number);
        others_.emplace(id, "label=" + Quote("stops at position " + std::to_string(st.number) + ": " + s.end.reason) +
                                ", color=red");
        return id;
      }
    }
  }

  // Held by reference, so the content must outlive the graph.
  const check::Content& c_;
  std::map<std::string, std::string> labels_;
  std::map<Scene, std::vector<std::string>> scenes_;
  std::map<std::string, std::string> others_;
  std::map<std::pair<std::string, int>, size_t> boxes_;
  // As a set, it draws a passage played from several states once, while differing answers between
  // the same nodes keep separate edges.
  std::set<std::tuple<std::string, std::string, std::string>> edges_;
};

}  // namespace

std::string StoryDot(const check::Content& content, const Explored& e) {
  Graph g(content);
  // Segment order matters where a message occurs in several scenes, as the earliest segment places
  // it.
  for (const Segment& s : e.segments) g.AddSegment(e, s);
  return g.Dot();
}

}  // namespace polmea::routes
