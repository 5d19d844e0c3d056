// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/translation.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <set>

#include "core/game.h"
#include "core/game_texts.h"
#include "platform/po_file.h"
#include "platform/text_draw.h"
#include "platform/utf.h"

namespace polmea {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kMessageContext = "message ";

// For a string of blanks alone the first erase removes everything; the second then gets npos + 1,
// which is 0, and has nothing left to remove. "\r" is cut for files with CRLF line ends.
std::string Trim(std::string s) {
  const char* space = " \t\r";
  s.erase(0, s.find_first_not_of(space));
  s.erase(s.find_last_not_of(space) + 1);
  return s;
}

// pack.ini: "key=value" lines; "#" and ";" start comments; a [section]
// line is allowed and ignored. Unknown keys are left for later versions.
void ReadPackIni(const fs::path& path, Translation& t, std::vector<ProgramNote>& problems,
                 const std::function<bool(const std::string&)>& fontInstalled) {
  std::ifstream in(path);
  if (!in) return;  // without pack.ini: full-width and the game's font
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    line = Trim(line);
    if (line.empty() || line[0] == '#' || line[0] == ';' || line[0] == '[') continue;
    // Splits at the first '=', so a value may hold more of them: "font=A=B" gives "A=B".
    const size_t eq = line.find('=');
    const std::string file = path.string(), at = std::to_string(number);
    if (eq == std::string::npos) {
      problems.push_back({ProgramMessage::PackIniNotKeyValue, {file, at, line}});
      continue;
    }
    const std::string key = Trim(line.substr(0, eq)), value = Trim(line.substr(eq + 1));
    if (key == "language") {
      t.language = value;
    } else if (key == "layout") {
      if (value == "full-width" || value == "half-width")
        t.layout = value == "half-width" ? TextLayout::HalfWidth : TextLayout::FullWidth;
      else
        problems.push_back({ProgramMessage::PackIniBadLayout, {file, at, value}});
    } else if (key == "font" && !value.empty()) {
      if (fontInstalled(value)) t.font = value;
      else problems.push_back({ProgramMessage::PackIniFontMissing, {file, at, value}});
    }
  }
}

// A PO file of the pack: its translated entries, or nothing when it cannot
// be read (all its texts then fall back to the game's own).
std::optional<PoFile> ReadPackPo(const fs::path& path, std::vector<ProgramNote>& problems) {
  std::error_code ec;
  // A pack may leave a PO file out: that is no problem to report, unlike a file that is there and
  // fails to parse.
  if (!fs::exists(path, ec)) return std::nullopt;
  PoReadResult r = ReadPoFile(path);
  if (r.ok()) return std::move(r.file);
  if (r.errors.size() > 1)
    problems.push_back({ProgramMessage::PackFileUnreadableAndMore,
                        {path.string(), r.errors.front().ToString(), std::to_string(r.errors.size() - 1)}});
  else
    problems.push_back({ProgramMessage::PackFileUnreadable, {path.string(), r.errors.front().ToString()}});
  return std::nullopt;
}

// Both readers dereference e.context after this, so the check for it must stay. Fuzzy and
// untranslated entries are left out, and the game's own text shows in their place.
bool Usable(const PoEntry& e) { return !e.obsolete && !e.fuzzy && !e.msgstr.empty() && e.context; }

void ReadMessages(const fs::path& path, Translation& t, std::vector<ProgramNote>& problems) {
  std::optional<PoFile> po = ReadPackPo(path, problems);
  if (!po) return;
  for (const PoEntry& e : po->entries) {
    if (!Usable(e) || !e.context->starts_with(kMessageContext)) continue;
    const std::string number = e.context->substr(kMessageContext.size());
    char* end = nullptr;
    const long n = std::strtol(number.c_str(), &end, 10);
    // The whole rest of the context must be a number from 1 to INT32_MAX: "message 12" is entry
    // 12, while "message 12a" leaves *end at 'a' and is skipped. The upper bound also lets the
    // cast below keep the value.
    if (number.empty() || *end || n < 1 || n > INT32_MAX) continue;
    // Text that does not convert from UTF-8 is dropped; of two entries with one number the later
    // wins.
    if (auto text = FromUtf8(e.msgstr)) t.messages[static_cast<int32_t>(n)] = std::move(*text);
  }
}

void ReadTexts(const fs::path& path, Translation& t, std::vector<ProgramNote>& problems) {
  std::optional<PoFile> po = ReadPackPo(path, problems);
  if (!po) return;
  // A context for which OriginalText has nothing is skipped, so t.texts holds only keys the game
  // has a text for.
  for (const PoEntry& e : po->entries)
    if (Usable(e) && !OriginalText(*e.context).empty())
      if (auto text = FromUtf8(e.msgstr)) t.texts[*e.context] = std::move(*text);
}

