// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/install_paths.h"

#include <pwd.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <vector>

#ifndef POLMEA_INSTALL_DATADIR
// Relative, so it lands under the prefix; an absolute value would replace the prefix when joined
// to it.
#define POLMEA_INSTALL_DATADIR "share"
#endif

namespace polmea {

namespace fs = std::filesystem;

fs::path ProgramFolder() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : exe.parent_path();
}

fs::path InstalledDataFolder() { return fs::path(POLMEA_INSTALL_DATADIR) / "polmea"; }

// For a program in /usr/bin the prefix is /usr, and with the default data folder /usr/share/polmea
// must exist.
fs::path InstallPrefix() {
  // The build folder holds the program beside its demo and has no data
  // folder above it; an install always has one.
  const fs::path prefix = ProgramFolder().parent_path();
  std::error_code ec;
  // An empty prefix would have the data folder looked up from the working directory.
  if (prefix.empty() || !fs::is_directory(prefix / InstalledDataFolder(), ec)) return {};
  return prefix;
}

fs::path HomeFolder(const char* home) {
  if (home && *home && fs::path(home).is_absolute()) return home;
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 where it has no limit to name.
  std::vector<char> buf(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::geteuid(), &entry, buf.data(), buf.size(), &found) != 0 || !found || !found->pw_dir) return {};
  // Copied out, since pw_dir points into `buf`.
  fs::path dir = found->pw_dir;
  return dir.is_absolute() ? dir : fs::path();
}

// Eight hex digits keep 32 bits of the hash, so two texts can share one.
std::string ShortHash(const std::string& text) {
  const QByteArray hex = QCryptographicHash::hash(QByteArray::fromStdString(text), QCryptographicHash::Sha1).toHex();
  return hex.left(8).toStdString();
}

}  // namespace polmea
