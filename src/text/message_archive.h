// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "MESSAGE.HED" and "MESSAGE.DAT": the index of messages and their lines.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/translation.h"

namespace polmea {

struct Game;

inline constexpr int kMessageLines = 5;       // line slots of the window
inline constexpr int kMessageLineUnits = 24;  // UTF-16 units a line holds

struct MessageIndexEntry {
  int32_t FirstLine;  // 1-based record of "MESSAGE.DAT"
  int32_t LineCount;  // 0 to 5
};
static_assert(sizeof(MessageIndexEntry) == 8);
static_assert(offsetof(MessageIndexEntry, FirstLine) == 0);
static_assert(offsetof(MessageIndexEntry, LineCount) == 4);

struct MessageLine {
  uint16_t Text[kMessageLineUnits];  // UTF-16LE, ends at the first 0 unit
  uint8_t reserved[4];
};
static_assert(sizeof(MessageLine) == 52);
static_assert(offsetof(MessageLine, Text) == 0);
static_assert(offsetof(MessageLine, reserved) == 48);

inline constexpr uint64_t kIndexEntryBytes = sizeof(MessageIndexEntry);
inline constexpr uint64_t kMessageLineBytes = sizeof(MessageLine);

// The one way the two records become values: little-endian, from `bytes`
// holding at least a whole record.
MessageIndexEntry IndexEntryFromBytes(const uint8_t* bytes);
// The line's text: the units up to the first 0, at most 24.
std::u16string LineTextFromBytes(const uint8_t* bytes);

struct MessageText {
  int32_t count = 0;  // lines 0..5
  std::array<std::u16string, kMessageLines> lines;
  // What kept the message from being read, naming the message or file;
  // empty when it was read.
  std::string error;
  bool ok() const { return error.empty(); }
};

// What a message is read for: a choice's lines are its rows, so a
// translation must keep their number.
enum class MessageUse { Message, Choice };

// Message `number` from the archive in the game folder, both files opened
// anew for this call. A bad entry, a range past the end of a file or a
// missing file gives no lines and an error. With a translation pack in use,
// its text for the message takes the archive's place, unless it does not
// fit (TranslationMisfit): then the archive's text is shown, and the player
// told once.
MessageText ReadMessage(Game& g, int32_t number, MessageUse use = MessageUse::Message);
// The same without telling the player: what the screen shows of a message,
// for those who only describe it (the history, self-voicing); `misfit` gets
// why a translation was not used.
MessageText ShownMessage(const Game& g, int32_t number, MessageUse use = MessageUse::Message,
                         std::string* misfit = nullptr);
// The archive's own text, never a translation.
MessageText ReadOriginalMessage(const Game& g, int32_t number);

// Translated `lines` as the window shows them: in half-width layout a
// message's lines are wrapped at spaces to the window's 48 half cells (a
// choice's rows are not: each stays one row).
std::vector<std::u16string> LayOutLines(const std::vector<std::u16string>& lines, MessageUse use,
                                        TextLayout layout);

// Why translated `lines` cannot take the place of a message of
// `originalCount` lines, empty when they can: more than five lines once laid
// out, a line longer than 24 units full-width or 48 half cells half-width, a
// choice with other rows.
std::string TranslationMisfit(const std::vector<std::u16string>& lines, int originalCount, MessageUse use,
                              TextLayout layout);

// `text` split at its line breaks into the lines of a message.
std::vector<std::u16string> SplitLines(const std::u16string& text);

}  // namespace polmea
