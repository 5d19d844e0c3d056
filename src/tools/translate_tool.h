// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// polmea-tool translate: translation packs as translators' tools (Poedit,
// Weblate, Lokalize) take them, PO files with the context a translator
// needs, and a check of what a pack leaves untranslated or cannot fit.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/po_file.h"

namespace polmea {

// One message of the archive as a translator meets it.
struct TemplateMessage {
  int32_t number = 0;
  std::vector<std::u16string> lines;
  bool choice = false;  // a choice command shows it: its lines are the rows
  std::u16string speaker;  // its first line when that is a name in 【】
  std::string voice;       // its voice file when the game folder has one
};

struct GameMessages {
  std::vector<TemplateMessage> messages;  // by number; messages without text left out
  std::string error;                      // the archive cannot be read: why
};

// Every message of the game in `game`, with what the scripts say of it.
GameMessages ReadGameMessages(const std::filesystem::path& game);

// The templates: messages.pot (context "message N") and game.pot (context
// the text's id in the table of the game's own texts).
PoFile MessagesTemplate(const GameMessages& messages);
PoFile GameTextsTemplate();

// A message's lines as one PO text, and back.
std::string JoinLines(const std::vector<std::u16string>& lines);

struct TranslateFinding {
  bool error = false;  // errors: untranslated, too long; warnings: the rest
  std::string file;    // "messages.po"
  std::string context;
  std::string what;
  std::string ToString() const;
};

// The check of the pack in `pack` against the game in `game`.
std::vector<TranslateFinding> CheckPack(const std::filesystem::path& game, const std::filesystem::path& pack,
                                        std::string& fatal);

extern const char kTranslateToolUsage[];

// `args` are the words after "translate". Returns the exit status.
int TranslateTool(const std::vector<std::string>& args);

}  // namespace polmea
