// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/message_source.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <map>
#include <optional>
#include <sstream>

#include "platform/utf.h"
#include "text/message_archive.h"

namespace polmea {

namespace {

// Limits that keep a typing slip in a header from asking for gigabytes.
constexpr int64_t kMaxMessageNumber = 1000000;
// Caps both the number in a record header and the last record any block may reach. The builder
// grows its record table up to the highest record used, so at 52 bytes a record the output stays
// within about 52 MB.
constexpr int64_t kMaxRecord = 1000000;

using Record = std::array<uint8_t, kMessageLineBytes>;

// Stores each UTF-16 unit low byte first, so 'A' (0x0041) becomes 41 00. Starting from an all-zero
// record matters: Close compares whole records, and the bytes after the text must be the same each
// time.
Record RecordOf(const std::u16string& text) {
  Record r{};
  for (size_t i = 0; i < text.size() && i < kMessageLineUnits; ++i) {
    r[2 * i] = static_cast<uint8_t>(text[i] & 0xFF);
    r[2 * i + 1] = static_cast<uint8_t>(text[i] >> 8);
  }
  return r;
}

// Writes low byte first, whatever the host's order; -2 becomes FE FF FF FF. The caller must have
// sized `out` to hold at least at + 4 bytes.
void PutInt32(std::vector<uint8_t>& out, size_t at, int32_t v) {
  auto u = static_cast<uint32_t>(v);
  for (int k = 0; k < 4; ++k) out[at + k] = static_cast<uint8_t>(u >> (8 * k));
}

bool IsBlank(std::string_view s) { return s.find_first_not_of(" \t") == std::string_view::npos; }

// Accepts the text only if all of it is one number: "12x", "+5", an empty string and values beyond
// 64 bits all give nullopt. A leading minus is allowed, so callers check the range themselves.
std::optional<int64_t> ParseInt(std::string_view s) {
  int64_t v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  return v;
}

std::vector<std::string> Words(std::string_view s) {
  std::vector<std::string> out;
  std::istringstream in{std::string(s)};
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// ---- build ----

// A block of the source: a message (`== N`) or loose records (`== record K`).
struct Block {
  bool isRecords = false;
  int64_t number = 0;
  // Unset means the block goes after the highest record used so far. A record block sets it to its
  // own number.
  std::optional<int64_t> at;
  // Overrides the line count written to the index; it neither adds nor removes lines.
  std::optional<int64_t> count;
  int headerLine = 0;
  struct Line {
    Record record;
    size_t units;  // length of its text, for the emptiness of trailing lines
    bool kept;     // written with a backslash: never dropped at the end
    int sourceLine;
  };
  std::vector<Line> lines;
};

// Parse must have returned true before Bytes is called. The first fault stops the parse and leaves
// its message in Error.
class Builder {
 public:
  explicit Builder(std::string name) : name_(std::move(name)) {}

  bool Parse(const std::string& source) {
    std::string_view rest(source);
    // Left in place, the byte order mark would hide a "==" at the start of the first line.
    if (rest.starts_with("\xEF\xBB\xBF")) rest.remove_prefix(3);
    int lineNo = 0;
    while (!rest.empty()) {
      size_t nl = rest.find('\n');
      std::string_view line = rest.substr(0, nl);
      rest.remove_prefix(nl == std::string_view::npos ? rest.size() : nl + 1);
      ++lineNo;
      if (line.ends_with('\r')) line.remove_suffix(1);
      if (!ParseLine(line, lineNo)) return false;
    }
    // The last block has no header after it to close it, so the end of the source does.
    return Close();
  }

  MessageArchiveBytes Bytes() const {
    MessageArchiveBytes out;
    int64_t last = entries_.empty() ? 0 : entries_.rbegin()->first;
    // The index reaches to the highest message number. With only messages 1 and 3 given it has
    // three entries, and the second stays all zero.
    out.hed.assign(static_cast<size_t>(last) * kIndexEntryBytes, 0);
    for (const auto& [n, e] : entries_) {
      PutInt32(out.hed, static_cast<size_t>(n - 1) * kIndexEntryBytes, e.FirstLine);
      PutInt32(out.hed, static_cast<size_t>(n - 1) * kIndexEntryBytes + 4, e.LineCount);
    }
    out.dat.assign(records_.size() * kMessageLineBytes, 0);
    for (size_t k = 0; k < records_.size(); ++k)
      if (records_[k]) std::memcpy(out.dat.data() + k * kMessageLineBytes, records_[k]->data(), kMessageLineBytes);
    return out;
  }

  const std::string& Error() const { return error_; }

 private:
  // Returns false so that a caller can report and stop in one statement.
  bool Fail(int line, const std::string& what) {
    error_ = name_ + ":" + std::to_string(line) + ": " + what;
    return false;
  }

  std::string BlockName() const {
    return block_->isRecords ? "record block " + std::to_string(block_->number)
                             : "message " + std::to_string(block_->number);
  }

  bool ParseLine(std::string_view line, int lineNo) {
    // Tested before anything else, so a comment inside a block neither ends it nor counts as one
    // of its lines.
    if (line.starts_with('#')) return true;
    // Close has to run before ParseHeader: it puts the finished message into entries_, where the
    // check for a number given twice looks. Two "== 5" blocks in a row are caught only because of
    // this order.
    if (line.starts_with("==")) return Close() && ParseHeader(line.substr(2), lineNo);
    if (!block_) {
      if (IsBlank(line)) return true;
      return Fail(lineNo, "text before the first message header (a message starts with a line \"== NUMBER\")");
    }
    Block::Line l{};
    l.sourceLine = lineNo;
    // Exactly one backslash is removed, which lets a text begin with '#', "==" or another
    // backslash. After it, "raw" selects the hexadecimal form.
    if (line.starts_with('\\')) {
      line.remove_prefix(1);
      l.kept = true;
      if (line.starts_with("raw")) return RawLine(line.substr(3), l);
    }
    auto text = FromUtf8(line);
    if (!text) return Fail(lineNo, BlockName() + ", line " + LineNumber() + ": the text is not valid UTF-8");
    // The size counts UTF-16 units, so a character outside the basic plane uses two of the 24
    // places.
    if (text->size() > static_cast<size_t>(kMessageLineUnits))
      return Fail(lineNo, BlockName() + ", line " + LineNumber() + " has " + std::to_string(text->size()) +
                              " characters; a line holds at most 24");
    // A line whose text holds a 0 would end early when read back.
    if (text->find(u'\0') != std::u16string::npos)
      return Fail(lineNo, BlockName() + ", line " + LineNumber() + " holds a NUL character");
    l.record = RecordOf(*text);
    l.units = text->size();
    // The record keeps its blanks, but zero units lets Close drop the line if nothing follows it
    // in the block.
    if (!l.kept && IsBlank(line)) l.units = 0;
    block_->lines.push_back(l);
    return true;
  }

  // Counts from 1 and names the line being parsed, so it is right only before that line is pushed.
  std::string LineNumber() const { return std::to_string(block_->lines.size() + 1); }

  // Fills the record directly from two digits a byte, 104 digits for 52 bytes, so it can hold
  // bytes no text line can express.
  bool RawLine(std::string_view hex, Block::Line& l) {
    auto bad = [&] {
      return Fail(l.sourceLine, BlockName() + ", line " + LineNumber() + ": \\raw takes the record's " +
                                    std::to_string(kMessageLineBytes) + " bytes as " +
                                    std::to_string(2 * kMessageLineBytes) + " hexadecimal digits");
    };
    while (!hex.empty() && (hex.front() == ' ' || hex.front() == '\t')) hex.remove_prefix(1);
    while (!hex.empty() && (hex.back() == ' ' || hex.back() == '\t')) hex.remove_suffix(1);
    if (hex.size() != 2 * kMessageLineBytes) return bad();
    for (size_t i = 0; i < kMessageLineBytes; ++i) {
      unsigned v = 0;
      auto [p, ec] = std::from_chars(hex.data() + 2 * i, hex.data() + 2 * i + 2, v, 16);
      // from_chars stops at the first character that is no digit; without the test of `p`, "4G"
      // would pass as 4.
      if (ec != std::errc() || p != hex.data() + 2 * i + 2) return bad();
      l.record[i] = static_cast<uint8_t>(v);
    }
    l.units = 1;  // a raw record is never a droppable empty line
    block_->lines.push_back(l);
    return true;
  }

  // Sets block_ only once the whole header is accepted. After the number come keyword and value
  // pairs, as in "== 12 at 30 count 4", taken in either order.
  bool ParseHeader(std::string_view rest, int lineNo) {
    std::vector<std::string> w = Words(rest);
    Block b;
    b.headerLine = lineNo;
    const char* usage = "a header is \"== NUMBER\", \"== NUMBER at RECORD [count LINES]\" or \"== record RECORD\"";
    if (w.empty()) return Fail(lineNo, usage);
    size_t i = 0;
    if (w[0] == "record") {
      b.isRecords = true;
      if (w.size() != 2) return Fail(lineNo, usage);
      auto k = ParseInt(w[1]);
      if (!k || *k < 1 || *k > kMaxRecord)
        return Fail(lineNo, "a record number runs from 1 to " + std::to_string(kMaxRecord));
      b.number = *k;
      b.at = *k;
      block_ = b;
      return true;
    }
    auto n = ParseInt(w[i++]);
    if (!n || *n < 1 || *n > kMaxMessageNumber)
      return Fail(lineNo, "a message number runs from 1 to " + std::to_string(kMaxMessageNumber) + " (\"" + w[0] +
                              "\")");
    b.number = *n;
    while (i < w.size()) {
      if (i + 1 >= w.size() || (w[i] != "at" && w[i] != "count")) return Fail(lineNo, usage);
      auto v = ParseInt(w[i + 1]);
      // Zero and negative values pass because the index holds plain 32-bit numbers and
      // DumpMessages writes such entries as they stand. Close checks the record range, and only
      // for blocks that have lines.
      if (!v || *v < INT32_MIN || *v > INT32_MAX) return Fail(lineNo, "\"" + w[i + 1] + "\" is not a 32-bit number");
      (w[i] == "at" ? b.at : b.count) = *v;
      i += 2;
    }
    if (entries_.count(b.number)) return Fail(lineNo, "message " + std::to_string(b.number) + " is given twice");
    block_ = b;
    return true;
  }

  // Ends the block in hand: its lines become records and its index entry.
  bool Close() {
    if (!block_) return true;
    Block b = std::move(*block_);
    // An optional that was moved from still counts as set, so it is cleared by hand. From here on
    // BlockName can't be used, and the messages below are built from `b`.
    block_.reset();
    while (!b.lines.empty() && b.lines.back().units == 0 && !b.lines.back().kept) b.lines.pop_back();
    // Checked after the empty lines at the end are gone, so blank lines between two messages don't
    // count towards the limit. Record blocks may be longer.
    if (!b.isRecords && b.lines.size() > static_cast<size_t>(kMessageLines))
      return Fail(b.lines[kMessageLines].sourceLine, "message " + std::to_string(b.number) + ", line " +
                                                         std::to_string(kMessageLines + 1) +
                                                         ": a message has at most 5 lines");
    int64_t first = b.at.value_or(next_);
    // A block without lines touches no record, so "at 0 count 0" is accepted. Two lines at record
    // 1000000 are refused, since the second would be record 1000001.
    if (!b.lines.empty() && (first < 1 || first + static_cast<int64_t>(b.lines.size()) - 1 > kMaxRecord))
      return Fail(b.headerLine, "the lines of " + std::string(b.isRecords ? "this block" : "this message") +
                                    " must lie in records 1 to " + std::to_string(kMaxRecord));
    for (size_t j = 0; j < b.lines.size(); ++j) {
      auto k = static_cast<size_t>(first + static_cast<int64_t>(j) - 1);
      if (records_.size() <= k) records_.resize(k + 1);
      // Blocks may overlap as long as they give identical bytes, which lets messages share
      // records. The optional tells a record never given from one given as zeros.
      if (records_[k] && *records_[k] != b.lines[j].record)
        return Fail(b.lines[j].sourceLine, "record " + std::to_string(k + 1) + " is already given another text");
      records_[k] = b.lines[j].record;
    }
    // Moves forward only. After lines in records 10 to 12 it is 13, and a later one-line block at
    // 2 leaves it there.
    if (!b.lines.empty()) next_ = std::max(next_, first + static_cast<int64_t>(b.lines.size()));
    // Only messages get an index entry. With "at 5 count 7" and no lines the entry is 5 and 7, and
    // the records must come from other blocks.
    if (!b.isRecords)
      entries_[b.number] = {static_cast<int32_t>(first),
                            static_cast<int32_t>(b.count.value_or(static_cast<int64_t>(b.lines.size())))};
    return true;
  }

  std::string name_;
  std::string error_;
  std::optional<Block> block_;
  std::map<int64_t, MessageIndexEntry> entries_;
  // Element k holds record k + 1.
  std::vector<std::optional<Record>> records_;
  int64_t next_ = 1;
};

// ---- dump ----

bool AllZero(const uint8_t* p, size_t n) {
  return std::all_of(p, p + n, [](uint8_t b) { return b == 0; });
}

// The record as a source line that builds back to the same 52 bytes.
std::string LineOf(const uint8_t* record, bool last) {
  std::u16string text = LineTextFromBytes(record);
  // The text and, if it is shorter than 24 units, the zero unit that ends it. Three units use 8
  // bytes and leave 44 to check; 24 units use 48 and leave 4.
  size_t used = 2 * text.size() + (text.size() < static_cast<size_t>(kMessageLineUnits) ? 2 : 0);
  // RecordOf would write zeros after the text, so a record with other bytes there must go out as
  // raw.
  bool plain = AllZero(record + used, kMessageLineBytes - used);
  for (char16_t c : text)
    if (c < 0x20) plain = false;
  // A lone surrogate has no UTF-8 form that builds back to it.
  int replaced = 0;
  const std::string s = plain ? ToUtf8(text, &replaced) : std::string();
  if (!plain || replaced) {
    static const char* kHex = "0123456789abcdef";
    std::string hex = "\\raw ";
    for (size_t i = 0; i < kMessageLineBytes; ++i) {
      hex += kHex[record[i] >> 4];
      hex += kHex[record[i] & 15];
    }
    return hex;
  }
  // The first three cases would be read as syntax, and the last two would be dropped by Close at
  // the end of a block. An empty line further up needs no backslash, as only trailing lines are
  // dropped.
  bool escape = s.starts_with('#') || s.starts_with('\\') || s.starts_with("==") || (!s.empty() && IsBlank(s)) ||
                (s.empty() && last);
  return escape ? "\\" + s : s;
}

}  // namespace

MessageBuild BuildMessages(const std::string& source, const std::string& name) {
  Builder b(name);
  MessageBuild out;
  if (!b.Parse(source)) {
    out.error = b.Error();
    return out;
  }
  out.archive = b.Bytes();
  return out;
}

// Writes the messages first and the records none of them owns afterwards. Each record is listed at
// most once, even if several entries point at it.
MessageDump DumpMessages(const MessageArchiveBytes& a) {
  MessageDump out;
  if (a.hed.size() % kIndexEntryBytes != 0) {
    out.error = "MESSAGE.HED holds " + std::to_string(a.hed.size()) + " bytes, not a whole number of " +
                std::to_string(kIndexEntryBytes) + "-byte entries";
    return out;
  }
  if (a.dat.size() % kMessageLineBytes != 0) {
    out.error = "MESSAGE.DAT holds " + std::to_string(a.dat.size()) + " bytes, not a whole number of " +
                std::to_string(kMessageLineBytes) + "-byte lines";
    return out;
  }
  const auto entryCount = static_cast<int64_t>(a.hed.size() / kIndexEntryBytes);
  const auto recordCount = static_cast<int64_t>(a.dat.size() / kMessageLineBytes);
  auto record = [&](int64_t k) { return a.dat.data() + static_cast<size_t>(k - 1) * kMessageLineBytes; };

  // Messages in the order of their lines, so that the plain form (lines
  // appended one message after another) gives the same records.
  struct Item {
    int64_t number;
    MessageIndexEntry e;
  };
  std::vector<Item> items;
  for (int64_t n = 1; n <= entryCount; ++n) {
    MessageIndexEntry e = IndexEntryFromBytes(a.hed.data() + static_cast<size_t>(n - 1) * kIndexEntryBytes);
    // An all-zero entry is what build writes for a number it is not given;
    // the last one is kept so that the index keeps its length.
    if (e.FirstLine == 0 && e.LineCount == 0 && n != entryCount) continue;
    items.push_back({n, e});
  }
  // Where a message without lines and one with lines start at the same
  // record, the one without came first.
  std::stable_sort(items.begin(), items.end(), [](const Item& x, const Item& y) {
    return std::pair(x.e.FirstLine, x.e.LineCount != 0) < std::pair(y.e.FirstLine, y.e.LineCount != 0);
  });

  std::ostringstream text;
  text << "# MESSAGE.HED and MESSAGE.DAT as text: \"polmea-tool messages build\" makes them back.\n";
  std::vector<bool> written(static_cast<size_t>(recordCount) + 1, false);
  // Follows the builder's next_ through the text being written, so "at" can be left out where both
  // agree.
  int64_t next = 1;
  for (const Item& it : items) {
    const int64_t first = it.e.FirstLine, count = it.e.LineCount;
    // An entry with no lines is owned wherever it points, since it needs no record. Otherwise the
    // whole range must lie in the file and, by the loop below, not have been written before.
    bool owns = count >= 0 && count <= kMessageLines && (count == 0 || (first >= 1 && first + count - 1 <= recordCount));
    for (int64_t k = first; owns && k < first + count; ++k)
      if (written[static_cast<size_t>(k)]) owns = false;
    // The empty line before the header falls at the end of the preceding block, where Close drops
    // it. That is why LineOf must know which line is a block's last.
    text << "\n== " << it.number;
    if (!owns) {
      // Lines shared with another message, outside the file or more than a
      // window holds: the entry is given as it stands, the records below.
      text << " at " << first << " count " << count << "\n";
      continue;
    }
    if (first != next) text << " at " << first;
    text << "\n";
    for (int64_t k = first; k < first + count; ++k) {
      text << LineOf(record(k), k == first + count - 1) << "\n";
      written[static_cast<size_t>(k)] = true;
    }
    // An entry written without its lines skips this step, just as Close leaves next_ alone for a
    // block that has none.
    if (count > 0) next = std::max(next, first + count);
  }
  // Records no message owns: build leaves zeros where nothing is given, so
  // only the others (and the last record, for the file's length) are listed.
  for (int64_t k = 1; k <= recordCount;) {
    auto needed = [&](int64_t j) {
      return !written[static_cast<size_t>(j)] && (j == recordCount || !AllZero(record(j), kMessageLineBytes));
    };
    if (!needed(k)) {
      ++k;
      continue;
    }
    text << "\n== record " << k << "\n";
    // Consecutive needed records share one block, and the last of the run is marked as last. An
    // all-zero final record thus becomes a lone backslash, which Close keeps, so the file regains
    // its length.
    for (; k <= recordCount && needed(k); ++k) text << LineOf(record(k), !(k + 1 <= recordCount && needed(k + 1))) << "\n";
  }
  out.text = text.str();
  return out;
}

}  // namespace polmea
