// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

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
      std::string want = Lower(part);
      bool found = false;
      for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
        std::string have = it->path().filename().string();
        if (Lower(have) == want) {
          path /= have;
          found = true;
          break;
        }
      }
      if (found) continue;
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
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    out.error = "cannot open";
    return out;
  }
  in.seekg(0, std::ios::end);
  auto size = static_cast<uint64_t>(in.tellg());
  // Written so that offset + count cannot overflow.
  if (offset > size || count > size - offset) {
    out.error = "shorter than " + std::to_string(offset + count) + " bytes";
    if (offset > UINT64_MAX - count) out.error = "range past the end of the file";
    return out;
  }
  out.bytes.resize(static_cast<size_t>(count));
  in.seekg(static_cast<std::streamoff>(offset));
  if (count > 0 && !in.read(reinterpret_cast<char*>(out.bytes.data()), static_cast<std::streamsize>(count))) {
    out.bytes.clear();
    out.error = "cannot read";
  }
  return out;
}

std::string WriteFileAtomic(const fs::path& path, const void* data, size_t size, bool flush) {
  fs::path tmp = path;
  tmp += ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return std::string("cannot write: ") + std::strerror(errno);
  const auto* p = static_cast<const uint8_t*>(data);
  size_t left = size;
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      std::string err = std::string("cannot write: ") + std::strerror(errno);
      ::close(fd);
      ::unlink(tmp.c_str());
      return err;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  if (flush && ::fsync(fd) != 0) {
    std::string err = std::string("cannot write: ") + std::strerror(errno);
    ::close(fd);
    ::unlink(tmp.c_str());
    return err;
  }
  if (::close(fd) != 0) {
    std::string err = std::string("cannot write: ") + std::strerror(errno);
    ::unlink(tmp.c_str());
    return err;
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    std::string err = std::string("cannot write: ") + std::strerror(errno);
    ::unlink(tmp.c_str());
    return err;
  }
  // The rename itself reaches the disk with its folder; until then a power
  // cut could bring back the old file, never a half-written one.
  if (!flush) return {};
  fs::path dir = path.parent_path();
  if (dir.empty()) dir = ".";
  if (int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
    (void)::fsync(dfd);
    ::close(dfd);
  }
  return {};
}

}  // namespace polmea
