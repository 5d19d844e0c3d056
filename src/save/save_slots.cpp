// SPDX-License-Identifier: GPL-3.0-or-later
#include "save/save_slots.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "core/game.h"
#include "platform/files.h"
#include "platform/install_paths.h"

namespace polmea {

namespace fs = std::filesystem;

namespace {

std::string WithSeparator(std::string dir) {
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

const std::string& WriteDir(const Game& g) { return g.st.SaveDir.empty() ? g.st.ExeDir : g.st.SaveDir; }

bool Writable(const std::string& dir) { return ::access(dir.c_str(), W_OK) == 0; }

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// The names the game's save files have, in any case: Save00.dat .. Save99.dat.
bool IsSaveFileName(const std::string& name) {
  const std::string n = Lower(name);
  return n.size() == 10 && n.compare(0, 4, "save") == 0 && n.compare(6, 4, ".dat") == 0 && n[4] >= '0' &&
         n[4] <= '9' && n[5] >= '0' && n[5] <= '9';
}

// A write killed between creating its temporary file and the rename leaves
// a temporary file behind ("SaveNN.dat.tmp" from earlier versions). Nothing
// reads such a file, but it is the player's folder: it goes. Under the
// folder's lock, so that the temporary file of another game's write in
// progress stays.
void RemoveStrayTemporaries(const std::string& dir) {
  FolderLock lock(dir);
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    std::string target;
    const bool ours = IsWriterTemporary(name, target)
                          ? IsSaveFileName(target)
                          : name.size() == 14 && Lower(name.substr(10)) == ".tmp" && IsSaveFileName(name.substr(0, 10));
    std::error_code rmEc;
    if (ours && it->is_regular_file(rmEc)) fs::remove(it->path(), rmEc);
  }
}

}  // namespace

std::string SaveFileName(int slot) { return (slot <= 9 ? "Save0" : "Save") + std::to_string(slot) + ".dat"; }

namespace {

fs::path DataHome(const char* xdgDataHome, const fs::path& home) {
  if (xdgDataHome && *xdgDataHome && fs::path(xdgDataHome).is_absolute()) return xdgDataHome;
  return home.empty() ? fs::path() : home / ".local" / "share";
}

// "/games/demo/" names "demo".
fs::path FolderName(const fs::path& dir) {
  fs::path name = dir.filename();
  if (name.empty()) name = dir.parent_path().filename();
  return name.empty() ? fs::path("game") : name;
}

// The game folder without its trailing separator, symbolic links resolved,
// so that one folder reached two ways keeps one set of saves.
fs::path FullPath(const fs::path& dir) {
  std::error_code ec;
  fs::path full = fs::weakly_canonical(dir, ec);
  if (ec) full = dir.lexically_normal();
  if (full.filename().empty() && full.has_relative_path()) full = full.parent_path();
  return full;
}

// Earlier versions named the per-user folder by the game folder's name
// alone. Its saves are copied, never moved: two games of that name may
// share it, and each finds them.
void TakeOverOldFolder(const fs::path& old, const fs::path& dir) {
  std::error_code ec;
  if (!fs::is_directory(old, ec)) return;
  for (int slot = 0; slot <= kSlotCount; ++slot) {
    const std::string name = slot == 0 ? kSystemFileName : SaveFileName(slot);
    std::error_code copyEc;
    if (fs::is_regular_file(old / name, copyEc))
      fs::copy_file(old / name, dir / name, fs::copy_options::skip_existing, copyEc);
  }
}

}  // namespace

fs::path PerUserSaveFolder(const fs::path& gameDir, const char* xdgDataHome, const fs::path& home) {
  const fs::path base = DataHome(xdgDataHome, home);
  if (base.empty()) return {};
  const fs::path full = FullPath(gameDir);
  return base / "polmea" / (FolderName(full).string() + "-" + ShortHash(full.string()));
}

bool IsReadOnlyGame(const fs::path& gameDir, const fs::path& prefix) {
  const fs::path full = FullPath(gameDir);
  if (!prefix.empty()) {
    const fs::path top = FullPath(prefix);
    if (std::mismatch(top.begin(), top.end(), full.begin(), full.end()).first == top.end()) return true;
  }
  struct stat st {};
  if (::stat(full.c_str(), &st) != 0 || st.st_uid != ::geteuid()) return true;
  return !Writable(full.string());
}

void ChooseSaveFolder(Game& g, const std::string& chosen) {
  GameState& s = g.st;
  s.SaveDir.clear();
  s.SaveReadDir.clear();
  std::string dir;
  bool fresh = false;
  fs::path old;
  if (!chosen.empty()) {
    std::error_code ec;
    fs::path p = fs::absolute(chosen, ec);
    dir = WithSeparator((ec ? fs::path(chosen) : p).string());
  } else if (!IsReadOnlyGame(s.ExeDir, InstallPrefix())) {
    RemoveStrayTemporaries(s.ExeDir);
    return;
  } else {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const fs::path home = HomeFolder(std::getenv("HOME"));
    const fs::path folder = PerUserSaveFolder(s.ExeDir, xdg, home);
    if (folder.empty()) {
      ReportMessage(g, ProgramMessage::NoHomeFolder);
      // A path no file can ever be made under: nothing lands in the game
      // folder or in a shared one.
      s.SaveDir = "/dev/null/";
      s.SaveReadDir = s.ExeDir;
      return;
    }
    dir = WithSeparator(folder.string());
    s.SaveReadDir = s.ExeDir;
    std::error_code ec;
    fresh = !fs::exists(folder, ec);
    old = DataHome(xdg, home) / "polmea" / FolderName(FullPath(s.ExeDir));
  }
  s.SaveDir = dir;
  // A folder that cannot be made is said by the first write that needs it,
  // with the reason, once for all the files of that occasion.
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (fresh && !ec) TakeOverOldFolder(old, dir);
  RemoveStrayTemporaries(dir);
}

fs::path SaveWritePath(const Game& g, const std::string& name) { return ResolveGamePath(WriteDir(g), name); }

std::optional<fs::path> FindSaveFile(const Game& g, const std::string& name) {
  if (auto p = FindGameFile(WriteDir(g), name)) return p;
  if (!g.st.SaveReadDir.empty()) return FindGameFile(g.st.SaveReadDir, name);
  return std::nullopt;
}

bool CheckSaveFile(const Game& g, int slot) { return FindSaveFile(g, SaveFileName(slot)).has_value(); }

std::string WriteSaveFile(const Game& g, const std::string& name, const std::function<std::vector<uint8_t>()>& bytes,
                          FolderFlushes* folders) {
  const std::string& dir = WriteDir(g);
  // A save folder that is not there (never made, or removed while the game
  // runs) is made again; when it cannot be, that is the reason the file is
  // not written, not the folder's absence.
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) {
    fs::create_directories(dir, ec);
    if (ec) return name + ": " + ProgramText(g, ProgramMessage::SaveFolderNotMade, {dir, ec.message()});
  }
  FolderLock lock(dir);
  const std::vector<uint8_t> data = bytes();
  const fs::path path = SaveWritePath(g, name);
  std::string err = folders ? WriteFileSafely(path, data.data(), data.size(), *folders)
                            : WriteFileSafely(path, data.data(), data.size());
  return err.empty() ? err : name + ": " + FileReasonText(g, err);
}

