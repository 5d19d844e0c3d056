// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <fstream>

#include <filesystem>

#include "flow/startup.h"
#include "flow/tick.h"
#include "platform/files.h"
#include "save/save_slots.h"
#include "support/fixture.h"

namespace polmea {
namespace {

using test::Cmd;
using test::FakeHost;
using test::GameFixture;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

// Start-up, closing and the search for a disc are checked on real temporary folders, with a fake
// host that records timers, questions and message boxes. GameFixture supplies a game already
// started; tests that must prepare files first build the folder, the host and the Game themselves
// and then call StartGame. These hold a CwdGuard, which restores the current directory when the
// scope ends. Declared after the TempDir, it is destroyed before it, so the process has left the
// folder by then. A normal close is ConfirmClose followed by CloseGame, which writes the system
// file.
class CwdGuard {
 public:
  CwdGuard() : cwd_(std::filesystem::current_path()) {}
  ~CwdGuard() { std::filesystem::current_path(cwd_); }

 private:
  std::filesystem::path cwd_;
};

TEST(Startup, FirstRunCreatesTheSystemFileAndEverySlot) {
  GameFixture f;
  std::vector<uint8_t> sys = ReadBytes(f.dir / "Save00.dat");
  ASSERT_EQ(sys.size(), 1296u);
  // A new system file is zero except for the six option bytes 1289 to 1294, which start switched
  // on.
  for (size_t i = 0; i < sys.size(); ++i) EXPECT_EQ(sys[i], (i >= 1289 && i <= 1294) ? 1 : 0) << "byte " << i;
  for (int slot = 1; slot <= 16; ++slot) {
    std::vector<uint8_t> rec = ReadBytes(f.dir / SaveFileName(slot));
    EXPECT_EQ(rec, std::vector<uint8_t>(1260, 0)) << SaveFileName(slot);
  }
  // Slots 9 and 10 are where the number gains a digit: the name keeps two digits, with a zero in
  // front of the 9.
  EXPECT_TRUE(FindGameFile(f.dir.path(), "Save09.dat"));
  EXPECT_TRUE(FindGameFile(f.dir.path(), "Save10.dat"));
}

TEST(Startup, TheTickGoesOnWithTaskMinusOneThenInitGameHandsOverToTheScript) {
  GameFixture f;
  EXPECT_EQ(f.st().TaskNo, -1);
  EXPECT_TRUE(f.host.TimerOn(Timer::MainTick));
  EXPECT_FALSE(f.host.closeEnabled);
  EXPECT_FALSE(f.host.popupAttached);
  EXPECT_FALSE(f.host.cursorVisible);
  MainTick(*f.game);
  EXPECT_EQ(f.st().TaskNo, 0);
  // Script positions start at 0, so -1 shows that this tick handed over without having run a
  // command.
  EXPECT_EQ(f.st().Save.ScriptPos, -1);
}

TEST(Startup, TheFlagViewerShowsOnlyWithTheMarkerFileInTheGameFolder) {
  for (bool marker : {false, true}) {
    GameFixture f;
    // The marker is written after the game has started, so it has to be noticed by the tick.
    if (marker) WriteBytes(f.dir / DebugMarkerName(), {'x'});
    // Set to the opposite of what is expected, so the tick must actively show the viewer in one
    // case and hide it in the other.
    f.host.flagViewerVisible = !marker;
    MainTick(*f.game);
    EXPECT_EQ(f.host.flagViewerVisible, marker);
    EXPECT_EQ(f.st().TaskNo, 0) << "the game runs the same either way";
  }
  EXPECT_STREQ(DebugMarkerName(), "polmea-debug.txt");
}

TEST(Startup, ExistingFilesAreReadNotReplacedAndCloseWritesExactly1296Bytes) {
  TempDir dir;
  test::MakeGameFolder(dir.path());
  std::vector<uint8_t> sys(1300, 0);  // longer than the record: only 1296 bytes count
  // System flags are two bytes each and signed, so FF FF reads as -1.
  sys[0] = 0xFF;
  sys[1] = 0xFF;   // SystemFlg 1 = -1
  sys[1292] = 1;   // music on, the rest off
  sys[1295] = 42;  // reserved byte
  WriteBytes(dir / "Save00.dat", sys);
  WriteBytes(dir / "Save05.dat", std::vector<uint8_t>(1260, 3));
  CwdGuard cwd;
  FakeHost host;
  Game g(host);
  ASSERT_TRUE(StartGame(g, dir.path().string()));
  EXPECT_EQ(g.st.SystemFlg(1), -1);
  EXPECT_EQ(g.st.System.MsgSpeedNormal, 0);
  EXPECT_EQ(g.st.System.BgmOn, 1);
  EXPECT_EQ(ReadBytes(dir / "Save05.dat"), std::vector<uint8_t>(1260, 3));
  // The four surplus bytes must not make the file count as damaged.
  EXPECT_TRUE(host.messageBoxes.empty());

  host.confirmAnswer = true;
  ASSERT_TRUE(ConfirmClose(g));
  CloseGame(g);
  std::vector<uint8_t> written = ReadBytes(dir / "Save00.dat");
  ASSERT_EQ(written.size(), 1296u);
  // The 1296 bytes come back as they were, including the reserved 42 that no option uses; the
  // surplus four are gone.
  EXPECT_TRUE(std::equal(written.begin(), written.end(), sys.begin()));
}

TEST(Startup, MissingOrShortArchivesStopStartUpWithTheTickOff) {
  struct Case {
    const char* remove;
    const char* shorten;
    // 31999 is one byte under the 32000 required of the data file, which tests the limit exactly;
    // 100 is well under the 320 of the script file.
    size_t keep;
    std::string message;
  } cases[] = {
      // The folder, then the file as the player knows it: its name on disk,
      // or the usual one when it is missing.
      {"Data.ifc", nullptr, 0, " cannot start: DATA.IFC: cannot open"},
      {"Script.dat", nullptr, 0, " cannot start: SCRIPT.DAT: cannot open"},
      {nullptr, "Data.ifc", 31999, " cannot start: Data.ifc: shorter than 32000 bytes"},
      {nullptr, "Script.dat", 100, " cannot start: Script.dat: shorter than 320 bytes"},
  };
  for (const Case& c : cases) {
    // Each case damages its own new folder, so one missing or shortened archive cannot cause the
    // message of another.
    TempDir dir;
    test::MakeGameFolder(dir.path());
    if (c.remove) std::filesystem::remove(dir / c.remove);
    if (c.shorten) std::filesystem::resize_file(dir / c.shorten, c.keep);
    CwdGuard cwd;
    FakeHost host;
    host.timers[0] = false;
    Game g(host);
    EXPECT_FALSE(StartGame(g, dir.path().string()));
    const std::string folder = std::filesystem::absolute(dir.path()).string();
    EXPECT_EQ(host.messageBoxes, std::vector<std::string>{"The game in " + folder + c.message});
    EXPECT_FALSE(host.TimerOn(Timer::MainTick));
  }
}

TEST(Startup, AGameFolderThatCannotBeEnteredIsReported) {
  CwdGuard cwd;
  FakeHost host;
  Game g(host);
  EXPECT_FALSE(StartGame(g, "/nonexistent/polmea-game"));
  ASSERT_EQ(host.messageBoxes.size(), 1u);
  EXPECT_NE(host.messageBoxes[0].find("/nonexistent/polmea-game"), std::string::npos);
}

// 100 bytes are fewer than the 1296 of a record, so the file is damaged, whereas a longer one is
// accepted. The old bytes must survive under the .bad name.
TEST(Startup, ADamagedSystemFileIsMovedAsideAndPlayStartsWithDefaults) {
  TempDir dir;
  test::MakeGameFolder(dir.path());
  WriteBytes(dir / "Save00.dat", std::vector<uint8_t>(100, 9));
  CwdGuard cwd;
  FakeHost host;
  Game g(host);
  ASSERT_TRUE(StartGame(g, dir.path().string()));
  ASSERT_EQ(host.messageBoxes.size(), 1u);
  // rfind from position 0 can match only at the start, so this tests the beginning of the message
  // and leaves the rest open.
  EXPECT_EQ(host.messageBoxes[0].rfind("Save00.dat is damaged", 0), 0u) << host.messageBoxes[0];
  EXPECT_EQ(ReadBytes(dir / "Save00.dat.bad"), std::vector<uint8_t>(100, 9));
  std::vector<uint8_t> fresh = ReadBytes(dir / "Save00.dat");
  ASSERT_EQ(fresh.size(), 1296u);
  EXPECT_EQ(fresh[1289], 1);
  // The damaged file was filled with 9, so a 0 here shows that none of it was carried over.
  EXPECT_EQ(fresh[0], 0);
  EXPECT_EQ(g.st.System.EffectOn, 1);
  EXPECT_EQ(g.st.TaskNo, -1);
}

// A first start in a folder that takes no new file (a full disk): one fault,
// said once in one box for all seventeen files, with its reason; play
// starts with the default settings, nothing is called damaged and no file of
// the failed writes is left, not even an empty one.
TEST(Startup, AFolderThatTakesNoFileIsReportedInOneBoxAndPlayStarts) {
  TempDir dir;
  test::MakeGameFolder(dir.path());
  // Counts the entries before the start, so that any file left by a failed write shows up as a
  // difference.
  const auto before = std::distance(std::filesystem::directory_iterator(dir.path()), {});
  CwdGuard cwd;
  FakeHost host;
  Game g(host);
  {
    // A limit of 0 makes the first byte of any file fail. The block ends the limit before the
    // checks run.
    test::FileSizeLimit full(0);
    ASSERT_TRUE(StartGame(g, dir.path().string()));
  }
  EXPECT_EQ(host.messageBoxes,
            std::vector<std::string>{"The save files could not be made (Save00.dat .. Save16.dat: cannot write: File "
                                     "too large). The game plays on; saving there will fail."});
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), before);
  EXPECT_EQ(g.st.System.EffectOn, 1);
  EXPECT_EQ(g.st.System.BgmOn, 1);
  EXPECT_TRUE(g.started);
}

