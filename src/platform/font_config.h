// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The system's font configuration as fontconfig itself would load it, less
// the templates only its listing tools read. Only platform code includes
// this (it names fontconfig's types).

#include <fontconfig/fontconfig.h>

namespace polmea {

// A new configuration with its fonts, the caller's to destroy; null where
// it is left to fontconfig to load on its first use: with its debugging
// output asked for, a configuration it cannot read (it then uses a stand-in
// of its own), or one that names no cache folder (it adds its own).
FcConfig* ReadFontConfiguration();

}  // namespace polmea
