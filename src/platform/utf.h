// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one conversion between the UTF-16 of the game's files and the UTF-8
// of everything else: captions, the tools' text forms, reports.

#include <optional>
#include <string>
#include <string_view>

namespace polmea {

// UTF-16 to UTF-8. UTF-8 cannot carry a lone surrogate, which a damaged file
// can hold: it is written as U+FFFD and counted in `*replaced` when given,
// so that a caller that must give back the same units can tell.
std::string ToUtf8(std::u16string_view text, int* replaced = nullptr);

// Strict UTF-8 to UTF-16: nullopt for bytes that are not UTF-8 (a stray or
// missing continuation byte, an overlong form, an encoded surrogate, a code
// point past U+10FFFF).
std::optional<std::u16string> FromUtf8(std::string_view text);

}  // namespace polmea
