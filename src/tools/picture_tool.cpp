// SPDX-License-Identifier: GPL-3.0-or-later
// polmea-tool pictures: builds the picture archive from a picture list, lists
// its entries and extracts its pictures. The list format is described in
// docs/picture-list.md.
#include "tools/picture_tool.h"
#include "tools/tool_usage.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>

#include "core/graphic_records.h"
#include "platform/files.h"
#include "platform/image_io.h"
#include "platform/picture_decoder.h"

namespace polmea {

namespace {

namespace fs = std::filesystem;

int Usage() { return PrintUsage(kPicturesToolUsage, false); }

// Keeps the list line with each picture, so that a fault found later, when the file is read, can
// still be reported at its place in the list.
struct ListLine {
  int line = 0;
  int number = 0;
  std::string file;  // as written in the list
};

// The lambda takes an unsigned char because tolower is undefined for negative values, which a
// plain char above 0x7F may have.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// The words of one list line up to its comment: bare words, or words in
// double quotes that may hold blanks and '#'.
std::optional<std::vector<std::string>> SplitLine(const std::string& text, std::string& error) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    // A carriage return counts as a blank, because getline leaves it at the end of a line that
    // ends in CR LF.
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == '#') {
      break;
    } else if (c == '"') {
      // There is no escape for a quote inside quotes: the next one always closes the word. An
      // empty pair gives an empty word.
      const size_t close = text.find('"', i + 1);
      if (close == std::string::npos) {
        error = "a quoted file name has no closing quote";
        return std::nullopt;
      }
      words.push_back(text.substr(i + 1, close - i - 1));
      i = close + 1;
    } else {
      size_t end = i;
      // A '#' ends a bare word even without a blank before it, so `5 a.bmp#old` gives "5" and
      // "a.bmp". A quote in the middle of a bare word is an ordinary character.
      while (end < text.size() && text[end] != ' ' && text[end] != '\t' && text[end] != '\r' && text[end] != '#')
        ++end;
      words.push_back(text.substr(i, end - i));
      i = end;
    }
  }
  return words;
}