namespace {

std::string CreateSaveFile(Game& g, int slot, FolderFlushes* folders) {
  return WriteSaveFile(
      g, SaveFileName(slot),
      [&] {
        auto bytes = ToBytes(g.st.Save);
        return std::vector<uint8_t>(bytes.begin(), bytes.end());
      },
      folders);
}

}  // namespace

std::string CreateSaveFile(Game& g, int slot) { return CreateSaveFile(g, slot, nullptr); }

std::vector<std::string> CreateMissingSlots(Game& g) {
  std::vector<std::string> errors;
  // A fresh folder takes all sixteen at once: each file reaches the disk
  // before its rename, the folder with all the renames once at the end.
  FolderFlushes folders;
  for (int slot = 1; slot <= kSlotCount; ++slot)
    if (!CheckSaveFile(g, slot))
      if (std::string err = CreateSaveFile(g, slot, &folders); !err.empty()) errors.push_back(err);
  return errors;
}

namespace {

// "Save03.dat", "Save01.dat .. Save16.dat", "Save00.dat, Save02.dat": the
// names in the order given, a run of three or more consecutive slots as its
// ends.
std::string NameRuns(const std::vector<std::string>& names) {
  auto number = [](const std::string& name) { return std::atoi(name.c_str() + 4); };
  std::string out;
  for (size_t i = 0; i < names.size();) {
    size_t end = i + 1;
    while (end < names.size() && number(names[end]) == number(names[end - 1]) + 1) ++end;
    out += (out.empty() ? "" : ", ") + names[i];
    if (end - i >= 3) out += " .. " + names[end - 1];
    else if (end - i == 2) out += ", " + names[i + 1];
    i = end;
  }
  return out;
}

}  // namespace

