// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// File access for names the game builds, such as "\Data.ifc" or
// "Sound\M01.wav": backslashes separate folders and letter case is ignored,
// one path component at a time, so content copied from a Windows disc plays
// as it is.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace polmea {

// The file on disk under `base` for the game-built `name`. An exact match of a
// component wins over a case-insensitive one; a component that matches
// nothing is kept as written, so the result names where the file would be.
std::filesystem::path ResolveGamePath(const std::filesystem::path& base, const std::string& name);

// Like ResolveGamePath, but empty when nothing exists there.
std::optional<std::filesystem::path> FindGameFile(const std::filesystem::path& base, const std::string& name);

// Result of reading a file: either its bytes or an error in plain words.
struct FileBytes {
  std::vector<uint8_t> bytes;
  std::string error;  // empty on success
  bool ok() const { return error.empty(); }
};

// The whole file.
FileBytes ReadWholeFile(const std::filesystem::path& path);
// Exactly `count` bytes from `offset`; anything shorter is an error
// ("shorter than N bytes").
FileBytes ReadFileRange(const std::filesystem::path& path, uint64_t offset, uint64_t count);
// The same range into the first `count` bytes of `into`, which grows as needed
// and never shrinks, so that a reader of many pieces of one file reuses its
// memory. The error as above, empty on success.
std::string ReadFileRangeInto(const std::filesystem::path& path, uint64_t offset, uint64_t count,
                              std::vector<uint8_t>& into);

// The one writer of every file the programs write. A regular file, or the
// file a symlink leads to, is replaced crash-safe: the bytes go into a new
// temporary file beside it (a unique name, created exclusively), are flushed,
// renamed over it and the folder flushed; the link stays a link. A device, a
// pipe or "-" (standard output) is written straight. Returns an error with its
// reason ("cannot write: No space left on device"), empty on success; a
// failed write leaves the old file as it was and no file of its own.
// Without `flush` the file and its folder are not flushed: a crash of the
// program still leaves the old file or the new one whole, a power cut may
// lose the new one. For pictures of the screen and states, which are written
// many at a time in tests and where the flush would be most of the time.
std::string WriteFileSafely(const std::filesystem::path& path, const void* data, size_t size, bool flush = true);

// The folders of several files written one after the other, flushed once
// each instead of once for every file: at Flush() or when it goes.
class FolderFlushes {
 public:
  FolderFlushes() = default;
  FolderFlushes(const FolderFlushes&) = delete;
  FolderFlushes& operator=(const FolderFlushes&) = delete;
  ~FolderFlushes() { Flush(); }
  void Add(const std::filesystem::path& folder);
  void Flush();

 private:
  std::vector<std::filesystem::path> folders_;
};

// WriteFileSafely with every flush, but the folder's left to `folders`: until
// it flushes them, a power cut may lose the new file, never leave half of it.
std::string WriteFileSafely(const std::filesystem::path& path, const void* data, size_t size, FolderFlushes& folders);
inline std::string WriteFileSafely(const std::filesystem::path& path, const std::string& text) {
  return WriteFileSafely(path, text.data(), text.size());
}

// The same writer's form for a log kept a line at a time (a recording, the
// messages read): `text` goes at the end of the file, which is made when
// missing, through links as above; "-" is standard output. A crash loses at
// most what was being added. The error as above, empty on success.
std::string AppendToFile(const std::filesystem::path& path, const std::string& text);

// A damaged file kept for the player under its name and `suffix`, beside
// the file a link leads to (the link stays, and the next write through it
// makes a new file there). Only a regular file is moved; the error with its
// reason ("cannot move aside: No such file or directory"), empty on success,
// with `aside` naming where it went.
std::string MoveFileAside(const std::filesystem::path& path, const std::string& suffix, std::filesystem::path& aside);

// Whether `name` is a temporary file the writer leaves when it is killed
// between making it and the rename; `target` gets the name it was for.
bool IsWriterTemporary(const std::string& name, std::string& target);

// An exclusive lock (flock) on a folder, held while the object lives, so
// that two games on one save folder write it one after the other. A lock
// that cannot be had within a few seconds is given up: a stuck game must not
// stop another one saving.
class FolderLock {
 public:
  explicit FolderLock(const std::filesystem::path& folder);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  bool Held() const { return held_; }

 private:
  int fd_ = -1;
  bool held_ = false;
};

}  // namespace polmea
