// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The system file Save00.dat: system flags, seen and heard marks, options.

#include <string>

namespace polmea {

struct Game;

bool CheckSystemFile(const Game& g);
// Writes SystemRecord whole, under the save folder's lock, with the seen and
// heard marks another game on the folder wrote since this one last read or
// wrote the file merged in (also into SystemRecord). Returns an error in
// plain words, empty on success.
std::string CreateSystemFile(Game& g);
// Switches to full screen first when FullScreenOn is already set, then reads
// the file into SystemRecord. Returns an error, empty on success; on error
// SystemRecord is unchanged.
std::string ReadSystemFile(Game& g);

// CreateSystemFile, and a failure reported ("The settings could not be
// saved: ..."), the same words wherever the settings are written.
bool SaveSystemFile(Game& g);

// The start-up steps: defaults and a new file when there is none, then the
// read. A damaged file is reported, moved aside as Save00.dat.bad and replaced
// by a new one with the defaults. Returns the error of a new file that could
// not be written, for start-up to report with the slots it could not make.
std::string LoadSystemFileAtStart(Game& g);

}  // namespace polmea
