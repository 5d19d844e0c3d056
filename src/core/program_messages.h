// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the program itself tells the player in a message box (not the
// game's own texts), in one table: a stable id and the English text, "%1",
// "%2" standing for what is filled in (a path, a reason). A host may show
// them in the player's language by the text; the headless one prints it as
// it is.

#include <array>
#include <string>
#include <string_view>
#include <vector>

// Marks a text for the translation tools, which read this table; the
// context is kProgramMessagesContext, spelled out for them.
#define POLMEA_PROGRAM_TEXT(context, text) text

namespace polmea {

struct Game;

enum class ProgramMessage {
  GameFolderUnreachable,
  GameCannotStart,
  NoHomeFolder,
  GameNotSaved,
  SettingsNotSaved,
};

struct ProgramMessageRow {
  ProgramMessage message;
  std::string_view id;  // stable, ASCII
  const char* text;     // English; %1.. are the arguments
};

// The context a host's translations keep these texts under.
inline constexpr const char* kProgramMessagesContext = "polmea::Messages";

inline constexpr std::array kProgramMessageRows = {
    ProgramMessageRow{ProgramMessage::GameFolderUnreachable, "game-folder-unreachable",
                      POLMEA_PROGRAM_TEXT("polmea::Messages", "cannot enter the game folder %1: %2")},
    ProgramMessageRow{ProgramMessage::GameCannotStart, "game-cannot-start",
                      POLMEA_PROGRAM_TEXT("polmea::Messages", "The game in %1 cannot start: %2: %3")},
    ProgramMessageRow{ProgramMessage::NoHomeFolder, "no-home-folder",
                      POLMEA_PROGRAM_TEXT("polmea::Messages", "There is no home folder to keep the saves in (HOME is unset and the "
                                          "password database has none for this user). Saving will fail.")},
    ProgramMessageRow{ProgramMessage::GameNotSaved, "game-not-saved",
                      POLMEA_PROGRAM_TEXT("polmea::Messages", "The game was not saved: %1. The slot keeps what it held.")},
    ProgramMessageRow{ProgramMessage::SettingsNotSaved, "settings-not-saved",
                      POLMEA_PROGRAM_TEXT("polmea::Messages", "The settings could not be saved: %1.")},
};

constexpr bool ProgramMessageRowsInOrder() {
  for (size_t i = 0; i < kProgramMessageRows.size(); ++i)
    if (static_cast<size_t>(kProgramMessageRows[i].message) != i) return false;
  return true;
}
static_assert(ProgramMessageRowsInOrder(), "a message's row stands at its enum's place");

const ProgramMessageRow& ProgramMessageOf(ProgramMessage m);
// `text` with each %N replaced by args[N-1] in one pass, so that an
// argument holding "%2" stays as it is.
std::string FillProgramMessage(std::string_view text, const std::vector<std::string>& args);
// The message box, through the host, which may translate it.
void ReportMessage(Game& g, ProgramMessage m, const std::vector<std::string>& args = {});

}  // namespace polmea
