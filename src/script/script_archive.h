// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The script archive SCRIPT.DAT and the three banks.

#include <cstdint>
#include <string>

namespace polmea {

struct Game;

// Reads the 20-entry index from the first 320 bytes of the archive. Returns an
// error in plain words ("\Script.dat: cannot open"), empty on success.
std::string LoadScriptIndex(Game& g);

// Loads script `script` (0..19) into bank `bank` (1..3). A script that cannot
// be loaded is reported ("Script Read Error No.N") and the bank is unchanged.
void ReadScript(Game& g, int32_t script, int32_t bank);

}  // namespace polmea
