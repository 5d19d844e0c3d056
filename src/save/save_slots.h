// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sixteen save slots Save01.dat .. Save16.dat, and the folder that holds
// them and the system file.

#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace polmea {

struct Game;
struct SaveRecord;
class FolderFlushes;

inline constexpr const char* kSystemFileName = "Save00.dat";

// "Save01.dat" .. "Save16.dat".
std::string SaveFileName(int slot);

// Where saves go: `chosen` when given (--save-dir, which start-up makes absolute
// before it enters the game folder);
// otherwise the game folder, as the game always had it, unless it is not the
// player's to write: it cannot be written (a read-only medium), it lies under
// the prefix polmea is installed in, or another user owns it. Then the
// per-user folder, which reads the save files already in the game folder
// until it has its own. Stray temporary files of an interrupted write are
// removed. Problems are reported; the game goes on.
void ChooseSaveFolder(Game& g, const std::string& chosen);
// $XDG_DATA_HOME/polmea/<name of the game folder>-<short hash of its full
// path>/ (<home>/.local/share when XDG_DATA_HOME is unset or relative), so
// that two games in folders of the same name keep apart. Empty when there is
// neither an XDG_DATA_HOME nor a home.
std::filesystem::path PerUserSaveFolder(const std::filesystem::path& gameDir, const char* xdgDataHome,
                                        const std::filesystem::path& home);
// The game folder is content to read, not the player's to write: under
// `prefix` (when not empty), or owned by another user, or not writable.
bool IsReadOnlyGame(const std::filesystem::path& gameDir, const std::filesystem::path& prefix);

// Where a save file of this name is written.
std::filesystem::path SaveWritePath(const Game& g, const std::string& name);
// Where it is read from: the save folder, else the folder read beside it;
// empty when neither has it.
std::optional<std::filesystem::path> FindSaveFile(const Game& g, const std::string& name);

// Writes a file of the save folder crash-safe, holding the folder's lock
// while `bytes` makes what to write and it is written, so that two games on
// one folder take turns. Returns an error that begins with the file's name,
// empty on success. With `folders`, the folder's flush is left to them.
std::string WriteSaveFile(const Game& g, const std::string& name, const std::function<std::vector<uint8_t>()>& bytes,
                          FolderFlushes* folders = nullptr);

bool CheckSaveFile(const Game& g, int slot);
// Writes SaveRecord whole into the slot, crash-safe. Returns an error in
// words, empty on success; on error the old file is as it was.
std::string CreateSaveFile(Game& g, int slot);

// Writes every slot that has no file with the live game (at start-up, the
// empty game; as a slot menu opens, the one in play). Returns the errors.
std::vector<std::string> CreateMissingSlots(Game& g);
// What the one report of save files that could not be made on one occasion
// lists, from the writes' errors: the files of one reason together.
std::string FilesNotMade(const std::vector<std::string>& errors);

// Reads a slot file into `record`, completely or not at all: a file shorter
// than a record, or one that cannot be read, leaves `record` untouched and
// is described in the returned error ("Save05.dat is damaged: 312 bytes, a
// save holds 1260", in the player's language). A longer file gives its
// first 1260 bytes.
std::string ReadSaveRecordFile(const Game& g, const std::filesystem::path& path, const std::string& shownName,
                               SaveRecord& record);
// Slot `slot` into the live SaveRecord / into PreviewRecord.
std::string ReadSaveFile(Game& g, int slot);
std::string ReadSlotPreview(Game& g, int slot);

// "yy/mm/dd hh:nn" in local time.
std::string FormatFileTime(std::time_t t);
// The slot file's modification time so formatted; empty when it has none.
std::string GetSaveFileTime(const Game& g, int slot);
std::string FileTimeOf(const std::filesystem::path& path);

}  // namespace polmea
