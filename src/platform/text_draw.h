// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's text font drawn straight into a picture buffer: "ＭＳ ゴシック",
// bold, 20 pixels, clear brush. Linux has no such face, so the name is
// substituted by a Japanese Gothic of the same metrics, and one pixel of
// letter spacing makes every full-width character advance 21 pixels, the cell
// of the typewriter reveal.

#include <optional>
#include <string>

#include "platform/image.h"

namespace polmea {

// Draws `text` with the top-left corner of its first character cell at (x, y)
// in `colour`; no background box, clipped at the picture's edges.
void DrawGameText(Image& image, int x, int y, const std::u16string& text, Color colour);

// The black shadow one pixel right of and below (x, y), then the text at (x, y).
void DrawShadowedText(Image& image, int x, int y, const std::u16string& text, Color colour);

// Half-width layout (platform/half_width.h): each character of `text` in
// its place on the half-cell grid from (x, y), the full-width ones in the
// game's font, the others in `latinFamily` (the game's font when empty),
// bold, at the largest size up to the game's whose letters fit a half cell.
void DrawHalfWidthText(Image& image, int x, int y, const std::u16string& text, Color colour,
                       const std::string& latinFamily);
void DrawShadowedHalfWidthText(Image& image, int x, int y, const std::u16string& text, Color colour,
                               const std::string& latinFamily);

// The family the font substitution settled on ("IPAGothic" where installed).
std::string GameTextFamily();

// No value when the text is drawn in one of the Japanese Gothic faces the
// game is made for; otherwise the face that stands in, or empty when no font
// was found at all (a missing or unreadable font file).
std::optional<std::string> GameFontStandIn();

// Loads the system's font configuration for the process, as fontconfig's
// first use would, less what only its listing tools read. Called before
// anything uses a font (once fonts are in use the configuration must not be
// replaced); false when it was left to fontconfig to load on first use.
bool LoadFontConfiguration();

// Whether a font family of this name is installed (a translation pack may
// name one for its text).
bool FontFamilyInstalled(const std::string& family);

// Horizontal advance of `text` in the game font, letter spacing included.
int GameTextAdvance(const std::u16string& text);

}  // namespace polmea
