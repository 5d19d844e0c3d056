// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// polmea-tool pictures build|list|extract: the picture archive.

#include <string>
#include <vector>

namespace polmea {

// Its lines of the usage text, one call a line.
extern const char kPicturesToolUsage[];

// `args` are the words after "pictures". Returns the exit status.
int PicturesTool(const std::vector<std::string>& args);

}  // namespace polmea
