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

// Writes `bytes` crash-safe: into a temporary file beside `path`, flushed to
// disk, then renamed over it. Returns an error in plain words, empty on success.
// Without `flush` the file and its folder are not flushed: a crash of the
// program still leaves the old file or the new one whole, a power cut may
// lose the new one. For pictures of the screen, which are written many at a
// time in tests and where the flush would be most of the time.
std::string WriteFileAtomic(const std::filesystem::path& path, const void* data, size_t size, bool flush = true);

}  // namespace polmea
