// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/fixture.h"

#include <sys/resource.h>

#include <csignal>

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <fstream>

#include "flow/startup.h"
#include "core/graphic_records.h"

namespace polmea::test {

namespace fs = std::filesystem;

// Sets up what tests run a game on: temporary folders, archives built in memory and a started
// game. MakeGameFolder writes a picture and a script archive, each a zeroed index followed by its
// data, and GameFixture then creates the game on its host and starts it there. The working folder,
// the file size limit and its signal handler belong to the whole process, so constructors save
// them and destructors put them back; nested objects must end in reverse order.
TempDir::TempDir() {
  std::string tmpl = (fs::temp_directory_path() / "polmea-test-XXXXXX").string();
  // mkdtemp overwrites the X characters in place, so it needs a writable buffer ending in a zero
  // byte.
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  if (!mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed");
  path_ = buf.data();
}

TempDir::~TempDir() {
  // The error_code overload reports failure without throwing, which a destructor must not do.
  std::error_code ec;
  fs::remove_all(path_, ec);
}

WorkingFolderKept::WorkingFolderKept() : old_(fs::current_path()) {}

WorkingFolderKept::~WorkingFolderKept() {
  std::error_code ec;
  fs::current_path(old_, ec);
}

FileSizeLimit::FileSizeLimit(uint64_t bytes) {
  struct rlimit lim {};
  getrlimit(RLIMIT_FSIZE, &lim);
  old_ = lim.rlim_cur;
  oldHandler_ = signal(SIGXFSZ, SIG_IGN);
  // Only the soft limit changes; the hard limit stays, so the destructor may raise it again
  // without privileges.
  lim.rlim_cur = bytes;
  if (setrlimit(RLIMIT_FSIZE, &lim) != 0) throw std::runtime_error("setrlimit failed");
}

FileSizeLimit::~FileSizeLimit() {
  struct rlimit lim {};
  getrlimit(RLIMIT_FSIZE, &lim);
  lim.rlim_cur = old_;
  setrlimit(RLIMIT_FSIZE, &lim);
  signal(SIGXFSZ, oldHandler_);
}

void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

ScriptCommand Cmd(int16_t code, int32_t p1, int16_t p2, int16_t p3, int16_t p4, int16_t p5, int16_t p6,
                  uint16_t indirect) {
  ScriptCommand c{};
  c.code = code;
  c.p1 = p1;
  c.p2 = p2;
  c.p3 = p3;
  c.p4 = p4;
  c.p5 = p5;
  c.p6 = p6;
  c.indirect = indirect;
  return c;
}

std::vector<uint8_t> MakeScriptArchive(const std::map<int, std::vector<ScriptCommand>>& scripts) {
  // With the index reserved first, out.size() is each bank's offset from the file's start:
  // kScriptIndexBytes for the first, kBankBytes more for each one after. Entry n lies at byte 16 *
  // n, so script 2 is at 32, and n must stay within the index.
  std::vector<uint8_t> out(kScriptIndexBytes, 0);
  for (const auto& [number, commands] : scripts) {
    ScriptEntry e{};
    e.kind = kScriptKind;
    e.offset = static_cast<int32_t>(out.size());
    e.size = kBankBytes;
    std::memcpy(out.data() + 16 * number, &e, sizeof e);
    std::vector<uint8_t> bank(kBankBytes, 0);
    if (!commands.empty())
      std::memcpy(bank.data(), commands.data(), std::min<size_t>(commands.size(), kBankCommands) * sizeof(ScriptCommand));
    out.insert(out.end(), bank.begin(), bank.end());
  }
  return out;
}

std::vector<uint8_t> MakePictureArchive(const std::map<int, std::pair<int16_t, std::vector<uint8_t>>>& pictures) {
  // Pictures keep their own lengths, so an offset depends on the sizes before it: after a 10-byte
  // picture the next starts 10 bytes on.
  std::vector<uint8_t> out(kGraphicIndexBytes, 0);
  for (const auto& [number, picture] : pictures) {
    GraphicEntry e{};
    e.kind = picture.first;
    e.offset = static_cast<uint32_t>(out.size());
    e.size = static_cast<uint32_t>(picture.second.size());
    std::memcpy(out.data() + 16 * number, &e, sizeof e);
    out.insert(out.end(), picture.second.begin(), picture.second.end());
  }
  return out;
}

void MakeGameFolder(const fs::path& dir, const std::map<int, std::vector<ScriptCommand>>& scripts,
                    const std::map<int, std::pair<int16_t, std::vector<uint8_t>>>& pictures) {
  auto s = scripts;
  // The default story waits for a key at its label 1, again and again.
  if (s.empty()) s[1] = {Cmd(281, 1), Cmd(251, 0, 2), Cmd(201, 1)};
  WriteBytes(dir / "Data.ifc", MakePictureArchive(pictures));
  WriteBytes(dir / "Script.dat", MakeScriptArchive(s));
}

GameFixture::GameFixture(const std::map<int, std::vector<ScriptCommand>>& scripts,
                         const std::map<int, std::pair<int16_t, std::vector<uint8_t>>>& pictures)
    : oldCwd(fs::current_path()) {
  MakeGameFolder(dir.path(), scripts, pictures);
  game = std::make_unique<Game>(host);
  host.audio.Attach(game->mixer);
  // ASSERT cannot be used in a constructor, so a failed start is recorded and the test body still
  // runs.
  EXPECT_TRUE(StartGame(*game, dir.path().string()));
}

GameFixture::~GameFixture() {
  // The game goes first, then the working folder moves back, and only afterwards does the
  // destructor of dir delete the folder.
  game.reset();
  std::error_code ec;
  fs::current_path(oldCwd, ec);
}

}  // namespace polmea::test
