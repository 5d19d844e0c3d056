// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A translation pack: translations/<lang>/ in the game folder, or in the
// user's data folder for a game that cannot be written to. It holds
// messages.po (the messages and choices, context "message N"), game.po (the
// game's own texts, context the text's id), pictures/NNNN.png or .bmp (a
// picture of the archive by number, of the same size) and pack.ini
// (language, layout, font). What the pack lacks, or gets wrong, the game
// shows as it always has. Nothing of a pack goes into the saves.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/program_messages.h"

namespace polmea {

struct Game;

enum class TextLayout {
  FullWidth,  // every character takes a 21-pixel cell: 24 a line, as the game always had it
  HalfWidth,  // a half-width character takes half a cell: 48 a line, text wrapped at spaces
};

struct Translation {
  std::string lang;            // the pack's folder name, as --lang gave it: "en"
  std::filesystem::path dir;   // the pack's folder
  std::string language;        // pack.ini language=, the language's own name ("English"); may be empty
  TextLayout layout = TextLayout::FullWidth;
  // pack.ini font=: the family text is drawn in; empty for the game's font
  // (also when the named font is not installed).
  std::string font;
  // Message number -> its translated text, lines separated by '\n'; only
  // entries translated and not fuzzy.
  std::map<int32_t, std::u16string> messages;
  // game.po: a text's id (see core/game_texts.h) -> its translation.
  std::map<std::string, std::u16string, std::less<>> texts;
  // Picture number -> the file that replaces it.
  std::map<int32_t, std::filesystem::path> pictures;
};

// Where the pack for `lang` would be: the game folder's translations/<lang>/
// when it exists there, otherwise the user's data folder
// ($XDG_DATA_HOME/polmea/translations/<name of the game folder>/<lang>/).
std::filesystem::path TranslationFolder(const std::filesystem::path& gameDir, const std::string& lang,
                                        const char* xdgDataHome, const char* home);

// The packs there are for the game in `gameDir`, in either place, by name
// in order (for a settings dialog to offer).
std::vector<std::string> AvailableTranslations(const std::filesystem::path& gameDir, const char* xdgDataHome,
                                               const char* home);

// Whether `lang` may name a folder: letters, digits, '-', '_' and '@' only,
// so that it can never lead out of translations/.
bool ValidLanguageName(const std::string& lang);

struct TranslationLoad {
  std::optional<Translation> pack;  // empty when there is no usable pack
  // Each problem for the player, naming the file; what it concerns falls
  // back to the game's own.
  std::vector<ProgramNote> problems;
};

// Reads the pack in `dir`. `fontInstalled` says whether a family exists.
TranslationLoad ReadTranslation(const std::filesystem::path& dir, const std::string& lang,
                                const std::function<bool(const std::string&)>& fontInstalled);

// Loads the pack g.lang asks for into g.translation, once the game folder is
// known; each problem is reported once, and the game goes on with the
// original for what it concerns. No pack asked for: nothing happens.
void LoadTranslation(Game& g);

// The translated text of message `number`, or nullptr when the pack has none.
const std::u16string* TranslatedMessage(const Game& g, int32_t number);

}  // namespace polmea
