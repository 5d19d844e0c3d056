// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <utility>
#include <vector>

#include "platform/files.h"
#include "support/fixture.h"

// Every fsync of this test program passes here on its way to the kernel, so
// that a test can see what a write flushed: (device, inode) in call order.
static std::vector<std::pair<dev_t, ino_t>> flushed;
extern "C" int fsync(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) == 0) flushed.emplace_back(st.st_dev, st.st_ino);
  return static_cast<int>(::syscall(SYS_fsync, fd));
}

namespace polmea {
namespace {

std::pair<dev_t, ino_t> Identity(const std::filesystem::path& p) {
  struct stat st {};
  EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
  return {st.st_dev, st.st_ino};
}

using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

TEST(Files, GameNamesMatchWithoutRegardToCaseOneComponentAtATime) {
  TempDir dir;
  WriteBytes(dir / "DATA.IFC", {1});
  WriteBytes(dir / "sound" / "m01.WAV", {2});
  WriteBytes(dir / "Voice" / "00000" / "V00007.wav", {3});
  struct Case {
    const char* name;
    std::filesystem::path want;
  } cases[] = {
      {"\\Data.ifc", dir / "DATA.IFC"},
      {"data.ifc", dir / "DATA.IFC"},
      {"Sound\\M01.wav", dir / "sound" / "m01.WAV"},
      {"Voice\\00000\\V00007.wav", dir / "Voice" / "00000" / "V00007.wav"},
  };
  for (const Case& c : cases) {
    auto found = FindGameFile(dir.path(), c.name);
    ASSERT_TRUE(found) << c.name;
    EXPECT_EQ(*found, c.want) << c.name;
  }
  EXPECT_FALSE(FindGameFile(dir.path(), "Sound\\M02.wav"));
  EXPECT_EQ(ResolveGamePath(dir.path(), "Sound\\M02.wav"), dir / "sound" / "M02.wav");
}

TEST(Files, GameNamesNeverClimbOutOfTheGameFolder) {
  TempDir dir;
  EXPECT_EQ(ResolveGamePath(dir.path() / "game", "..\\..\\etc\\passwd"), dir / "game" / "etc" / "passwd");
}

TEST(Files, ExactWriteReplacesTheFileWholeAndLeavesNoTemporary) {
  TempDir dir;
  WriteBytes(dir / "Save01.dat", std::vector<uint8_t>(2000, 7));
  std::vector<uint8_t> data(1260, 5);
  EXPECT_EQ(WriteFileAtomic(dir / "Save01.dat", data.data(), data.size()), "");
  EXPECT_EQ(ReadBytes(dir / "Save01.dat"), data);
  EXPECT_FALSE(std::filesystem::exists(dir / "Save01.dat.tmp"));
}

// A save survives a power loss right after it: the file's bytes are flushed
// before the rename, and the folder holding the new name after it.
TEST(Files, ExactWriteFlushesTheFileThenItsFolder) {
  TempDir dir;
  std::vector<uint8_t> data(1260, 5);
  flushed.clear();
  ASSERT_EQ(WriteFileAtomic(dir / "Save02.dat", data.data(), data.size()), "");
  ASSERT_EQ(flushed.size(), 2u);
  EXPECT_EQ(flushed[0], Identity(dir / "Save02.dat")) << "the file, renamed since";
  EXPECT_EQ(flushed[1], Identity(dir.path())) << "then the folder";
}

TEST(Files, FailedWriteReportsAndKeepsTheOldFile) {
  TempDir dir;
  WriteBytes(dir / "Save00.dat", {1, 2, 3});
  // A folder in the way of the temporary file makes the write fail, even for root.
  std::filesystem::create_directory(dir / "Save00.dat.tmp");
  uint8_t b = 9;
  EXPECT_NE(WriteFileAtomic(dir / "Save00.dat", &b, 1), "");
  EXPECT_EQ(ReadBytes(dir / "Save00.dat"), (std::vector<uint8_t>{1, 2, 3}));
}

TEST(Files, RangeReadsRefuseWhatLiesPastTheEnd) {
  TempDir dir;
  WriteBytes(dir / "f", std::vector<uint8_t>(100, 1));
  EXPECT_TRUE(ReadFileRange(dir / "f", 90, 10).ok());
  EXPECT_EQ(ReadFileRange(dir / "f", 90, 11).error, "shorter than 101 bytes");
  EXPECT_FALSE(ReadFileRange(dir / "f", UINT64_MAX - 5, 10).ok());  // offset + size overflows
  EXPECT_EQ(ReadFileRange(dir / "missing", 0, 1).error, "cannot open");
}

}  // namespace
}  // namespace polmea
