// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <ctime>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <optional>
#include <system_error>
#include <unordered_map>

namespace polmea {

namespace fs = std::filesystem;

namespace {

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

std::vector<std::string> Components(const std::string& name) {
  std::vector<std::string> parts;
  std::string cur;
  for (char c : name) {
    if (c == '\\' || c == '/') {
      if (!cur.empty()) parts.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) parts.push_back(cur);
  return parts;
}

// The last name each folder's scan matched a case-folded component to. The
// game asks for the same few files under other spellings at every picture
// and voice ("Data.ifc" for DATA.IFC), and a folder scan costs far more than
// the look that the file it found is still there. A name that now exists as
// written is taken as written, and a match no longer there is scanned for
// again: what the cache answers is always an entry that is there.
class CaseMatches {
 public:
  std::optional<std::string> Find(const fs::path& folder, const std::string& lower) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = matches_.find(Key(folder, lower));
    if (it == matches_.end()) return std::nullopt;
    return it->second;
  }
  void Keep(const fs::path& folder, const std::string& lower, const std::string& have) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (matches_.size() >= kMaxMatches) matches_.clear();
    matches_[Key(folder, lower)] = have;
  }

 private:
  static constexpr size_t kMaxMatches = 4096;
  static std::string Key(const fs::path& folder, const std::string& lower) {
    return folder.string() + '\0' + lower;
  }
  std::mutex mutex_;
  std::unordered_map<std::string, std::string> matches_;
};

CaseMatches& KnownMatches() {
  static CaseMatches matches;
  return matches;
}

// The entry of `folder` whose name is `part` without regard to case.
std::optional<std::string> MatchInFolder(const fs::path& folder, const std::string& part) {
  const std::string want = Lower(part);
  std::error_code ec;
  if (std::optional<std::string> known = KnownMatches().Find(folder, want)) {
    if (fs::exists(folder / *known, ec)) return known;
  }
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string have = it->path().filename().string();
    if (Lower(have) == want) {
      KnownMatches().Keep(folder, want, have);
      return have;
    }
  }
  return std::nullopt;
}

}  // namespace

fs::path ResolveGamePath(const fs::path& base, const std::string& name) {
  fs::path path = base;
  bool lost = false;  // once a component is missing, no folder below it exists
  for (const std::string& part : Components(name)) {
    if (part == ".") continue;
    if (part == "..") {
      // Names the game builds never climb; refuse to leave the game folder.
      continue;
    }
    if (!lost) {
      std::error_code ec;
      if (fs::exists(path / part, ec)) {
        path /= part;
        continue;
      }
      if (std::optional<std::string> have = MatchInFolder(path, part)) {
        path /= *have;
        continue;
      }
      lost = true;
    }
    path /= part;
  }
  return path;
}

std::optional<fs::path> FindGameFile(const fs::path& base, const std::string& name) {
  fs::path p = ResolveGamePath(base, name);
  std::error_code ec;
  if (fs::is_regular_file(p, ec)) return p;
  return std::nullopt;
}

FileBytes ReadWholeFile(const fs::path& path) {
  std::error_code ec;
  const uint64_t size = fs::file_size(path, ec);
  if (ec) return {{}, "cannot open"};
  return ReadFileRange(path, 0, size);
}

FileBytes ReadFileRange(const fs::path& path, uint64_t offset, uint64_t count) {
  FileBytes out;
  out.error = ReadFileRangeInto(path, offset, count, out.bytes);
  if (out.ok()) out.bytes.resize(static_cast<size_t>(count));
  else out.bytes.clear();
  return out;
}

std::string ReadFileRangeInto(const fs::path& path, uint64_t offset, uint64_t count, std::vector<uint8_t>& into) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "cannot open";
  in.seekg(0, std::ios::end);
  auto size = static_cast<uint64_t>(in.tellg());
  // Written so that offset + count cannot overflow.
  if (offset > size || count > size - offset) {
    if (offset > UINT64_MAX - count) return "range past the end of the file";
    return "shorter than " + std::to_string(offset + count) + " bytes";
  }
  if (into.size() < count) into.resize(static_cast<size_t>(count));
  in.seekg(static_cast<std::streamoff>(offset));
  if (count > 0 && !in.read(reinterpret_cast<char*>(into.data()), static_cast<std::streamsize>(count)))
    return "cannot read";
  return {};
}