TEST(Shutdown, CancelledCloseChangesNothingAndTheTickGoesOn) {
  GameFixture f;
  // Changed in memory only: had the cancelled close written the file, the comparison below would
  // differ.
  f.st().SystemFlg(3) = 5;
  std::vector<uint8_t> before = ReadBytes(f.dir / "Save00.dat");
  f.host.confirmAnswer = false;
  EXPECT_FALSE(ConfirmClose(*f.game));
  EXPECT_EQ(f.host.questions, std::vector<std::string>{"ポルメアを終了します。"});
  EXPECT_TRUE(f.host.TimerOn(Timer::MainTick));
  EXPECT_EQ(f.st().QueryOk, 0);
  EXPECT_EQ(ReadBytes(f.dir / "Save00.dat"), before);
}

TEST(Shutdown, ConfirmedCloseWritesTheSystemFileWithTheTickLeftOff) {
  GameFixture f;
  f.st().SystemFlg(3) = 5;
  f.host.confirmAnswer = true;
  EXPECT_TRUE(ConfirmClose(*f.game));
  // After a yes the tick stays off, so no step of the game runs between the answer and CloseGame.
  EXPECT_FALSE(f.host.TimerOn(Timer::MainTick));
  CloseGame(*f.game);
  // Flag 3 starts at byte (3 - 1) * 2 = 4, low byte first, so its value 5 is found there.
  EXPECT_EQ(ReadBytes(f.dir / "Save00.dat")[4], 5);
}

