// SPDX-License-Identifier: GPL-3.0-or-later
// What the check reads of the game's archives: commands and their
// parameters, pictures, message entries, and the positions a command names.

#include <cstring>

#include "platform/files.h"
#include "platform/picture_decoder.h"
#include "text/message_archive.h"
#include "tools/content_check_parts.h"

namespace polmea::check {

// Answers what the other checks ask about a command, a script position, a picture or a message
// entry. Picture and message faults come back as text, empty for none, while CheckTarget writes
// its findings itself. Pictures are tested by decoding them, and the outcome is kept in Content so
// that a number is decoded once; message entries are read from the HED index and then from the DAT
// lines. Parameter numbers run from 1 to 6, and Param takes any other number as 6.
int32_t Param(const ScriptCommand& cmd, int n) {
  switch (n) {
    case 1: return cmd.p1;
    case 2: return cmd.p2;
    case 3: return cmd.p3;
    case 4: return cmd.p4;
    case 5: return cmd.p5;
    default: return cmd.p6;
  }
}

// Two bits of indirect belong to each parameter, P1 lowest, and 0 means a plain number. With
// indirect at 0x10, P3 gives (0x10 >> 4) & 3 = 1 and is read through a flag, while P1 and P2 are
// literal.
bool Literal(const ScriptCommand& cmd, int n) { return ((cmd.indirect >> (2 * (n - 1))) & 3) == 0; }

bool IsEmptyCommand(const ScriptCommand& cmd) {
  static constexpr ScriptCommand kZero{};
  // The whole record is compared, so a command with code 0 and a nonzero parameter is not empty.
  return std::memcmp(&cmd, &kZero, sizeof cmd) == 0;
}

// The pointers lead into c.placed and hold only while that vector is left unchanged.
std::vector<const Placed*> ScriptsInBank(const Content& c, int bank) {
  std::vector<const Placed*> out;
  for (const Placed& p : c.placed)
    if (p.bank == bank) out.push_back(&p);
  return out;
}

void CheckTarget(const Content& c, const Placed& p, int index, int64_t target, const std::string& what,
                 Findings& f) {
  const std::string to = what + " " + std::to_string(target);
  if (target < 0 || target >= kScriptPositions) {
    f.At(kError, c, p, index, to + " lies outside the script positions 0 to 29999");
    return;
  }
  // With 10000 commands to a bank, target 12050 is bank 2, index 2050.
  const int bank = static_cast<int>(target / kBankCommands) + 1;
  if (bank != p.bank) {
    f.At(kError, c, p, index,
         to + " lies in bank " + std::to_string(bank) + ", outside bank " + std::to_string(p.bank) + " (positions " +
             std::to_string(p.Base()) + " to " + std::to_string(p.Base() + kBankCommands - 1) + ")");
    return;
  }
  const int local = static_cast<int>(target % kBankCommands);
  for (const Placed* s : ScriptsInBank(c, bank))
    if (local > s->last)
      f.At(kError, c, p, index,
           to + " lies past the last command of script " + std::to_string(s->script) + " (position " +
               std::to_string(s->Base() + s->last) + "): the game runs on through empty commands");
}

namespace {

std::string FindPictureFault(const Content& c, int n) {
  const std::string name = "picture " + std::to_string(n);
  if (n < 0 || n >= kGraphicCount) return name + " lies outside the archive's numbers 0 to 1999";
  const GraphicEntry& e = c.pictureIndex[static_cast<size_t>(n)];
  if (e.kind == 0) return name + " is not in DATA.IFC";
  if (e.kind != kGraphicBitmap && e.kind != kGraphicJpeg)
    return name + " has kind " + std::to_string(e.kind) + ", which the game does not read (2 bitmap, 3 JPEG)";
  // The sum is made in 64 bits so that a large offset cannot wrap round and pass.
  if (static_cast<uint64_t>(e.offset) + e.size > c.pictureBytes) return "the data of " + name + " lies past the end of DATA.IFC";
  FileBytes bytes = ReadFileRange(c.picturePath, e.offset, e.size);
  if (!bytes.ok()) return name + ": DATA.IFC: " + bytes.error;
  DecodedPicture picture = e.kind == kGraphicBitmap ? DecodeBitmap(bytes.bytes.data(), bytes.bytes.size())
                                                    : DecodeJpeg(bytes.bytes.data(), bytes.bytes.size());
  return picture.ok() ? "" : name + " cannot be decoded: " + picture.error;
}

}  // namespace

const std::string& PictureFault(Content& c, int n) {
  auto it = c.pictureFaults.find(n);
  // Good results are stored too, as empty strings. The returned reference stays valid when later
  // pictures are added, since map nodes do not move.
  if (it == c.pictureFaults.end()) it = c.pictureFaults.emplace(n, FindPictureFault(c, n)).first;
  return it->second;
}

MessageEntry ReadEntry(const Content& c, int number) {
  MessageEntry m;
  const std::string name = "message " + std::to_string(number);
  if (number < 1) return {name + ": message numbers start at 1", 0, {}};
  if (!c.hed) return {"MESSAGE.HED is missing", 0, {}};
  const uint64_t at = static_cast<uint64_t>(number - 1) * kIndexEntryBytes;
  if (at + kIndexEntryBytes > c.hed->size())
    return {name + " lies past the end of MESSAGE.HED, which holds " + std::to_string(c.hed->size() / kIndexEntryBytes) +
                " messages",
            0, {}};
  const MessageIndexEntry e = IndexEntryFromBytes(c.hed->data() + at);
  if (e.LineCount < 0 || e.LineCount > kMessageLines)
    return {name + " gives " + std::to_string(e.LineCount) + " lines, where the window holds 0 to 5", 0, {}};
  m.count = e.LineCount;
  // An empty entry ends here, so its FirstLine is not looked at and MESSAGE.DAT may even be
  // absent.
  if (m.count == 0) return m;
  // Line numbers start at 1: FirstLine 10 with 3 lines gives last 12, so the file must hold 12
  // full lines.
  const int64_t last = static_cast<int64_t>(e.FirstLine) + e.LineCount - 1;
  if (!c.dat) return {"MESSAGE.DAT is missing", 0, {}};
  if (e.FirstLine < 1 || static_cast<uint64_t>(last) * kMessageLineBytes > c.dat->size())
    return {"the lines " + std::to_string(e.FirstLine) + " to " + std::to_string(last) + " of " + name +
                " lie outside MESSAGE.DAT, which holds " + std::to_string(c.dat->size() / kMessageLineBytes) + " lines",
            0, {}};
  for (int r = 0; r < m.count; ++r)
    m.lines.push_back(LineTextFromBytes(c.dat->data() + (static_cast<size_t>(e.FirstLine) - 1 + r) * kMessageLineBytes));
  return m;
}

}  // namespace polmea::check
