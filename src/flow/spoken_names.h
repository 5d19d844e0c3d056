// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The words self-voicing says for what the screen shows only as a picture:
// the menus' buttons, the album's slots, the window's buttons. One table,
// each text under a stable id, so that a translation can replace the texts
// without touching the code that says them.

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace polmea {

struct SpokenNameRow {
  std::string_view id;
  // May hold fields in braces ("{n}"), filled by SpokenName's values.
  std::string_view text;
};

std::span<const SpokenNameRow> SpokenNameRows();

// The text of `id` with each "{field}" replaced by its value; an unknown id
// gives the id itself, so that a missing row is heard rather than silent.
std::string SpokenName(std::string_view id, const std::vector<std::pair<std::string_view, std::string>>& values = {});

}  // namespace polmea
