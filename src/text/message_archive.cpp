// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/message_archive.h"


#include "core/game.h"
#include "platform/half_width.h"
#include "platform/files.h"

namespace polmea {

namespace {

int32_t Int32At(const uint8_t* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                              static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

// The exact read of a range of the file, or why it failed in words that
// name the file: missing, too short for the range, or unreadable.
FileBytes ReadRange(const Game& g, const std::string& name, uint64_t offset, uint64_t count) {
  auto path = FindGameFile(g.st.ExeDir, name);
  if (!path) return {{}, "the file " + name + " is missing"};
  FileBytes r = ReadFileRange(*path, offset, count);
  if (!r.ok()) {
    std::error_code ec;
    uint64_t size = std::filesystem::file_size(*path, ec);
    // Testing offset first keeps size - offset from wrapping. With 100 bytes, offset 96 and count
    // 8, 8 > 4 means past the end. ReadOriginalMessage looks for the leading "past" to build its
    // sentence, so the wording matters.
    r.error = (!ec && (offset > size || count > size - offset)) ? "past the end of " + name : name + ": " + r.error;
  }
  return r;
}

}  // namespace

MessageIndexEntry IndexEntryFromBytes(const uint8_t* bytes) { return {Int32At(bytes), Int32At(bytes + 4)}; }

// A zero unit ends the text early, but a line that fills all its units has none, so the loop bound
// ends it. The caller must supply a whole line record.
std::u16string LineTextFromBytes(const uint8_t* bytes) {
  std::u16string text;
  for (int i = 0; i < kMessageLineUnits; ++i) {
    auto unit = static_cast<char16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    if (unit == 0) break;
    text += unit;
  }
  return text;
}

MessageText ReadOriginalMessage(const Game& g, int32_t number) {
  MessageText out;
  auto fail = [&](const std::string& why) {
    out.error = ProgramText(g, ProgramMessage::MessageCannotShow, {std::to_string(number), why});
    return out;
  };
  if (number < 1) return fail("message numbers start at 1");
  // Message 1 is the entry at offset 0. The check above keeps number - 1 from going negative and
  // becoming a huge offset in the cast.
  FileBytes head =
      ReadRange(g, "MESSAGE.HED", static_cast<uint64_t>(number - 1) * kIndexEntryBytes, kIndexEntryBytes);
  if (!head.ok()) return fail(head.error.starts_with("past") ? "its index entry lies " + head.error : head.error);
  MessageIndexEntry e = IndexEntryFromBytes(head.bytes.data());
  // The window has five line slots; an entry claiming more or fewer is not
  // a message this game can show.
  if (e.LineCount < 0 || e.LineCount > kMessageLines)
    return fail("its index entry gives " + std::to_string(e.LineCount) + " lines, where 0 to 5 are allowed");
  // An empty message is valid and returns before FirstLine is looked at, so its FirstLine may hold
  // any value.
  if (e.LineCount == 0) return out;
  std::string range = "its lines " + std::to_string(e.FirstLine) + " to " +
                      std::to_string(static_cast<int64_t>(e.FirstLine) + e.LineCount - 1);
  if (e.FirstLine < 1) return fail(range + " lie before the start of MESSAGE.DAT");
  FileBytes lines = ReadRange(g, "MESSAGE.DAT", static_cast<uint64_t>(e.FirstLine - 1) * kMessageLineBytes,
                              static_cast<uint64_t>(e.LineCount) * kMessageLineBytes);
  if (!lines.ok()) return fail(lines.error.starts_with("past") ? range + " lie " + lines.error : lines.error);
  out.count = e.LineCount;
  for (int r = 0; r < e.LineCount; ++r)
    out.lines[r] = LineTextFromBytes(lines.bytes.data() + static_cast<size_t>(r) * kMessageLineBytes);
  return out;
}

std::vector<std::u16string> SplitLines(const std::u16string& text) {
  // Starting with one line means empty text gives one empty line, and a newline at the end adds an
  // empty line after it.
  std::vector<std::u16string> lines(1);
  for (char16_t c : text) {
    if (c == u'\n') lines.emplace_back();
    else lines.back() += c;
  }
  return lines;
}

std::vector<std::u16string> LayOutLines(const std::vector<std::u16string>& lines, MessageUse use,
                                        TextLayout layout) {
  // Choice lines are not wrapped: each line is one row, and an extra one would shift the row
  // numbers the script gets.
  if (layout == TextLayout::FullWidth || use == MessageUse::Choice) return lines;
  std::vector<std::u16string> out;
  for (const std::u16string& line : lines)
    for (std::u16string& part : WrapAtSpaces(line)) out.push_back(std::move(part));
  return out;
}

std::string TranslationMisfit(const std::vector<std::u16string>& lines, int originalCount, MessageUse use,
                              TextLayout layout) {
  // The picked row's number is the script's answer, so a translated choice needs exactly as many
  // rows as the original.
  if (use == MessageUse::Choice && static_cast<int>(lines.size()) != originalCount)
    return "has " + std::to_string(lines.size()) + " rows, where the choice has " + std::to_string(originalCount);
  const std::vector<std::u16string> laid = LayOutLines(lines, use, layout);
  // Counted after wrapping: four lines of which one wraps into three make six, over the limit of
  // five.
  if (laid.size() > static_cast<size_t>(kMessageLines))
    return (layout == TextLayout::HalfWidth && use == MessageUse::Message ? "wrapped to the window takes "
                                                                          : "has ") +
           std::to_string(laid.size()) + " lines, where the window holds " + std::to_string(kMessageLines);
  const bool half = layout == TextLayout::HalfWidth;
  const int limit = half ? kLineHalfCells : kMessageLineUnits;
  for (size_t r = 0; r < laid.size(); ++r) {
    // Half-width text is measured in cells, full-width text in 16-bit units, each against its own
    // limit.
    const int width = half ? LineHalfCells(laid[r]) : static_cast<int>(laid[r].size());
    if (width > limit)
      return "has " + std::to_string(width) + (half ? " half cells" : " characters") + " on line " +
             std::to_string(r + 1) + ", where a line holds " + std::to_string(limit);
  }
  return {};
}

MessageText ShownMessage(const Game& g, int32_t number, MessageUse use, std::string* misfit) {
  MessageText out = ReadOriginalMessage(g, number);
  const std::u16string* text = TranslatedMessage(g, number);
  // An unreadable original wins over a translation, since its line count is needed to check the
  // fit.
  if (!text || !out.ok()) return out;
  std::vector<std::u16string> lines = SplitLines(*text);
  if (std::string why = TranslationMisfit(lines, out.count, use, g.translation->layout); !why.empty()) {
    if (misfit) *misfit = why;
    return out;
  }
  lines = LayOutLines(lines, use, g.translation->layout);
  out.count = static_cast<int32_t>(lines.size());
  // Runs over all slots, not just the new lines: when two lines replace four, slots 3 and 4 must
  // lose their original text.
  for (size_t r = 0; r < out.lines.size(); ++r) out.lines[r] = r < lines.size() ? lines[r] : std::u16string();
  return out;
}

MessageText ReadMessage(Game& g, int32_t number, MessageUse use) {
  std::string misfit;
  MessageText out = ShownMessage(g, number, use, &misfit);
  // Only the misfit is reported here, and once, as a message can be read many times. A read error
  // is left in the result for the caller to report, as MakeSelect does.
  if (!misfit.empty())
    ReportMessageOnce(g, ProgramMessage::MessageTranslationMisfit, {std::to_string(number), misfit});
  return out;
}

}  // namespace polmea
