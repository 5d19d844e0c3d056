// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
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

// The random numbers of this test program, fixed while a test sets them: the
// writer's temporary names are then known in advance. The value counts up
// from the one set, as any generator gives a new number each call.
static std::optional<uint32_t> predictable;
extern "C" ssize_t getrandom(void* buf, size_t len, unsigned int flags) {
  if (!predictable || len != sizeof(uint32_t)) return static_cast<ssize_t>(::syscall(SYS_getrandom, buf, len, flags));
  std::memcpy(buf, &*predictable, sizeof(uint32_t));
  ++*predictable;
  return static_cast<ssize_t>(len);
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

// A folder's files renamed, removed and added while the game runs: each
// lookup finds what the folder holds at that moment.
TEST(Files, GameNamesFollowTheFolderAsItChanges) {
  TempDir dir;
  WriteBytes(dir / "DATA.IFC", {1});
  EXPECT_EQ(FindGameFile(dir.path(), "\\Data.ifc"), dir / "DATA.IFC");
  std::filesystem::rename(dir / "DATA.IFC", dir / "data.IFC");
  EXPECT_EQ(FindGameFile(dir.path(), "\\Data.ifc"), dir / "data.IFC");
  WriteBytes(dir / "Data.ifc", {2});
  EXPECT_EQ(FindGameFile(dir.path(), "\\Data.ifc"), dir / "Data.ifc");
  std::filesystem::remove(dir / "Data.ifc");
  EXPECT_EQ(FindGameFile(dir.path(), "\\Data.ifc"), dir / "data.IFC");
  std::filesystem::remove(dir / "data.IFC");
  EXPECT_FALSE(FindGameFile(dir.path(), "\\Data.ifc"));
  // A folder of the same name elsewhere is a folder of its own.
  WriteBytes(dir / "a" / "SE.WAV", {3});
  WriteBytes(dir / "b" / "se.wav", {4});
  EXPECT_EQ(FindGameFile(dir / "a", "Se.wav"), dir / "a" / "SE.WAV");
  EXPECT_EQ(FindGameFile(dir / "b", "Se.wav"), dir / "b" / "se.wav");
}

TEST(Files, GameNamesNeverClimbOutOfTheGameFolder) {
  TempDir dir;
  EXPECT_EQ(ResolveGamePath(dir.path() / "game", "..\\..\\etc\\passwd"), dir / "game" / "etc" / "passwd");
}

// The names in a folder, sorted.
std::vector<std::string> Names(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(Files, ExactWriteReplacesTheFileWholeKeepsItsPermissionsAndLeavesNoTemporary) {
  TempDir dir;
  WriteBytes(dir / "Save01.dat", std::vector<uint8_t>(2000, 7));
  ::chmod((dir / "Save01.dat").c_str(), 0600);
  std::vector<uint8_t> data(1260, 5);
  EXPECT_EQ(WriteFileSafely(dir / "Save01.dat", data.data(), data.size()), "");
  EXPECT_EQ(ReadBytes(dir / "Save01.dat"), data);
  struct stat st {};
  ASSERT_EQ(::stat((dir / "Save01.dat").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"Save01.dat"});
}

// A link into another folder (a synced one) stays a link; the file it leads
// to is replaced, crash-safe beside it, also when it is not there yet.
TEST(Files, WritesThroughASymlinkReachItsTargetAndKeepTheLink) {
  TempDir dir;
  namespace fs = std::filesystem;
  fs::create_directories(dir / "game");
  fs::create_directories(dir / "synced" / "deep");
  WriteBytes(dir / "synced" / "Save01.dat", {1, 1});
  WriteBytes(dir / "synced" / "deep" / "Save00.dat", {2, 2});
  struct Case {
    const char* link;
    fs::path to;      // as written in the link
    fs::path target;  // the file it ends at
  } cases[] = {
      {"Save01.dat", "../synced/Save01.dat", dir / "synced" / "Save01.dat"},  // relative
      {"Save00.dat", dir / "synced" / "hop", dir / "synced" / "deep" / "Save00.dat"},  // absolute, to a link
      {"Save05.dat", "../synced/Save05.dat", dir / "synced" / "Save05.dat"},  // to a file not yet there
  };
  fs::create_symlink("deep/Save00.dat", dir / "synced" / "hop");
  for (const Case& c : cases) {
    fs::create_symlink(c.to, dir / "game" / c.link);
    const std::vector<uint8_t> data(300, static_cast<uint8_t>(c.link[5]));
    ASSERT_EQ(WriteFileSafely(dir / "game" / c.link, data.data(), data.size()), "") << c.link;
    EXPECT_TRUE(fs::is_symlink(dir / "game" / c.link)) << c.link;
    EXPECT_EQ(fs::read_symlink(dir / "game" / c.link), c.to) << c.link;
    EXPECT_FALSE(fs::is_symlink(c.target)) << c.link;
    EXPECT_EQ(ReadBytes(c.target), data) << c.link;
  }
  EXPECT_TRUE(fs::is_symlink(dir / "synced" / "hop"));
  EXPECT_EQ(Names(dir / "synced"), (std::vector<std::string>{"Save01.dat", "Save05.dat", "deep", "hop"}));
  EXPECT_EQ(Names(dir / "synced" / "deep"), std::vector<std::string>{"Save00.dat"});
}

// A log kept a line at a time: made when missing, added to at its end,
// through a link to the link's target; a folder is refused.
TEST(Files, AppendsGoAtTheEndOfTheFileALinkLeadsTo) {
  TempDir dir;
  namespace fs = std::filesystem;
  ASSERT_EQ(AppendToFile(dir / "read.txt", "12\n"), "");
  ASSERT_EQ(AppendToFile(dir / "read.txt", "7\n"), "");
  EXPECT_EQ(ReadBytes(dir / "read.txt"), (std::vector<uint8_t>{'1', '2', '\n', '7', '\n'}));
  fs::create_symlink("read.txt", dir / "link.txt");
  ASSERT_EQ(AppendToFile(dir / "link.txt", "9\n"), "");
  EXPECT_TRUE(fs::is_symlink(dir / "link.txt"));
  EXPECT_EQ(ReadBytes(dir / "read.txt").size(), 7u);
  fs::create_directories(dir / "folder");
  EXPECT_EQ(AppendToFile(dir / "folder", "1\n"), "cannot write: Is a directory");
}

// A damaged file moved aside: the file itself, or the one a link leads to
// (the link stays, and the next write makes a new file there); nothing there
// or no regular file is an error, and nothing moves.
TEST(Files, MovingAsideTakesTheFileALinkLeadsToAndLeavesTheLink) {
  TempDir dir;
  namespace fs = std::filesystem;
  WriteBytes(dir / "Save00.dat", {1, 2});
  fs::path aside;
  ASSERT_EQ(MoveFileAside(dir / "Save00.dat", ".bad", aside), "");
  EXPECT_EQ(aside, dir / "Save00.dat.bad");
  EXPECT_FALSE(fs::exists(dir / "Save00.dat"));
  EXPECT_EQ(ReadBytes(dir / "Save00.dat.bad"), (std::vector<uint8_t>{1, 2}));

  fs::create_directories(dir / "synced");
  WriteBytes(dir / "synced" / "Save00.dat", {3});
  fs::create_symlink(dir / "synced" / "Save00.dat", dir / "game.dat");
  ASSERT_EQ(MoveFileAside(dir / "game.dat", ".bad", aside), "");
  EXPECT_EQ(aside, dir / "synced" / "Save00.dat.bad");
  EXPECT_TRUE(fs::is_symlink(dir / "game.dat"));
  ASSERT_EQ(WriteFileSafely(dir / "game.dat", "new"), "");
  EXPECT_EQ(ReadBytes(dir / "synced" / "Save00.dat"), (std::vector<uint8_t>{'n', 'e', 'w'}));

  EXPECT_EQ(MoveFileAside(dir / "missing.dat", ".bad", aside), "cannot move aside: No such file or directory");
  EXPECT_EQ(MoveFileAside(dir / "synced", ".bad", aside), "cannot move aside: Invalid argument");
  EXPECT_TRUE(fs::is_directory(dir / "synced"));
}

TEST(Files, ALinkThatLeadsInACircleIsAnError) {
  TempDir dir;
  std::filesystem::create_symlink("b", dir / "a");
  std::filesystem::create_symlink("a", dir / "b");
  uint8_t byte = 1;
  EXPECT_EQ(WriteFileSafely(dir / "a", &byte, 1), "cannot write: Too many levels of symbolic links");
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "a"));
}

