// SPDX-License-Identifier: GPL-3.0-or-later
// The templates of a translation pack, made from the game's files.

#include <cstring>
#include <set>

#include "core/game_texts.h"
#include "core/script_records.h"
#include "platform/files.h"
#include "platform/utf.h"
#include "script/command_table.h"
#include "sound/sound.h"
#include "text/message_archive.h"
#include "tools/translate_tool.h"

namespace polmea {

namespace fs = std::filesystem;

namespace {

// The message numbers a choice command names directly, in any script of
// the archive.
std::set<int32_t> ChoiceMessages(const fs::path& game) {
  std::set<int32_t> choices;
  auto path = FindGameFile(game, "\\Script.dat");
  // A missing, unreadable or too short script archive is no error here: the set stays empty and
  // every message is then treated as an ordinary one.
  if (!path) return choices;
  FileBytes b = ReadWholeFile(*path);
  if (!b.ok() || b.bytes.size() < static_cast<size_t>(kScriptIndexBytes)) return choices;
  ScriptEntry index[kScriptCount];
  std::memcpy(index, b.bytes.data(), kScriptIndexBytes);
  for (const ScriptEntry& e : index) {
    // A bad entry is skipped and the rest are still scanned. The signs are tested before the
    // casts, and the 64-bit sum cannot wrap as a 32-bit one could, so the copies below stay inside
    // the file.
    if (e.kind != kScriptKind || e.offset < 0 || e.size < 0 ||
        static_cast<uint64_t>(e.offset) + static_cast<uint64_t>(e.size) > b.bytes.size())
      continue;
    // Steps by whole commands; a remainder shorter than one command at the end is not read.
    for (int32_t at = 0; at + static_cast<int32_t>(sizeof(ScriptCommand)) <= e.size; at += sizeof(ScriptCommand)) {
      ScriptCommand cmd;
      // Copied out because the bytes at this offset need not be aligned for the struct.
      std::memcpy(&cmd, b.bytes.data() + e.offset + at, sizeof cmd);
      // A number read through a flag is known only in play.
      if (cmd.code == kCmdChoice && (cmd.indirect & 3) == 0) choices.insert(cmd.p1);
    }
  }
  return choices;
}

// The brackets stay part of the result. A line of just 【】 has size 2 and gives no speaker, as does
// a name with text after the closing bracket.
std::u16string SpeakerOf(const std::vector<std::u16string>& lines) {
  if (lines.empty()) return {};
  const std::u16string& first = lines[0];
  return first.size() > 2 && first.front() == u'【' && first.back() == u'】' ? first : std::u16string();
}

// Marked fuzzy, as gettext does with a template header that still has its placeholders. The
// declared charset must stay UTF-8, since the texts are written with ToUtf8.
PoEntry TemplateHeader() {
  PoEntry h;
  h.fuzzy = true;
  h.msgstr =
      "Project-Id-Version: polmea translation pack\n"
      "Report-Msgid-Bugs-To: \n"
      "POT-Creation-Date: \n"
      "PO-Revision-Date: YEAR-MO-DA HO:MI+ZONE\n"
      "Last-Translator: FULL NAME <EMAIL@ADDRESS>\n"
      "Language-Team: LANGUAGE <LL@li.org>\n"
      "Language: \n"
      "MIME-Version: 1.0\n"
      "Content-Type: text/plain; charset=UTF-8\n"
      "Content-Transfer-Encoding: 8bit\n";
  return h;
}

}  // namespace

// Breaks go between lines only, so blank lines survive: "a", "" and "b" give "a\n\nb". A single
// empty line gives an empty text, but two empty lines give "\n".
std::string JoinLines(const std::vector<std::u16string>& lines) {
  std::u16string text;
  for (size_t i = 0; i < lines.size(); ++i) text += (i ? u"\n" : u"") + lines[i];
  return ToUtf8(text);
}

// A message's number is its place in MESSAGE.HED, counted from 1. Skipped entries leave gaps and
// do not renumber the rest, because scripts, voice files and pack contexts all go by that number.
GameMessages ReadGameMessages(const fs::path& game) {
  GameMessages out;
  std::vector<uint8_t> files[2];
  const char* names[2] = {"MESSAGE.HED", "MESSAGE.DAT"};
  for (int i = 0; i < 2; ++i) {
    auto path = FindGameFile(game, names[i]);
    if (!path) return out.error = game.string() + " has no " + names[i], out;
    FileBytes b = ReadWholeFile(*path);
    if (!b.ok()) return out.error = path->string() + ": " + b.error, out;
    files[i] = std::move(b.bytes);
  }
  const std::set<int32_t> choices = ChoiceMessages(game);
  // The division drops an incomplete entry at the end of the file.
  const size_t count = files[0].size() / kIndexEntryBytes;
  for (size_t n = 1; n <= count; ++n) {
    const MessageIndexEntry e = IndexEntryFromBytes(files[0].data() + (n - 1) * kIndexEntryBytes);
    // A broken entry is the content check's matter; the game shows no text for it.
    if (e.LineCount < 1 || e.LineCount > kMessageLines || e.FirstLine < 1 ||
        (static_cast<uint64_t>(e.FirstLine) - 1 + static_cast<uint64_t>(e.LineCount)) * kMessageLineBytes >
            files[1].size())
      continue;
    TemplateMessage m;
    m.number = static_cast<int32_t>(n);
    for (int r = 0; r < e.LineCount; ++r)
      m.lines.push_back(LineTextFromBytes(files[1].data() + (static_cast<size_t>(e.FirstLine) - 1 + r) * kMessageLineBytes));
    if (JoinLines(m.lines).empty()) continue;  // nothing to translate, and gettext keeps msgid "" for the header
    m.choice = choices.contains(m.number);
    m.speaker = SpeakerOf(m.lines);
    if (FindGameFile(game, VoiceFileName(m.number))) m.voice = VoiceFileName(m.number);
    out.messages.push_back(std::move(m));
  }
  return out;
}

// CheckPack looks messages up by the same "message N" context, so the two spellings must change
// together.
PoFile MessagesTemplate(const GameMessages& messages) {
  PoFile po;
  po.header = TemplateHeader();
  for (const TemplateMessage& m : messages.messages) {
    PoEntry e;
    e.context = "message " + std::to_string(m.number);
    e.msgid = JoinLines(m.lines);
    // The row count in the note stops at 4: a choice of three lines says 3 rows, one of five lines
    // says 4.
    if (m.choice)
      e.extracted_comments.push_back("choice: each line is one row the player picks (" +
                                     std::to_string(std::min<size_t>(m.lines.size(), 4)) + " rows, keep them)");
    else
      e.extracted_comments.push_back("message: at most 5 lines");
    if (!m.speaker.empty()) e.extracted_comments.push_back("speaker: " + ToUtf8(m.speaker));
    if (!m.voice.empty()) e.extracted_comments.push_back("voice: " + m.voice);
    po.entries.push_back(std::move(e));
  }
  return po;
}

// The id serves as context and keeps entries apart even where two texts read the same. The
// translation is left unset, which the check reports as untranslated.
PoFile GameTextsTemplate() {
  PoFile po;
  po.header = TemplateHeader();
  for (const GameTextEntry& t : GameTexts()) {
    PoEntry e;
    e.context = t.id;
    e.msgid = ToUtf8(t.text);
    e.extracted_comments.push_back(t.note);
    po.entries.push_back(std::move(e));
  }
  return po;
}

}  // namespace polmea