// The list's lines, or false after printing every fault in it.
bool ReadList(const fs::path& list, std::vector<ListLine>& out) {
  std::ifstream in(list, std::ios::binary);
  if (!in) {
    std::cerr << list.string() << ": cannot open the picture list\n";
    return false;
  }
  // A fault only clears this flag and the loop goes on, so one run reports them all. `out` still
  // receives the good lines.
  bool ok = true;
  std::map<int, int> lineOf;  // picture number -> first line naming it
  std::string text;
  for (int line = 1; std::getline(in, text); ++line) {
    if (line == 1 && text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    auto fail = [&](const std::string& why) {
      std::cerr << list.string() << ":" << line << ": " << why << "\n";
      ok = false;
    };
    std::string error;
    std::optional<std::vector<std::string>> words = SplitLine(text, error);
    if (!words) {
      fail(error);
      continue;
    }
    // Blank lines and lines with only a comment end up here.
    if (words->empty()) continue;
    if (words->size() != 2) {
      fail("expected a picture number and a file, found " + std::to_string(words->size()) + " words");
      continue;
    }
    const std::string& num = (*words)[0];
    int number = -1;
    auto [end, ec] = std::from_chars(num.data(), num.data() + num.size(), number);
    // The number later selects a slot in the fixed index, so it must be below kGraphicCount. The
    // test of `end` refuses words such as "12a", of which from_chars would take the 12.
    if (ec != std::errc() || end != num.data() + num.size() || number < 0 || number >= kGraphicCount) {
      fail("picture number " + num + " is not a number from 0 to " + std::to_string(kGraphicCount - 1) + " (" +
           (*words)[1] + ")");
      continue;
    }
    if (auto seen = lineOf.find(number); seen != lineOf.end()) {
      fail("picture " + num + " (" + (*words)[1] + ") is already given on line " + std::to_string(seen->second));
      continue;
    }
    lineOf[number] = line;
    out.push_back({line, number, (*words)[1]});
  }
  return ok;
}

// The bytes stored for one listed file and their kind, or an error.
struct StoredPicture {
  int16_t kind = 0;
  std::vector<uint8_t> bytes;
  std::string error;
};

// A PNG is decoded and stored as a bitmap, while BMP and JPEG files are stored byte for byte. An
// empty `error` means that the kind and bytes are set.
StoredPicture PrepareFile(const fs::path& path) {
  StoredPicture out;
  const std::string ext = Lower(path.extension().string());
  if (ext != ".bmp" && ext != ".jpg" && ext != ".jpeg" && ext != ".png") {
    out.error = "not a picture file the archive takes (.bmp, .jpg, .jpeg or .png)";
    return out;
  }
  if (ext == ".png") {
    std::error_code ec;
    // Separates a missing file from one that is there but can't be read as a PNG, so each gets its
    // own message.
    if (!fs::is_regular_file(path, ec)) {
      out.error = "cannot open";
      return out;
    }
    std::optional<Image> image = ReadPng(path.string());
    if (!image) {
      out.error = "cannot read the PNG picture";
      return out;
    }
    if (std::string fault = PictureSizeFault(image->Width(), image->Height()); !fault.empty()) {
      out.error = fault;
      return out;
    }
    out.kind = kGraphicBitmap;
    out.bytes = EncodeBitmap(*image);
    return out;
  }
  FileBytes file = ReadWholeFile(path);
  if (!file.ok()) {
    out.error = file.error;
    return out;
  }
  // Stored as they are, once the game's decoder has accepted them.
  out.kind = ext == ".bmp" ? kGraphicBitmap : kGraphicJpeg;
  // The decoded picture serves only as a test and is thrown away; the file's own bytes are what
  // gets stored.
  DecodedPicture check = out.kind == kGraphicBitmap ? DecodeBitmap(file.bytes.data(), file.bytes.size())
                                                    : DecodeJpeg(file.bytes.data(), file.bytes.size());
  if (!check.ok()) {
    out.error = "the game cannot show it: " + check.error;
    return out;
  }
  out.bytes = std::move(file.bytes);
  return out;
}

int Build(const fs::path& list, const fs::path& output) {
  std::vector<ListLine> lines;
  // A faulty list doesn't stop here: the files of its good lines are still checked, so their
  // faults are reported in the same run. Nothing is written unless `ok` holds to the end.
  bool ok = ReadList(list, lines);
  std::map<int, StoredPicture> pictures;
  // The pictures are held until the archive is written: a list that names
  // more than the archive can address is refused at the line that passes the
  // limit, before it reads any further.
  uint64_t archiveBytes = kGraphicIndexBytes;
  for (const ListLine& l : lines) {
    // File names are relative to the folder of the list, not to the current one. An absolute name
    // replaces that folder, as is the rule for joining paths.
    StoredPicture p = PrepareFile(list.parent_path() / fs::path(l.file));
    if (!p.error.empty()) {
      std::cerr << list.string() << ":" << l.line << ": picture " << l.number << " (" << l.file << "): " << p.error
                << "\n";
      ok = false;
      continue;
    }
    archiveBytes += p.bytes.size();
    // The sum is kept in 64 bits, so it can pass the 32-bit limit and be compared instead of
    // wrapping round.
    if (archiveBytes > UINT32_MAX) {
      std::cerr << list.string() << ":" << l.line << ": picture " << l.number << " (" << l.file
                << "): the archive would grow past the 4 GiB its offsets can address\n";
      return 1;
    }
    // The map sorts by picture number, so the data in the archive follows that order and not the
    // order of the list.
    pictures[l.number] = std::move(p);
  }
  if (!ok) return 1;

  // Starts with the index alone, all zero; the slots of numbers the list doesn't give stay that
  // way.
  std::vector<uint8_t> archive(kGraphicIndexBytes, 0);
  for (auto& [number, p] : pictures) {
    if (archive.size() + p.bytes.size() > UINT32_MAX) {
      std::cerr << output.string() << ": picture " << number << " would lie past the 4 GiB the archive can address\n";
      return 1;
    }
    // The offset is the archive's size before the bytes are added, so the first picture starts at
    // kGraphicIndexBytes, right after the index.
    GraphicEntry e{p.kind, 0, static_cast<uint32_t>(archive.size()), static_cast<uint32_t>(p.bytes.size()), 0};
    // archive.data() is fetched anew for each picture, because the insert below may move the
    // buffer.
    std::memcpy(archive.data() + sizeof(GraphicEntry) * static_cast<size_t>(number), &e, sizeof e);
    archive.insert(archive.end(), p.bytes.begin(), p.bytes.end());
  }
  if (std::string err = WriteFileSafely(output, archive.data(), archive.size()); !err.empty()) {
    std::cerr << output.string() << ": " << err << "\n";
    return 1;
  }
  return 0;
}

// The archive's index and size, or an error printed.
struct Archive {
  fs::path path;
  std::vector<GraphicEntry> entries;
  uint64_t size = 0;
};

// Reads just the index; the pictures are fetched one at a time by PictureBytes, so a large archive
// is never held whole.
std::optional<Archive> OpenArchive(const fs::path& path) {
  FileBytes index = ReadFileRange(path, 0, kGraphicIndexBytes);
  if (!index.ok()) {
    std::cerr << path.string() << ": not a picture archive (" << index.error << ")\n";
    return std::nullopt;
  }
  Archive a;
  a.path = path;
  a.entries.resize(kGraphicCount);
  // The copy relies on kGraphicCount entries taking up exactly kGraphicIndexBytes.
  std::memcpy(a.entries.data(), index.bytes.data(), kGraphicIndexBytes);
  std::error_code ec;
  a.size = fs::file_size(path, ec);
  return a;
}

// List and Extract pass over slots of any other kind without a message.
bool IsPicture(const GraphicEntry& e) { return e.kind == kGraphicBitmap || e.kind == kGraphicJpeg; }

// The bytes of picture n, or an error naming it.
FileBytes PictureBytes(const Archive& a, int n) {
  const GraphicEntry& e = a.entries[n];
  FileBytes bytes = ReadFileRange(a.path, e.offset, e.size);
  if (!bytes.ok())
    bytes.error = "picture " + std::to_string(n) + ": its data (" + std::to_string(e.size) + " bytes at " +
                  std::to_string(e.offset) + ") lies past the end of the archive (" + std::to_string(a.size) +
                  " bytes)";
  return bytes;
}

int List(const fs::path& path) {
  std::optional<Archive> a = OpenArchive(path);
  if (!a) return 1;
  bool ok = true;
  std::cout << "# number kind offset size width height\n";
  for (int n = 0; n < kGraphicCount; ++n) {
    const GraphicEntry& e = a->entries[n];
    if (!IsPicture(e)) continue;
    // These columns come from the index alone, so they are printed even if the picture's data
    // turns out to be unreadable; the row then ends in "? ?".
    std::cout << n << " " << e.kind << " " << e.offset << " " << e.size;
    FileBytes bytes = PictureBytes(*a, n);
    PictureSize size;
    // Passing the read error on as the size's error lets one branch below handle both failures.
    if (!bytes.ok()) size.error = bytes.error;
    else size = e.kind == kGraphicBitmap ? BitmapSize(bytes.bytes.data(), bytes.bytes.size())
                                         : JpegSize(bytes.bytes.data(), bytes.bytes.size());
    if (size.ok()) {
      std::cout << " " << size.width << " " << size.height << "\n";
    } else {
      std::cout << " ? ?\n";
      // An error from PictureBytes already names the picture; one from reading the dimensions
      // doesn't, so the name is added only then.
      std::cerr << path.string() << ": " << (bytes.ok() ? "picture " + std::to_string(n) + ": " : "") << size.error
                << "\n";
      ok = false;
    }
  }
  return ok ? 0 : 1;
}

std::string FileName(int n, int16_t kind) {
  char name[16];
  // Picture 7 becomes "0007.bmp" or "0007.jpg", and numbers above 9999 simply get longer. Sixteen
  // bytes hold any int with its extension and the closing zero.
  std::snprintf(name, sizeof name, "%04d.%s", n, kind == kGraphicBitmap ? "bmp" : "jpg");
  return name;
}

// A picture that can't be read or written is reported and left out of the list, and the rest are
// still extracted. The exit status is then 1.
int Extract(const fs::path& path, const fs::path& dir) {
  std::optional<Archive> a = OpenArchive(path);
  if (!a) return 1;
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) {
    std::cerr << dir.string() << ": cannot make the folder: " << ec.message() << "\n";
    return 1;
  }
  bool ok = true;
  std::ostringstream list;
  list << "# Pictures extracted from " << path.filename().string() << "; polmea-tool pictures build rebuilds it.\n";
  for (int n = 0; n < kGraphicCount; ++n) {
    const GraphicEntry& e = a->entries[n];
    if (!IsPicture(e)) continue;
    FileBytes bytes = PictureBytes(*a, n);
    if (!bytes.ok()) {
      std::cerr << path.string() << ": " << bytes.error << "\n";
      ok = false;
      continue;
    }
    const std::string name = FileName(n, e.kind);
    if (std::string err = WriteFileSafely(dir / name, bytes.bytes.data(), bytes.bytes.size()); !err.empty()) {
      std::cerr << (dir / name).string() << ": picture " << n << ": " << err << "\n";
      ok = false;
      continue;
    }
    // The bare name works because pictures.txt is written to the same folder and Build looks
    // there. It holds no blank or '#', so it needs no quotes.
    list << n << " " << name << "\n";
  }
  const std::string text = list.str();
  if (std::string err = WriteFileSafely(dir / "pictures.txt", text.data(), text.size()); !err.empty()) {
    std::cerr << (dir / "pictures.txt").string() << ": " << err << "\n";
    ok = false;
  }
  return ok ? 0 : 1;
}

}  // namespace

const char kPicturesToolUsage[] =
    "polmea-tool pictures build LIST -o DATA.IFC\n"
    "polmea-tool pictures list DATA.IFC\n"
    "polmea-tool pictures extract DATA.IFC DIR";

int PicturesTool(const std::vector<std::string>& args) {
  if (args.size() == 1 && IsHelpRequest(args[0])) return PrintUsage(kPicturesToolUsage, true);
  // Every form demands its exact number of words, so the indexes used here exist. For build, "-o"
  // and its file may stand before or after the list.
  if (args.size() == 4 && args[0] == "build" && args[2] == "-o") return Build(args[1], args[3]);
  if (args.size() == 4 && args[0] == "build" && args[1] == "-o") return Build(args[3], args[2]);
  if (args.size() == 2 && args[0] == "list") return List(args[1]);
  if (args.size() == 3 && args[0] == "extract") return Extract(args[1], args[2]);
  return Usage();
}

}  // namespace polmea
