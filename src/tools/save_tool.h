// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// polmea-tool save: shows a save slot or the system file as text, and sets
// fields of one for testing.

#include <string>
#include <vector>

namespace polmea {

// Its lines of the usage text, one call a line.
extern const char kSaveToolUsage[];

// `args` after "save": "dump FILE" or "set FILE NAME=VALUE ...". Returns the
// exit status: 0 done, 1 a file that cannot be read, written or is of the
// wrong size, 2 a usage error.
int SaveTool(const std::vector<std::string>& args);

}  // namespace polmea