TEST(Shutdown, ASystemFileThatCannotBeWrittenIsReportedAndTheCloseGoesOn) {
  GameFixture f;
  const std::vector<uint8_t> before = ReadBytes(f.dir / "Save00.dat");
  f.st().SystemFlg(3) = 5;
  {
    // The limit of 100 lies below the 1296 bytes of the record, so the write fails part of the way
    // through.
    test::FileSizeLimit full(100);
    CloseGame(*f.game);
  }
  EXPECT_EQ(f.host.messageBoxes,
            std::vector<std::string>{"The settings could not be saved: Save00.dat: cannot write: File too large."});
  // The old file must be whole after the failure, so the new record may not be written straight
  // over it.
  EXPECT_EQ(ReadBytes(f.dir / "Save00.dat"), before);
  EXPECT_TRUE(f.game->closed);
}

TEST(Startup, CdRootIsTheFirstMountedDiscFileSystem) {
  // Neither file system is a disc's, and the result is then an empty string.
  EXPECT_EQ(CdRootFromMounts("/dev/vda / ext4 rw 0 0\nproc /proc proc rw 0 0\n"), "");
  EXPECT_EQ(CdRootFromMounts("/dev/sda1 / ext4 rw 0 0\n/dev/sr0 /media/cdrom0 iso9660 ro 0 0\n"
                             "/dev/sr1 /media/cdrom1 udf ro 0 0\n"),
            "/media/cdrom0/");
  // The mount table writes a space as \040, its octal code, which has to be decoded before the
  // path can be used. A slash is added at the end.
  EXPECT_EQ(CdRootFromMounts("/dev/sr0 /media/user/MY\\040DISC udf ro 0 0\n"), "/media/user/MY DISC/");
}

}  // namespace
}  // namespace polmea