std::string FilesNotMade(const std::vector<std::string>& errors) {
  // The errors are "NAME: reason"; the files of one reason are one fault.
  std::vector<std::pair<std::string, std::vector<std::string>>> byReason;
  for (const std::string& e : errors) {
    const size_t colon = e.find(": ");
    const std::string name = e.substr(0, colon), reason = colon == std::string::npos ? "" : e.substr(colon + 2);
    auto it = std::find_if(byReason.begin(), byReason.end(), [&](const auto& r) { return r.first == reason; });
    if (it == byReason.end()) it = byReason.insert(byReason.end(), {reason, {}});
    it->second.push_back(name);
  }
  std::string text;
  for (const auto& [reason, names] : byReason) text += (text.empty() ? "" : "; ") + NameRuns(names) + ": " + reason;
  return text;
}

std::string ReadSaveRecordFile(const Game& g, const fs::path& path, const std::string& shownName,
                               SaveRecord& record) {
  std::error_code ec;
  const uintmax_t size = fs::file_size(path, ec);
  if (ec) return ProgramText(g, ProgramMessage::SlotUnreadable, {shownName, ec.message()});
  if (size < sizeof(SaveRecord))
    return ProgramText(g, ProgramMessage::SlotTooShort,
                       {shownName, std::to_string(size), std::to_string(sizeof(SaveRecord))});
  FileBytes f = ReadFileRange(path, 0, sizeof(SaveRecord));
  if (f.error == "cannot open") return ProgramText(g, ProgramMessage::SlotUnopenable, {shownName});
  if (!f.ok()) return ProgramText(g, ProgramMessage::SlotUnreadable, {shownName, FileReasonText(g, f.error)});
  FromBytes(f.bytes.data(), record);
  return {};
}

namespace {

std::string ReadSlotInto(const Game& g, int slot, SaveRecord& into) {
  const std::string name = SaveFileName(slot);
  std::optional<fs::path> path = FindSaveFile(g, name);
  if (!path) return ProgramText(g, ProgramMessage::SlotMissing, {name});
  SaveRecord scratch{};
  if (std::string err = ReadSaveRecordFile(g, *path, name, scratch); !err.empty()) return err;
  into = scratch;
  return {};
}

}  // namespace

std::string ReadSaveFile(Game& g, int slot) { return ReadSlotInto(g, slot, g.st.Save); }
std::string ReadSlotPreview(Game& g, int slot) { return ReadSlotInto(g, slot, g.st.PreviewRecord); }

std::string FormatFileTime(std::time_t t) {
  std::tm tm{};
  if (!localtime_r(&t, &tm)) return {};
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%02d %02d:%02d", tm.tm_year % 100, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                tm.tm_min);
  return buf;
}

std::string FileTimeOf(const fs::path& path) {
  struct stat st{};
  if (::stat(path.c_str(), &st) != 0) return {};
  return FormatFileTime(st.st_mtime);
}

std::string GetSaveFileTime(const Game& g, int slot) {
  std::optional<fs::path> path = FindSaveFile(g, SaveFileName(slot));
  return path ? FileTimeOf(*path) : std::string();
}

}  // namespace polmea