// What is not a regular file is written straight and stays what it was: a
// device made here (never the system's own), a named pipe, standard output.
TEST(Files, DevicesAreWrittenStraightAndTheirFailureIsAnError) {
  TempDir dir;
  const std::filesystem::path null = dir / "null", full = dir / "full";
  if (::mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0 ||
      ::mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0)
    GTEST_SKIP() << "device nodes cannot be made here (mknod needs root): " << std::strerror(errno);
  const std::vector<uint8_t> data(5000, 3);
  EXPECT_EQ(WriteFileSafely(null, data.data(), data.size()), "");
  EXPECT_EQ(WriteFileSafely(full, data.data(), data.size()), "cannot write: No space left on device");
  for (const auto& node : {null, full}) {
    struct stat st {};
    ASSERT_EQ(::lstat(node.c_str(), &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode)) << node << " is still the device";
  }
  EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"full", "null"}));
}

TEST(Files, APipeAndStandardOutputAreWrittenStraight) {
  TempDir dir;
  const std::filesystem::path fifo = dir / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string text(100000, 'p');  // more than a pipe holds at once
  std::string got;
  std::thread reader([&] {
    std::ifstream in(fifo, std::ios::binary);
    got.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  });
  EXPECT_EQ(WriteFileSafely(fifo, text), "");
  reader.join();
  EXPECT_EQ(got, text);
  struct stat st {};
  ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));

  // "-": standard output, here sent into a file for the test to read.
  const int saved = ::dup(STDOUT_FILENO);
  const int out = ::open((dir / "stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(out, 0);
  std::fflush(stdout);
  ::dup2(out, STDOUT_FILENO);
  const std::string err = WriteFileSafely("-", std::string("on standard output\n"));
  ::dup2(saved, STDOUT_FILENO);
  ::close(saved);
  ::close(out);
  EXPECT_EQ(err, "");
  EXPECT_EQ(ReadBytes(dir / "stdout"), (std::vector<uint8_t>{'o', 'n', ' ', 's', 't', 'a', 'n', 'd', 'a', 'r', 'd', ' ',
                                                            'o', 'u', 't', 'p', 'u', 't', '\n'}));
  EXPECT_FALSE(std::filesystem::exists("-"));
}

// A full disk: the write fails with its reason, the old file keeps its
// bytes and no file of the write is left, not even an empty one.
TEST(Files, AFullDiskKeepsTheOldFileAndLeavesNothing) {
  TempDir dir;
  const std::filesystem::path disk = dir / "disk";
  std::filesystem::create_directory(disk);
  if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0)
    GTEST_SKIP() << "no tmpfs can be mounted here (it needs root): " << std::strerror(errno);
  WriteBytes(disk / "Save00.dat", std::vector<uint8_t>(1296, 4));
  {
    std::ofstream filler(disk / "filler", std::ios::binary);
    const std::vector<char> block(4096, 0);
    while (filler.write(block.data(), block.size())) {
    }
  }
  const std::vector<uint8_t> data(8192, 9);
  EXPECT_EQ(WriteFileSafely(disk / "Save00.dat", data.data(), data.size()), "cannot write: No space left on device");
  EXPECT_EQ(WriteFileSafely(disk / "state.json", data.data(), data.size()), "cannot write: No space left on device");
  EXPECT_EQ(ReadBytes(disk / "Save00.dat"), std::vector<uint8_t>(1296, 4));
  EXPECT_EQ(Names(disk), (std::vector<std::string>{"Save00.dat", "filler"}));
  ::umount(disk.c_str());
}