namespace {

std::string Reason(const char* what, int err) { return std::string(what) + ": " + std::strerror(err); }
std::string WriteError(int err) { return Reason("cannot write", err); }

// Writes everything, through interrupted and partial writes; 0 or errno.
int WriteAll(int fd, const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd, p, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    p += n;
    size -= static_cast<size_t>(n);
  }
  return 0;
}

constexpr int kMaxLinks = 40;  // as the kernel's own limit on a path's links

// The file the writes reach: `path` with every symlink at its end followed,
// also one that leads nowhere yet (its target is then made). `st` gets what is
// there; `exists` says whether anything is. Empty with `err` set on failure.
fs::path FinalTarget(const fs::path& path, struct stat& st, bool& exists, int& err) {
  fs::path p = path;
  for (int hops = 0; hops <= kMaxLinks; ++hops) {
    if (::lstat(p.c_str(), &st) != 0) {
      exists = false;
      err = errno == ENOENT ? 0 : errno;
      return err ? fs::path() : p;
    }
    exists = true;
    if (!S_ISLNK(st.st_mode)) return p;
    std::vector<char> buf(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
    const ssize_t n = ::readlink(p.c_str(), buf.data(), buf.size());
    if (n < 0 || static_cast<size_t>(n) >= buf.size()) {
      err = n < 0 ? errno : ENAMETOOLONG;
      return {};
    }
    const fs::path to(std::string(buf.data(), static_cast<size_t>(n)));
    p = to.is_absolute() ? to : p.parent_path() / to;
  }
  err = ELOOP;
  return {};
}

uint32_t RandomWord() {
  uint32_t v = 0;
  if (::getrandom(&v, sizeof v, 0) == static_cast<ssize_t>(sizeof v)) return v;
  static uint32_t counter = 0;
  return static_cast<uint32_t>(::getpid()) * 2654435761u ^ static_cast<uint32_t>(::time(nullptr)) ^ ++counter;
}

constexpr const char* kTemporarySuffix = ".tmp";
constexpr size_t kTemporaryTagLength = 9;  // "." and eight hex digits

// A new file beside `target` under a name nobody has: created exclusively and
// never through a link planted at that name. -1 with errno on failure.
int MakeTemporary(const fs::path& target, fs::path& tmp) {
  constexpr int kTries = 100;
  for (int i = 0; i < kTries; ++i) {
    char tag[16];
    std::snprintf(tag, sizeof tag, ".%08x", RandomWord());
    tmp = target;
    tmp += tag;
    tmp += kTemporarySuffix;
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

void FlushFolder(const fs::path& folder) {
  if (int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
    (void)::fsync(dfd);
    ::close(dfd);
  }
}

fs::path FolderOf(const fs::path& target) {
  fs::path dir = target.parent_path();
  return dir.empty() ? fs::path(".") : dir;
}

// Writes a regular file, or makes one, by a temporary file and a rename. The
// folder is flushed here, or by `deferred` when given.
std::string ReplaceFile(const fs::path& target, const struct stat* old, const void* data, size_t size, bool flush,
                        FolderFlushes* deferred) {
  fs::path tmp;
  const int fd = MakeTemporary(target, tmp);
  if (fd < 0) return WriteError(errno);
  // The new file keeps the old one's permissions (a save the player made private stays so).
  int err = old && ::fchmod(fd, old->st_mode & 07777) != 0 ? errno : 0;
  if (!err) err = WriteAll(fd, data, size);
  if (!err && flush && ::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && !err) err = errno;
  if (!err && ::rename(tmp.c_str(), target.c_str()) != 0) err = errno;
  if (err) {
    ::unlink(tmp.c_str());
    return WriteError(err);
  }
  if (!flush) return {};
  // The rename itself reaches the disk with its folder; until then a power
  // cut could bring back the old file, never a half-written one.
  if (deferred) deferred->Add(FolderOf(target));
  else FlushFolder(FolderOf(target));
  return {};
}

// The bytes written through one open of the file itself, with `flags` added
// to the open: for a device, a pipe or a socket's peer, which takes them as
// they come and has nothing to replace, and for an append.
std::string WriteStraight(const fs::path& path, const void* data, size_t size, int flags = 0) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | flags, 0666);
  if (fd < 0) return WriteError(errno);
  int err = WriteAll(fd, data, size);
  if (::close(fd) != 0 && !err) err = errno;
  return err ? WriteError(err) : std::string();
}

// The file a write to `path` reaches (where a link leads), found with its
// status; a folder is refused. The reason, empty when it can be written.
std::string WriteTarget(const fs::path& path, fs::path& target, struct stat& st, bool& exists) {
  int err = 0;
  target = FinalTarget(path, st, exists, err);
  if (target.empty()) return WriteError(err);
  if (exists && S_ISDIR(st.st_mode)) return WriteError(EISDIR);
  return {};
}

std::string WriteFile(const fs::path& path, const void* data, size_t size, bool flush, FolderFlushes* deferred) {
  if (path == "-") {
    std::fflush(stdout);  // what the program printed before comes first
    const int err = WriteAll(STDOUT_FILENO, data, size);
    return err ? WriteError(err) : std::string();
  }
  struct stat st {};
  bool exists = false;
  fs::path target;
  if (std::string err = WriteTarget(path, target, st, exists); !err.empty()) return err;
  if (exists && !S_ISREG(st.st_mode)) return WriteStraight(target, data, size);
  return ReplaceFile(target, exists ? &st : nullptr, data, size, flush, deferred);
}

}  // namespace

