// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// polmea-tool messages build|dump: MESSAGE.HED and MESSAGE.DAT from text.

#include <string>
#include <vector>

namespace polmea {

// Its lines of the usage text, one call a line.
extern const char kMessagesToolUsage[];

// `args` are the words after "messages". Returns the exit status.
int MessagesTool(const std::vector<std::string>& args);

}  // namespace polmea