// A save survives a power loss right after it: the file's bytes are flushed
// before the rename, and the folder holding the new name after it.
TEST(Files, ExactWriteFlushesTheFileThenItsFolder) {
  TempDir dir;
  std::vector<uint8_t> data(1260, 5);
  flushed.clear();
  ASSERT_EQ(WriteFileSafely(dir / "Save02.dat", data.data(), data.size()), "");
  ASSERT_EQ(flushed.size(), 2u);
  EXPECT_EQ(flushed[0], Identity(dir / "Save02.dat")) << "the file, renamed since";
  EXPECT_EQ(flushed[1], Identity(dir.path())) << "then the folder";
}

TEST(Files, FailedWriteReportsItsReasonAndKeepsTheOldFile) {
  TempDir dir;
  WriteBytes(dir / "Save00.dat", {1, 2, 3});
  const std::vector<uint8_t> data(100, 9);
  {
    test::FileSizeLimit limit(10);
    EXPECT_EQ(WriteFileSafely(dir / "Save00.dat", data.data(), data.size()), "cannot write: File too large");
  }
  EXPECT_EQ(ReadBytes(dir / "Save00.dat"), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"Save00.dat"});
  EXPECT_EQ(WriteFileSafely(dir.path(), data.data(), data.size()), "cannot write: Is a directory");
}