std::string WriteFileSafely(const fs::path& path, const void* data, size_t size, bool flush) {
  return WriteFile(path, data, size, flush, nullptr);
}

std::string WriteFileSafely(const fs::path& path, const void* data, size_t size, FolderFlushes& folders) {
  return WriteFile(path, data, size, true, &folders);
}

void FolderFlushes::Add(const fs::path& folder) {
  if (std::find(folders_.begin(), folders_.end(), folder) == folders_.end()) folders_.push_back(folder);
}

void FolderFlushes::Flush() {
  for (const fs::path& folder : folders_) FlushFolder(folder);
  folders_.clear();
}

std::string AppendToFile(const fs::path& path, const std::string& text) {
  if (path == "-") return WriteFileSafely(path, text);
  struct stat st {};
  bool exists = false;
  fs::path target;
  if (std::string err = WriteTarget(path, target, st, exists); !err.empty()) return err;
  return WriteStraight(target, text.data(), text.size(), O_APPEND | O_CREAT);
}

std::string MoveFileAside(const fs::path& path, const std::string& suffix, fs::path& aside) {
  struct stat st {};
  bool exists = false;
  int err = 0;
  const fs::path target = FinalTarget(path, st, exists, err);
  if (!target.empty() && !exists) err = ENOENT;
  if (!err && !S_ISREG(st.st_mode)) err = EINVAL;
  if (err) return Reason("cannot move aside", err);
  fs::path to = target;
  to += suffix;
  if (::rename(target.c_str(), to.c_str()) != 0) return Reason("cannot move aside", errno);
  aside = to;
  return {};
}

bool IsWriterTemporary(const std::string& name, std::string& target) {
  const size_t suffix = std::strlen(kTemporarySuffix);
  if (name.size() <= kTemporaryTagLength + suffix || name.compare(name.size() - suffix, suffix, kTemporarySuffix) != 0)
    return false;
  const size_t tag = name.size() - suffix - kTemporaryTagLength;
  if (name[tag] != '.') return false;
  for (size_t i = tag + 1; i < tag + kTemporaryTagLength; ++i)
    if (!std::isxdigit(static_cast<unsigned char>(name[i]))) return false;
  target = name.substr(0, tag);
  return true;
}

FolderLock::FolderLock(const fs::path& folder) {
  fd_ = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) return;
  // Another game holds it only for the moments of a write; one that holds it
  // far longer is stuck, and this one goes on without.
  constexpr int kWaitMs = 5000, kStepMs = 10;
  for (int waited = 0; waited <= kWaitMs; waited += kStepMs) {
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
      held_ = true;
      return;
    }
    if (errno != EWOULDBLOCK && errno != EINTR) return;
    ::usleep(kStepMs * 1000);
  }
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

}  // namespace polmea