// pictures/NNNN.png or NNNN.bmp, NNNN the picture's number (leading zeros
// optional).
void FindPictures(const fs::path& dir, Translation& t) {
  std::error_code ec;
  // With an error code given, a missing folder yields the end iterator, so a pack without pictures
  // simply adds none.
  for (const fs::directory_entry& f : fs::directory_iterator(dir, ec)) {
    std::string ext = f.path().extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    const std::string stem = f.path().stem().string();
    // Four digits at most keep std::stoi in range. "0012.PNG" becomes picture 12, and so does
    // "12.bmp"; if both are there, the one listed later wins.
    if ((ext != ".png" && ext != ".bmp") || stem.empty() || stem.size() > 4 ||
        !std::all_of(stem.begin(), stem.end(), [](unsigned char c) { return std::isdigit(c); }))
      continue;
    t.pictures[std::stoi(stem)] = f.path();
  }
}

}  // namespace

// Neither '/' nor '.' passes, so a valid name is one folder directly under "translations" and
// cannot be "..".
bool ValidLanguageName(const std::string& lang) {
  if (lang.empty() || lang.size() > 32 || lang[0] == '.') return false;
  return std::all_of(lang.begin(), lang.end(),
                     [](unsigned char c) { return std::isalnum(c) || c == '-' || c == '_' || c == '@'; });
}

// A pack inside the game's folder wins over the user's. Otherwise the path is built without a
// check that it exists: for the game /games/foo, "en" and the home /home/u, with no XDG folder, it
// is /home/u/.local/share/polmea/translations/foo/en.
fs::path TranslationFolder(const fs::path& gameDir, const std::string& lang, const char* xdgDataHome,
                           const char* home) {
  fs::path inGame = gameDir / "translations" / lang;
  std::error_code ec;
  if (fs::is_directory(inGame, ec)) return inGame;
  fs::path base;
  // A relative XDG_DATA_HOME is ignored, as the XDG base directory rules ask.
  if (xdgDataHome && *xdgDataHome && fs::path(xdgDataHome).is_absolute()) base = xdgDataHome;
  else base = fs::path(home && *home ? home : "/tmp") / ".local" / "share";
  fs::path name = gameDir.filename();
  // A path with a trailing slash has an empty filename: "/games/foo/" takes "foo" from its parent.
  // The root has no name either way and becomes "game".
  if (name.empty()) name = gameDir.parent_path().filename();
  if (name.empty()) name = "game";
  return base / "polmea" / "translations" / name / lang;
}

std::vector<std::string> AvailableTranslations(const fs::path& gameDir, const char* xdgDataHome,
                                               const char* home) {
  // A set, so a language found in both folders is listed once and the result comes out sorted.
  std::set<std::string> names;
  // The user's folder of a pack no game folder holds: any name leads there.
  const fs::path user = TranslationFolder(gameDir, "-", xdgDataHome, home).parent_path();
  for (const fs::path& dir : {gameDir / "translations", user}) {
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(dir, ec))
      if (e.is_directory(ec) && ValidLanguageName(e.path().filename().string())) names.insert(e.path().filename());
  }
  return {names.begin(), names.end()};
}

// Collects problems instead of reporting them, as it has no host. Only a missing folder leaves
// `pack` empty; after other faults the pack is still returned with whatever could be read.
TranslationLoad ReadTranslation(const fs::path& dir, const std::string& lang,
                                const std::function<bool(const std::string&)>& fontInstalled) {
  TranslationLoad out;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) {
    out.problems.push_back({ProgramMessage::NoTranslationPack, {lang, dir.string()}});
    return out;
  }
  Translation t;
  t.lang = lang;
  t.dir = dir;
  ReadPackIni(dir / "pack.ini", t, out.problems, fontInstalled);
  ReadMessages(dir / "messages.po", t, out.problems);
  ReadTexts(dir / "game.po", t, out.problems);
  FindPictures(dir / "pictures", t);
  out.pack = std::move(t);
  return out;
}

void LoadTranslation(Game& g) {
  // Cleared first, so that an empty or refused name leaves the game without a translation rather
  // than with the previous one.
  g.translation.reset();
  if (g.lang.empty()) return;
  if (!ValidLanguageName(g.lang)) {
    ReportMessageOnce(g, ProgramMessage::BadTranslationPackName, {g.lang});
    return;
  }
  // normal form keeps a trailing slash, which would hide the folder's name; the call below drops
  // it through parent_path().
  const fs::path gameDir = fs::path(g.st.ExeDir).lexically_normal();
  TranslationLoad load = ReadTranslation(
      TranslationFolder(gameDir.has_filename() ? gameDir : gameDir.parent_path(), g.lang,
                        std::getenv("XDG_DATA_HOME"), std::getenv("HOME")),
      g.lang, FontFamilyInstalled);
  for (const ProgramNote& p : load.problems) ReportMessageOnce(g, p.message, p.args);
  g.translation = std::move(load.pack);
}

// The pointer leads into g.translation and is void once LoadTranslation runs again. nullptr means
// that there is no translated text for this number, with or without a pack.
const std::u16string* TranslatedMessage(const Game& g, int32_t number) {
  if (!g.translation) return nullptr;
  auto it = g.translation->messages.find(number);
  return it == g.translation->messages.end() ? nullptr : &it->second;
}

}  // namespace polmea