// A link planted where the temporary file would go (by someone who guessed
// the name) is neither followed nor replaced: the write takes another name.
TEST(Files, ALinkPlantedAtTheTemporaryNameIsNotFollowed) {
  TempDir dir;
  WriteBytes(dir / "victim", {7, 7, 7});
  WriteBytes(dir / "Save02.dat", {1});
  predictable = 0x1234abcd;
  std::filesystem::create_symlink(dir / "victim", dir / "Save02.dat.1234abcd.tmp");
  const std::vector<uint8_t> data(1260, 6);
  const std::string err = WriteFileSafely(dir / "Save02.dat", data.data(), data.size());
  predictable.reset();
  EXPECT_EQ(err, "");
  EXPECT_EQ(ReadBytes(dir / "Save02.dat"), data);
  EXPECT_EQ(ReadBytes(dir / "victim"), (std::vector<uint8_t>{7, 7, 7}));
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "Save02.dat.1234abcd.tmp"));
  EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"Save02.dat", "Save02.dat.1234abcd.tmp", "victim"}));
}

TEST(Files, TheWritersTemporaryNamesAreKnownAgain) {
  std::string target;
  EXPECT_TRUE(IsWriterTemporary("Save03.dat.0badf00d.tmp", target));
  EXPECT_EQ(target, "Save03.dat");
  for (const char* other : {"Save03.dat.tmp", "notes.tmp", "Save03.dat.0badf00.tmp", "Save03.dat.0badf00g.tmp"})
    EXPECT_FALSE(IsWriterTemporary(other, target)) << other;
}

TEST(Files, RangeReadsRefuseWhatLiesPastTheEnd) {
  TempDir dir;
  WriteBytes(dir / "f", std::vector<uint8_t>(100, 1));
  EXPECT_TRUE(ReadFileRange(dir / "f", 90, 10).ok());
  EXPECT_EQ(ReadFileRange(dir / "f", 90, 11).error, "shorter than 101 bytes");
  EXPECT_FALSE(ReadFileRange(dir / "f", UINT64_MAX - 5, 10).ok());  // offset + size overflows
  EXPECT_EQ(ReadFileRange(dir / "missing", 0, 1).error, "cannot open");
}

// Pieces of one file read one after another into one buffer: each read's
// first bytes are the piece, whatever a longer piece left behind them, and a
// refused range says why as the plain read does.
TEST(Files, RangesReadIntoOneBufferHoldEachPieceAtItsStart) {
  TempDir dir;
  std::vector<uint8_t> data(300);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7 + 3);
  WriteBytes(dir / "f", data);
  std::vector<uint8_t> into;
  struct Piece {
    uint64_t offset, count;
  } pieces[] = {{10, 200}, {250, 50}, {0, 0}, {1, 299}, {299, 1}};
  for (const Piece& p : pieces) {
    SCOPED_TRACE(p.offset);
    ASSERT_EQ(ReadFileRangeInto(dir / "f", p.offset, p.count, into), "");
    ASSERT_GE(into.size(), p.count);
    EXPECT_TRUE(std::equal(into.begin(), into.begin() + static_cast<long>(p.count), data.begin() + static_cast<long>(p.offset)));
  }
  EXPECT_EQ(ReadFileRangeInto(dir / "f", 290, 11, into), "shorter than 301 bytes");
  EXPECT_EQ(ReadFileRangeInto(dir / "f", UINT64_MAX - 5, 10, into), "range past the end of the file");
  EXPECT_EQ(ReadFileRangeInto(dir / "missing", 0, 1, into), "cannot open");
}

}  // namespace
}  // namespace polmea
