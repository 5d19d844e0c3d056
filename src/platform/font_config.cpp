// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/font_config.h"

#include <cstdlib>

namespace polmea {

// fontconfig's own first use loads the configuration file (and what it
// includes) just as here, and then also parses every template in its
// conf.avail folder, enabled or not, only to describe them to fc-conflist:
// about as long again. The same files are read in the same order, so the
// fonts, their fallback order and their hinting are those fontconfig gives.
FcConfig* ReadFontConfiguration() {
  if (std::getenv("FC_DEBUG")) return nullptr;
  FcConfig* config = FcConfigCreate();
  if (!config) return nullptr;
  bool usable = FcConfigParseAndLoad(config, nullptr, FcTrue);
  if (usable) {
    FcStrList* cacheDirs = FcConfigGetCacheDirs(config);
    usable = cacheDirs && FcStrListNext(cacheDirs);
    if (cacheDirs) FcStrListDone(cacheDirs);
  }
  if (usable && FcConfigBuildFonts(config)) return config;
  FcConfigDestroy(config);
  return nullptr;
}

}  // namespace polmea
