// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the program itself tells the player (not the game's own texts), in
// one table: a stable id and the English text, "%1", "%2" standing for what
// is filled in (a path, a reason). A host may say them in the player's
// language; the headless one says the English as it is.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/enum_rows.h"

// Marks a text for the translation tools, which read this table; the
// context is kProgramMessagesContext, spelled out for them.
#define POLMEA_PROGRAM_TEXT(context, text) text

namespace polmea {

// Only declared, as the functions below take it by reference; this keeps core/game.h out of the
// header.
struct Game;

// Each value is the index of its row in kProgramMessageRows: NoHomeFolder is 2 and picks the third
// row. A new message therefore needs its row at the same place in the table, or the static_assert
// below stops the build. Arguments are plain strings, so the compiler does not check their order;
// it is given here where it matters.
enum class ProgramMessage {
  // The folder, then why it cannot be entered.
  GameFolderUnreachable,
  // %2 and %3 follow the folder as a pair joined by a colon. With two arguments only, the player
  // would see a bare "%3".
  GameCannotStart,
  NoHomeFolder,
  // The text sets its own full stop after the reason in %1, so the reason is passed without one.
  GameNotSaved,
  // The reason comes without a full stop, as for GameNotSaved.
  SettingsNotSaved,
  // Takes no argument: unlike FontStandsIn, there is no other font to name.
  NoFontAtAll,
  // %1 names the font drawn with instead.
  FontStandsIn,
  // %1 stands in brackets inside the sentence, so a fragment such as SaveFolderNotMade's text fits
  // there.
  SaveFilesNotMade,
  // The folder, then the reason; worded as a fragment, without a capital or a full stop.
  SaveFolderNotMade,
  // The damaged file, the fault found in it, and the name it was moved to.
  SystemFileDamagedMovedAside,
  // For a damaged file that was not moved: the first two arguments of the message above and no
  // third.
  SystemFileDamaged,
  // %1 opens the sentence and carries the whole fault. A filled Slot text fits: "%1 cannot be
  // read: it does not exist" is then followed by ". The game goes on as it was."
  GameNotLoaded,
  // Only the file is filled in, since the fault is part of the text.
  SlotMissing,
  // The file is there but will not open, which is what sets it apart from SlotMissing.
  SlotUnopenable,
  // Any other read fault, with its reason in %2.
  SlotUnreadable,
  // The file, the bytes found, the bytes a save holds. Swapping the last two would still compile
  // and turn the message round.
  SlotTooShort,
  // %1 says what was lost; the Lost texts below are fragments that fit there, and the full stop is
  // added here.
  SavedGameRebuiltInPart,
  // %1 is the picture's number.
  LostBackground,
  // Picture first, then character: {"120", "2"} reads "picture 120 (character 2) is not in the
  // picture archive".
  LostCharacter,
  // Same order as LostCharacter; the mask is a picture with a number of its own.
  LostCharacterMask,
  // %1 is the refused position. The text announces a fresh start of the story, so it suits only a
  // caller that makes one.
  LostScriptPosition,
  SoundFileNotFound,
  // The file, then why it cannot be played; a file that is absent has SoundFileNotFound.
  SoundFileUnplayable,
  // No arguments. Given to FileReasonText, this text splits into the name "script.dat: " and the
  // reason of FileUnopenable.
  ScriptUnopenable,
  // The bad index, then the script position where it was met.
  ScriptFlagIndex,
  // Both arguments are script positions: first the one out of range, then the one where it was
  // met.
  ScriptPosition,
  // The depth, then the script position.
  ScriptCallDepth,
  // The text promises that the story goes on, so whoever reports it must not stop the script.
  ChoiceWithoutLines,
  // The message's number, then the reason without a full stop.
  MessageCannotShow,
  // %2 continues the sentence after the number, so it must begin with a verb: {"12", "is too
  // long"} reads "The translation of message 12 is too long; the original is shown."
  MessageTranslationMisfit,
  // The number, then the reason; the three archive texts that follow are worded to serve as that
  // reason.
  PictureCannotShow,
  PictureArchiveUnopenable,
  PictureArchiveUnreadable,
  // "its" needs a picture named before it, so this makes sense only inside another text such as
  // PictureCannotShow's.
  PicturePastArchive,
  TranslatedPictureUnreadable,
  // The pack's picture with its width and height, then the original's number, width and height:
  // {"0012.png", "320", "240", "12", "640", "480"}.
  TranslatedPictureWrongSize,
  // ReadTranslation fills in the language and the folder it tried; this is the one fault after
  // which it returns no pack.
  NoTranslationPack,
  // Reported by LoadTranslation before a folder is looked for, so there is only the name to fill
  // in.
  BadTranslationPackName,
  // The path of pack.ini, the line number counted from 1, and the line with its outer blanks
  // trimmed.
  PackIniNotKeyValue,
  // File and line as above, then the value alone: "layout = wide" gives "wide".
  PackIniBadLayout,
  // %3 is the value that the fontInstalled test refused.
  PackIniFontMissing,
  // For a PO file with a single error: its path and that error.
  PackFileUnreadable,
  // For several errors: the path, the first error and the number of the others, so three errors
  // give "2" in %3.
  PackFileUnreadableAndMore,
  // FileReasonText compares this and the four below with reasons from the file layer. If the
  // English here is reworded alone, the reason is no longer recognised and reaches the player as
  // it came.
  FileUnopenable,
  FileUnreadable,
  // Has fixed words on both sides of %1, so a reason must match at its start and at its end.
  FileShorterThan,
  FileRangePastEnd,
  // %1 ends the text, so all that follows "cannot write: " becomes the argument. FileReasonText
  // spells out the same start, and the two must change together.
  FileUnwritable,
};

// The host is handed the whole row and so has both the id and the English at hand.
struct ProgramMessageRow {
  // Repeats the row's index for the static_assert below; the lookup does not read it.
  ProgramMessage message;
  std::string_view id;  // stable, ASCII
  const char* text;     // English; %1.. are the arguments
};

// The context a host's translations keep these texts under.
inline constexpr const char* kProgramMessagesContext = "polmea::Messages";

// Looked up by position, so rows cannot be sorted or grouped apart from the enum. Long texts are
// joined from adjacent literals, and each piece must bring its own space at the seam.
inline constexpr std::array kProgramMessageRows = {
    ProgramMessageRow{ProgramMessage::GameFolderUnreachable, "game-folder-unreachable",
                      POLMEA_PROGRAM_TEXT("polmea::Messages", "cannot enter the game folder %1: %2")},
    ProgramMessageRow{ProgramMessage::GameCannotStart, "game-cannot-start",
                      POLMEA_PROGRAM_TEXT("polmea::Messages", "The game in %1 cannot start: %2: %3")},
    ProgramMessageRow{ProgramMessage::NoHomeFolder, "no-home-folder",
                      POLMEA_PROGRAM_TEXT("polmea::Messages", "There is no home folder to keep the saves in (HOME "
                                                              "is unset and the password database has none for "
                                                              "this user). Saving will fail.")},
    ProgramMessageRow{ProgramMessage::GameNotSaved, "game-not-saved",
                      POLMEA_PROGRAM_TEXT("polmea::Messages", "The game was not saved: %1. The slot keeps what it "
                                                              "held.")},
    ProgramMessageRow{ProgramMessage::SettingsNotSaved, "settings-not-saved",
                      POLMEA_PROGRAM_TEXT("polmea::Messages", "The settings could not be saved: %1.")},
    ProgramMessageRow{ProgramMessage::NoFontAtAll, "no-font",
                      POLMEA_PROGRAM_TEXT("polmea::Messages", "No font could be read, nor the game's font "
                                                              "IPAGothic (Debian package fonts-ipafont-gothic): "
                                                              "messages show no letters.")},
    ProgramMessageRow{ProgramMessage::FontStandsIn, "font-stands-in",
                      POLMEA_PROGRAM_TEXT("polmea::Messages", "Without the game's font IPAGothic (Debian package "
                                                              "fonts-ipafont-gothic), messages are drawn in %1; "
                                                              "their letters may not fit the window.")},
    ProgramMessageRow{ProgramMessage::SaveFilesNotMade, "save-files-not-made",
                      POLMEA_PROGRAM_TEXT("polmea::Messages", "The save files could not be made (%1). The game "
                                                              "plays on; saving there will fail.")},
    ProgramMessageRow{ProgramMessage::SaveFolderNotMade, "save-folder-not-made",
                      POLMEA_PROGRAM_TEXT("polmea::Messages", "the save folder %1 cannot be made: %2")},
    ProgramMessageRow{ProgramMessage::SystemFileDamagedMovedAside, "system-file-damaged-moved-aside",
                      POLMEA_PROGRAM_TEXT("polmea::Messages", "%1 is damaged (%2); it was moved aside as %3 and "
                                                              "the settings start afresh.")},
    ProgramMessageRow{ProgramMessage::SystemFileDamaged, "system-file-damaged",
                      POLMEA_PROGRAM_TEXT("polmea::Messages", "%1 is damaged (%2) and the settings start afresh.")},
    ProgramMessageRow{ProgramMessage::GameNotLoaded, "game-not-loaded",
                      POLMEA_PROGRAM_TEXT("polmea::Messages", "%1. The game goes on as it was.")},
    ProgramMessageRow{ProgramMessage::SlotMissing, "slot-missing",
                      POLMEA_PROGRAM_TEXT("polmea::Messages", "%1 cannot be read: it does not exist")},
    ProgramMessageRow{ProgramMessage::SlotUnopenable, "slot-unopenable",
                      POLMEA_PROGRAM_TEXT("polmea::Messages", "%1 cannot be read: it cannot be opened")},
    ProgramMessageRow{ProgramMessage::SlotUnreadable, "slot-unreadable",
                      POLMEA_PROGRAM_TEXT("polmea::Messages", "%1 cannot be read: %2")},
    ProgramMessageRow{ProgramMessage::SlotTooShort, "slot-too-short",
                      POLMEA_PROGRAM_TEXT("polmea::Messages", "%1 is damaged: %2 bytes, a save holds %3")},
    ProgramMessageRow{ProgramMessage::SavedGameRebuiltInPart, "saved-game-rebuilt-in-part",
                      POLMEA_PROGRAM_TEXT("polmea::Messages", "The saved game could not be rebuilt in full: %1.")},
    ProgramMessageRow{ProgramMessage::LostBackground, "lost-background",
                      POLMEA_PROGRAM_TEXT("polmea::Messages", "picture %1 (the background) is not in the picture "
                                                              "archive")},
    ProgramMessageRow{ProgramMessage::LostCharacter, "lost-character",
                      POLMEA_PROGRAM_TEXT("polmea::Messages", "picture %1 (character %2) is not in the picture "
                                                              "archive")},
    ProgramMessageRow{ProgramMessage::LostCharacterMask, "lost-character-mask",
                      POLMEA_PROGRAM_TEXT("polmea::Messages", "picture %1 (the mask of character %2) is not in "
                                                              "the picture archive")},
    ProgramMessageRow{ProgramMessage::LostScriptPosition, "lost-script-position",
                      POLMEA_PROGRAM_TEXT("polmea::Messages", "the script position %1 lies outside the script, so "
                                                              "the story starts again from its beginning")},
    ProgramMessageRow{ProgramMessage::SoundFileNotFound, "sound-file-not-found",
                      POLMEA_PROGRAM_TEXT("polmea::Messages", "sound file not found: %1")},
    ProgramMessageRow{ProgramMessage::SoundFileUnplayable, "sound-file-unplayable",
                      POLMEA_PROGRAM_TEXT("polmea::Messages", "cannot play the sound file %1: %2")},
    ProgramMessageRow{ProgramMessage::ScriptUnopenable, "script-unopenable",
                      POLMEA_PROGRAM_TEXT("polmea::Messages", "script.dat: cannot open")},
    ProgramMessageRow{ProgramMessage::ScriptFlagIndex, "script-flag-index",
                      POLMEA_PROGRAM_TEXT("polmea::Messages", "flag index %1 out of range at script position %2")},
    ProgramMessageRow{ProgramMessage::ScriptPosition, "script-position",
                      POLMEA_PROGRAM_TEXT("polmea::Messages", "script position %1 out of range at script position "
                                                              "%2")},
    ProgramMessageRow{ProgramMessage::ScriptCallDepth, "script-call-depth",
                      POLMEA_PROGRAM_TEXT("polmea::Messages", "call stack depth %1 out of range at script "
                                                              "position %2")},
    ProgramMessageRow{ProgramMessage::ChoiceWithoutLines, "choice-without-lines",
                      POLMEA_PROGRAM_TEXT("polmea::Messages", "Choice %1 has no lines to choose from; the story "
                                                              "goes on without a choice.")},
    ProgramMessageRow{ProgramMessage::MessageCannotShow, "message-cannot-show",
                      POLMEA_PROGRAM_TEXT("polmea::Messages", "Message %1 cannot be shown: %2.")},
    ProgramMessageRow{ProgramMessage::MessageTranslationMisfit, "message-translation-misfit",
                      POLMEA_PROGRAM_TEXT("polmea::Messages", "The translation of message %1 %2; the original is "
                                                              "shown.")},
    ProgramMessageRow{ProgramMessage::PictureCannotShow, "picture-cannot-show",
                      POLMEA_PROGRAM_TEXT("polmea::Messages", "Picture %1 cannot be shown: %2.")},
    ProgramMessageRow{ProgramMessage::PictureArchiveUnopenable, "picture-archive-unopenable",
                      POLMEA_PROGRAM_TEXT("polmea::Messages", "the picture archive Data.ifc cannot be opened")},
    ProgramMessageRow{ProgramMessage::PictureArchiveUnreadable, "picture-archive-unreadable",
                      POLMEA_PROGRAM_TEXT("polmea::Messages", "the picture archive Data.ifc cannot be read")},
    ProgramMessageRow{ProgramMessage::PicturePastArchive, "picture-past-archive",
                      POLMEA_PROGRAM_TEXT("polmea::Messages", "its data lies past the end of the picture archive "
                                                              "Data.ifc")},
    ProgramMessageRow{ProgramMessage::TranslatedPictureUnreadable, "translated-picture-unreadable",
                      POLMEA_PROGRAM_TEXT("polmea::Messages", "The translation's picture %1 cannot be read; the "
                                                              "original is shown.")},
    ProgramMessageRow{ProgramMessage::TranslatedPictureWrongSize, "translated-picture-wrong-size",
                      POLMEA_PROGRAM_TEXT("polmea::Messages", "The translation's picture %1 is %2x%3, where "
                                                              "picture %4 is %5x%6; the original is shown.")},
    ProgramMessageRow{ProgramMessage::NoTranslationPack, "no-translation-pack",
                      POLMEA_PROGRAM_TEXT("polmea::Messages", "There is no translation pack \"%1\" (looked for "
                                                              "%2); the game is shown in its own language.")},
    ProgramMessageRow{ProgramMessage::BadTranslationPackName, "bad-translation-pack-name",
                      POLMEA_PROGRAM_TEXT("polmea::Messages", "\"%1\" cannot name a translation pack (letters, "
                                                              "digits, - and _ only); the game is shown in its "
                                                              "own language.")},
    ProgramMessageRow{ProgramMessage::PackIniNotKeyValue, "pack-ini-not-key-value",
                      POLMEA_PROGRAM_TEXT("polmea::Messages", "%1:%2: \"%3\" is not a key=value line; it is "
                                                              "ignored.")},
    ProgramMessageRow{ProgramMessage::PackIniBadLayout, "pack-ini-bad-layout",
                      POLMEA_PROGRAM_TEXT("polmea::Messages", "%1:%2: layout is full-width or half-width, not "
                                                              "\"%3\"; full-width is used.")},
    ProgramMessageRow{ProgramMessage::PackIniFontMissing, "pack-ini-font-missing",
                      POLMEA_PROGRAM_TEXT("polmea::Messages", "%1:%2: the font \"%3\" is not installed; the "
                                                              "game's font is used.")},
    ProgramMessageRow{ProgramMessage::PackFileUnreadable, "pack-file-unreadable",
                      POLMEA_PROGRAM_TEXT("polmea::Messages", "The translation file %1 cannot be read (%2); the "
                                                              "original texts are shown instead.")},
    ProgramMessageRow{ProgramMessage::PackFileUnreadableAndMore, "pack-file-unreadable-and-more",
                      POLMEA_PROGRAM_TEXT("polmea::Messages", "The translation file %1 cannot be read (%2, and %3 "
                                                              "more); the original texts are shown instead.")},
    // The file layer's reasons, word for word as it gives them.
    ProgramMessageRow{ProgramMessage::FileUnopenable, "file-unopenable",
                      POLMEA_PROGRAM_TEXT("polmea::Messages", "cannot open")},
    ProgramMessageRow{ProgramMessage::FileUnreadable, "file-unreadable",
                      POLMEA_PROGRAM_TEXT("polmea::Messages", "cannot read")},
    ProgramMessageRow{ProgramMessage::FileShorterThan, "file-shorter-than",
                      POLMEA_PROGRAM_TEXT("polmea::Messages", "shorter than %1 bytes")},
    ProgramMessageRow{ProgramMessage::FileRangePastEnd, "file-range-past-end",
                      POLMEA_PROGRAM_TEXT("polmea::Messages", "range past the end of the file")},
    ProgramMessageRow{ProgramMessage::FileUnwritable, "file-unwritable",
                      POLMEA_PROGRAM_TEXT("polmea::Messages", "cannot write: %1")},
};

// Without this, a misplaced row would make ProgramMessageOf quietly return another message's text.
static_assert(RowsInEnumOrder<&ProgramMessageRow::message>(kProgramMessageRows),
              "a message's row stands at its enum's place");

// A message and what fills it, for a part of the program that finds a fault
// but has no host to say it through.
struct ProgramNote {
  ProgramMessage message;
  // args[0] fills %1; numbers are passed already turned into text.
  std::vector<std::string> args;
};

const ProgramMessageRow& ProgramMessageOf(ProgramMessage m);
// `text` with each %N replaced by args[N-1] in one pass, so that an
// argument holding "%2" stays as it is.
std::string FillProgramMessage(std::string_view text, const std::vector<std::string>& args);
// The message in English, filled.
std::string EnglishText(const ProgramNote& note);
// The message as the host says it (in the player's language where the host
// knows it), for a text that becomes part of another or a menu's caption.
std::string ProgramText(const Game& g, ProgramMessage m, const std::vector<std::string>& args = {});
// A reason the file layer gave ("cannot open", "cannot write: No space left
// on device", after a file's name and ": " or not) as the host says it; one
// it does not give, as it is.
std::string FileReasonText(const Game& g, const std::string& reason);
// The message box, through the host, which may translate it.
void ReportMessage(Game& g, ProgramMessage m, const std::vector<std::string>& args = {});
// The same, once a session for each English text: a fault of the content
// that a loop of the script can meet again and again.
void ReportMessageOnce(Game& g, ProgramMessage m, const std::vector<std::string>& args = {});

}  // namespace polmea
