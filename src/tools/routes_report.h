// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The explorer's report: routes.json, routes.dot, routes.svg, routes.html
// and the events files that replay the routes to what was found.

#include <set>
#include <string>
#include <vector>

#include "tools/content_check_parts.h"
#include "tools/routes.h"

namespace polmea::routes {

// What the scripts name, to hold what the routes reached against.
struct Named {
  std::set<int> messages, pictures, tracks;
};
Named NamedByScripts(const check::Content& c);

// Writes everything into request.out; empty, or what went wrong.
std::string WriteReport(const Request& request, const check::Content& content, const Explored& e);

// The graph of the story in Graphviz's language.
std::string StoryDot(const check::Content& content, const Explored& e);

}  // namespace polmea::routes
