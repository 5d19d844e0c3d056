// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/save_tool.h"
#include "tools/tool_usage.h"

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string_view>

#include "core/game_state.h"
#include "platform/files.h"
#include "platform/utf.h"
#include "save/save_slots.h"
#include "save/slot_captions.h"

namespace polmea {

namespace {

namespace fs = std::filesystem;

// A field of a record: a number, or a run of numbers named NAME[i] with i
// counted from `first`.
struct Field {
  // Both what dump prints and what set accepts, so the names within one table must differ.
  std::string_view name;
  // In bytes from the start of the record. Element i lies i * width further on: Flg[3] is element
  // 2 and starts 4 bytes into Flg.
  size_t offset;
  uint8_t width;  // bytes: 1, 2 or 4
  bool isSigned;
  int count;  // 1 for a single number
  int first;
};

// The one link between names and bytes of a save slot: dump prints in this order, and set finds
// its fields here. Width, sign and count must match the member in SaveRecord, or Get and Put touch
// the wrong bytes.
constexpr Field kSaveFields[] = {
    {"Flg", offsetof(SaveRecord, Flg), 2, true, kFlagCount, 1},
    {"ScriptPos", offsetof(SaveRecord, ScriptPos), 4, true, 1, 0},
    {"ReturnStack", offsetof(SaveRecord, ReturnStack), 4, true, kReturnSlots, 0},
    {"ReturnDepth", offsetof(SaveRecord, ReturnDepth), 4, true, 1, 0},
    {"Bank3Script", offsetof(SaveRecord, Bank3Script), 4, true, 1, 0},
    {"Bank2Script", offsetof(SaveRecord, Bank2Script), 4, true, 1, 0},
    {"SkipArmed", offsetof(SaveRecord, SkipArmed), 1, false, 1, 0},
    {"reserved1", offsetof(SaveRecord, reserved1), 1, false, 3, 0},
    {"SkipLabel", offsetof(SaveRecord, SkipLabel), 4, true, 1, 0},
    {"PlaceNameOn", offsetof(SaveRecord, PlaceNameOn), 1, false, 1, 0},
    {"CtrlSkipOn", offsetof(SaveRecord, CtrlSkipOn), 1, false, 1, 0},
    {"SaveAllowed", offsetof(SaveRecord, SaveAllowed), 1, false, 1, 0},
    {"LoadAllowed", offsetof(SaveRecord, LoadAllowed), 1, false, 1, 0},
    {"BgPicture", offsetof(SaveRecord, BgPicture), 4, true, 1, 0},
    {"BgArg2", offsetof(SaveRecord, BgArg2), 4, true, 1, 0},
    {"BgArg3", offsetof(SaveRecord, BgArg3), 4, true, 1, 0},
    {"BgArg4", offsetof(SaveRecord, BgArg4), 4, true, 1, 0},
    {"Char1Picture", offsetof(SaveRecord, Char1Picture), 4, true, 1, 0},
    {"Char1X", offsetof(SaveRecord, Char1X), 4, true, 1, 0},
    {"Char1Y", offsetof(SaveRecord, Char1Y), 4, true, 1, 0},
    {"Char2Picture", offsetof(SaveRecord, Char2Picture), 4, true, 1, 0},
    {"Char2X", offsetof(SaveRecord, Char2X), 4, true, 1, 0},
    {"Char2Y", offsetof(SaveRecord, Char2Y), 4, true, 1, 0},
    {"CursorOn", offsetof(SaveRecord, CursorOn), 1, false, 1, 0},
    {"PopupMenuOn", offsetof(SaveRecord, PopupMenuOn), 1, false, 1, 0},
    {"reserved2", offsetof(SaveRecord, reserved2), 1, false, 6, 0},
    {"CurrentMessage", offsetof(SaveRecord, CurrentMessage), 4, true, 1, 0},
    {"reserved3", offsetof(SaveRecord, reserved3), 1, false, 28, 0},
};

// The same for the system file. CgSeen counts from kCgFirst and the other runs from 1, so their
// indices are the numbers the user sees.
constexpr Field kSystemFields[] = {
    {"SystemFlg", offsetof(SystemRecord, SystemFlg), 2, true, kFlagCount, 1},
    {"CgSeen", offsetof(SystemRecord, CgSeen), 1, false, kCgCount, kCgFirst},
    {"BgmHeard", offsetof(SystemRecord, BgmHeard), 1, false, kTrackCount, 1},
    {"MsgSpeedNormal", offsetof(SystemRecord, MsgSpeedNormal), 1, false, 1, 0},
    {"EffectOn", offsetof(SystemRecord, EffectOn), 1, false, 1, 0},
    {"VoiceOn", offsetof(SystemRecord, VoiceOn), 1, false, 1, 0},
    {"BgmOn", offsetof(SystemRecord, BgmOn), 1, false, 1, 0},
    {"SeOn", offsetof(SystemRecord, SeOn), 1, false, 1, 0},
    {"FullScreenOn", offsetof(SystemRecord, FullScreenOn), 1, false, 1, 0},
    {"reserved", offsetof(SystemRecord, reserved), 1, false, 1, 0},
};

// One kind of record file. A file is recognised by its size alone, so the sizes of the two kinds
// must differ.
struct Kind {
  size_t size;
  const char* what;
  const Field* fields;
  size_t fieldCount;
};
// Dump compares addresses to tell the kinds apart, so code that passes a Kind on must point to
// these objects and not to copies.
constexpr Kind kSaveKind{sizeof(SaveRecord), "a save slot", kSaveFields, std::size(kSaveFields)};
constexpr Kind kSystemKind{sizeof(SystemRecord), "the system file", kSystemFields, std::size(kSystemFields)};

int Usage() { return PrintUsage(kSaveToolUsage, false); }

// Reads element i, counted from 0, widened to 64 bits so that signed and unsigned fields share one
// type. The two bytes FF FF give -1 in a signed field and 65535 in an unsigned one. The buffer
// must hold the whole record.
int64_t Get(const std::vector<uint8_t>& bytes, const Field& f, int i) {
  const uint8_t* p = bytes.data() + f.offset + static_cast<size_t>(i) * f.width;
  switch (f.width) {
    case 1: return f.isSigned ? int64_t{static_cast<int8_t>(p[0])} : int64_t{p[0]};
    case 2: {
      uint16_t v;
      // Copied, because a cast pointer into a byte buffer would break the aliasing rules and may
      // be misaligned.
      std::memcpy(&v, p, 2);
      return f.isSigned ? int64_t{static_cast<int16_t>(v)} : int64_t{v};
    }
    default: {
      uint32_t v;
      std::memcpy(&v, p, 4);
      return f.isSigned ? int64_t{static_cast<int32_t>(v)} : int64_t{v};
    }
  }
}

void Put(std::vector<uint8_t>& bytes, const Field& f, int i, int64_t value) {
  uint8_t* p = bytes.data() + f.offset + static_cast<size_t>(i) * f.width;
  // The low bytes of the two's complement value are the same at every width: -1 becomes FFFFFFFF,
  // and a 2-byte field takes FF FF from it. Higher bits would be lost silently, so Fits has to
  // pass first.
  const auto v = static_cast<uint32_t>(value);
  // Records are little-endian, as is every machine polmea runs on.
  std::memcpy(p, &v, f.width);
}

// A signed 2-byte field takes -32768 to 32767, an unsigned single byte 0 to 255. The shifts are
// done in 64 bits because 1 << 32 would overflow an int.
bool Fits(const Field& f, int64_t v) {
  const int bits = 8 * f.width;
  if (f.isSigned) return v >= -(int64_t{1} << (bits - 1)) && v < (int64_t{1} << (bits - 1));
  return v >= 0 && v < (int64_t{1} << bits);
}

// Takes the element counted from 0 and shows it counted from first: element 0 of Flg is Flg[1].
// FindItem does the reverse.
std::string ItemName(const Field& f, int i) {
  return f.count == 1 ? std::string(f.name) : std::string(f.name) + "[" + std::to_string(f.first + i) + "]";
}

// Reads FILE and tells which record it holds; the error names the sizes that
// would do.
const Kind* ReadRecordFile(const std::string& file, std::vector<uint8_t>& bytes) {
  // The size first: a file of any other size is refused without reading it.
  std::error_code ec;
  const uintmax_t size = fs::file_size(file, ec);
  const Kind* kind = nullptr;
  for (const Kind* k : {&kSaveKind, &kSystemKind})
    if (!ec && size == k->size) kind = k;
  // Only a size that is known and wrong is refused here. When the size could not be found out, the
  // read below is tried and supplies the error text.
  if (!kind && !ec) {
    std::cerr << "polmea-tool: " << file << " is " << size << " bytes; a save slot holds " << sizeof(SaveRecord)
              << " and the system file " << sizeof(SystemRecord) << ", so it is neither\n";
    return nullptr;
  }
  // With a known kind no more than the record is read, even if the file has grown in the meantime.
  FileBytes f = kind ? ReadFileRange(file, 0, kind->size) : ReadWholeFile(file);
  if (!f.ok()) {
    std::cerr << "polmea-tool: " << file << ": " << f.error << "\n";
    return nullptr;
  }
  bytes = std::move(f.bytes);
  // Decides by the bytes actually read, which covers a file that changed after it was measured and
  // one whose size could not be asked.
  for (const Kind* k : {&kSaveKind, &kSystemKind})
    if (bytes.size() == k->size) return k;
  std::cerr << "polmea-tool: " << file << " is " << bytes.size() << " bytes; a save slot holds "
            << sizeof(SaveRecord) << " and the system file " << sizeof(SystemRecord) << ", so it is neither\n";
  return nullptr;
}

// Shows a tab as a backslash and t. Going byte by byte is sound in UTF-8, where a tab's byte does
// not occur inside a longer character.
std::string Shown(const std::string& utf8) {
  std::string out;
  for (char c : utf8) out += c == '\t' ? std::string("\\t") : std::string(1, c);
  return out;
}

void DumpSave(const std::string& file, const std::vector<uint8_t>& bytes) {
  // The record itself is needed for the caption and the stack depth; the values printed below come
  // from the raw bytes through the table.
  SaveRecord r{};
  FromBytes(bytes.data(), r);
  std::cout << "caption: \"" << Shown(ToUtf8(SlotCaption(r, FileTimeOf(file)))) << "\"\n";
  for (const Field& f : kSaveFields) {
    if (f.name == "Flg" || f.name.starts_with("reserved")) {
      // Only what is set: 512 zeros say nothing.
      for (int i = 0; i < f.count; ++i)
        if (int64_t v = Get(bytes, f, i)) std::cout << ItemName(f, i) << " = " << v << "\n";
    } else if (f.name == "ReturnStack") {
      // The depth comes from the file and can be any 32-bit number, so it is held between 0 and
      // kReturnSlots. With depth 3 the slots 0 to 2 are printed even when zero, and later ones
      // only if something is left in them.
      const int depth = static_cast<int>(std::min<int64_t>(std::max<int64_t>(r.ReturnDepth, 0), kReturnSlots));
      for (int i = 0; i < f.count; ++i)
        if (i < depth || Get(bytes, f, i) != 0) std::cout << ItemName(f, i) << " = " << Get(bytes, f, i) << "\n";
    } else {
      // Prints element 0 only. A new run of numbers in kSaveFields needs a branch of its own
      // above.
      std::cout << f.name << " = " << Get(bytes, f, 0) << "\n";
    }
  }
}

void DumpSystem(const std::vector<uint8_t>& bytes) {
  for (const Field& f : kSystemFields) {
    if (f.count == 1) {
      // Single fields are printed even when zero; runs list only what is set.
      std::cout << f.name << " = " << Get(bytes, f, 0) << "\n";
    } else if (f.width == 2) {
      for (int i = 0; i < f.count; ++i)
        if (int64_t v = Get(bytes, f, i)) std::cout << ItemName(f, i) << " = " << v << "\n";
    } else {
      // Marks: the numbers of the pictures seen or tracks heard, and any mark
      // that is neither 0 nor 1.
      std::cout << f.name << ":";
      // Marks 1, 0, 2 in BgmHeard print as 1 and 3=2: the number counted from first, with the
      // value added only when it is not 1.
      for (int i = 0; i < f.count; ++i)
        if (int64_t v = Get(bytes, f, i)) std::cout << " " << f.first + i << (v == 1 ? "" : "=" + std::to_string(v));
      std::cout << "\n";
    }
  }
}

int Dump(const std::string& file) {
  std::vector<uint8_t> bytes;
  const Kind* kind = ReadRecordFile(file, bytes);
  // ReadRecordFile has already said what was wrong.
  if (!kind) return 1;
  std::cout << fs::path(file).filename().string() << ": " << kind->what << " (" << kind->size << " bytes)\n";
  if (kind == &kSaveKind)
    DumpSave(file, bytes);
  else
    DumpSystem(bytes);
  return 0;
}

bool ParseNumber(const std::string& s, int64_t& v) {
  // Twelve characters hold every 32-bit number, the longest being -2147483648 with 11, and are too
  // few to overflow the 64-bit sum. Whether the number suits the field is left to Fits.
  if (s.empty() || s.size() > 12) return false;
  size_t i = s[0] == '-' ? 1 : 0;
  // A lone minus sign has no digits.
  if (i == s.size()) return false;
  int64_t n = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    n = n * 10 + (s[i] - '0');
  }
  v = s[0] == '-' ? -n : n;
  return true;
}

// NAME or NAME[i] of `kind`: the field and the element.
bool FindItem(const Kind& kind, const std::string& name, const Field*& field, int& index) {
  std::string base = name;
  int64_t at = 0;
  bool indexed = false;
  // For Flg[12] the bracket is at 3 and the length is 7, so 7 - 3 - 2 = 2 characters are taken
  // from position 4. Empty brackets give an empty text, which ParseNumber refuses.
  if (size_t open = name.find('['); open != std::string::npos && name.back() == ']') {
    base = name.substr(0, open);
    if (!ParseNumber(name.substr(open + 1, name.size() - open - 2), at)) return false;
    indexed = true;
  }
  for (size_t k = 0; k < kind.fieldCount; ++k) {
    const Field& f = kind.fields[k];
    // The form has to match as well: a run needs an index, and a single field must not have one.
    // Flg alone and BgPicture[0] are both not found.
    if (f.name != base || indexed != (f.count > 1)) continue;
    if (indexed && (at < f.first || at >= f.first + f.count)) return false;
    field = &f;
    // Back to counting from 0: Flg[12] is element 11.
    index = indexed ? static_cast<int>(at - f.first) : 0;
    return true;
  }
  return false;
}

// Applies all settings to the bytes in memory and writes the file once at the end. A mistake in
// any setting returns before that, so the file is never changed by half a command. If a field is
// set twice, the last value wins.
int Set(const std::string& file, const std::vector<std::string>& settings) {
  std::vector<uint8_t> bytes;
  const Kind* kind = ReadRecordFile(file, bytes);
  if (!kind) return 1;
  for (const std::string& s : settings) {
    const size_t eq = s.find('=');
    const Field* f = nullptr;
    int index = 0;
    int64_t value = 0;
    // Without an equals sign the whole word is taken as the name, and substr(0, npos) below prints
    // all of it.
    if (eq == std::string::npos || !FindItem(*kind, s.substr(0, eq), f, index)) {
      std::cerr << "polmea-tool: " << kind->what << " has no field " << s.substr(0, eq);
      // The name without its index, to look up the valid range. Flg[9999]=1 gives Flg, so the
      // message can say where Flg begins and ends.
      const std::string base = s.substr(0, std::min(eq, s.find('[')));
      for (size_t k = 0; k < kind->fieldCount; ++k)
        if (kind->fields[k].name == base && kind->fields[k].count > 1)
          std::cerr << "; " << base << " runs from [" << kind->fields[k].first << "] to ["
                    << kind->fields[k].first + kind->fields[k].count - 1 << "]";
      std::cerr << " (NAME=VALUE, NAME as dump shows it)\n";
      return 2;
    }
    // FindItem has succeeded by now, so f points to a field.
    if (!ParseNumber(s.substr(eq + 1), value) || !Fits(*f, value)) {
      std::cerr << "polmea-tool: " << s << ": " << f->name << " takes a " << (f->isSigned ? "signed " : "unsigned ")
                << 8 * f->width << "-bit number\n";
      return 2;
    }
    Put(bytes, *f, index, value);
  }
  // The buffer still has the size it was read with, so the result remains a file of the same kind.
  if (std::string err = WriteFileSafely(file, bytes.data(), bytes.size()); !err.empty()) {
    std::cerr << "polmea-tool: " << file << ": " << err << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

const char kSaveToolUsage[] =
    "polmea-tool save dump FILE\n"
    "polmea-tool save set FILE NAME=VALUE ...";

// Status 1 means trouble with the file, 2 a setting that names no field or does not fit it. Words
// that match no form get the usage.
int SaveTool(const std::vector<std::string>& args) {
  if (args.size() == 1 && IsHelpRequest(args[0])) return PrintUsage(kSaveToolUsage, true);
  if (args.size() == 2 && args[0] == "dump") return Dump(args[1]);
  // At least one setting is required, so a bare set FILE shows the usage and does not rewrite the
  // file.
  if (args.size() >= 3 && args[0] == "set") return Set(args[1], {args.begin() + 2, args.end()});
  return Usage();
}

}  // namespace polmea
