// SPDX-License-Identifier: GPL-3.0-or-later
// The slot files, the save folder and the slot captions.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>
#include <sys/mount.h>
#include <utime.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <regex>

#include "core/game.h"
#include "flow/startup.h"
#include "platform/utf.h"
#include "platform/install_paths.h"
#include "save/save_menus.h"
#include "save/save_slots.h"
#include "save/slot_captions.h"
#include "support/fixture.h"

namespace polmea {
namespace {

using test::GameFixture;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

namespace fs = std::filesystem;

// Each byte is (i * 31 + seed) modulo 256: seed 7 gives 7, 38, 69 and so on. As 31 is odd, values
// repeat only after 256 bytes, so a byte that is shifted, swapped or dropped shows up in a
// comparison.
std::vector<uint8_t> Pattern(size_t size, int seed) {
  std::vector<uint8_t> b(size);
  for (size_t i = 0; i < size; ++i) b[i] = static_cast<uint8_t>(i * 31 + static_cast<size_t>(seed));
  return b;
}

// Writes the lowest byte first, whatever the byte order of the machine. The bytes must already
// exist, as nothing is appended. An int16_t 503 becomes F7 01; a negative value is sign-extended
// by the cast, so an int32_t -7 becomes F9 FF FF FF.
template <typename T>
void PutLE(std::vector<uint8_t>& b, size_t at, T v) {
  for (size_t k = 0; k < sizeof(T); ++k) b[at + k] = static_cast<uint8_t>(static_cast<uint64_t>(v) >> (8 * k));
}

// Local time is UTC for the captions' clock.
class UtcClock {
 public:
  UtcClock() {
    const char* tz = std::getenv("TZ");
    // The value is copied because the pointer from getenv may no longer hold once setenv has
    // changed the variable. had_ keeps an unset TZ apart from an empty one.
    if (tz) old_ = tz, had_ = true;
    setenv("TZ", "UTC", 1);
    // Makes the C library take up the new TZ; the destructor calls it again for the same reason.
    tzset();
  }
  ~UtcClock() {
    if (had_) setenv("TZ", old_.c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }

 private:
  std::string old_;
  bool had_ = false;
};

// Sets both the access and the modification time, in seconds since the epoch. The function has to
// return void because ASSERT_EQ leaves it with a plain return.
void SetFileTime(const fs::path& p, std::time_t t) {
  utimbuf times{t, t};
  ASSERT_EQ(utime(p.c_str(), &times), 0);
}

// The bytes go from slot 7 into the live record and from there out to slot 8. Comparing both ends
// means that even fields with no meaning to the game must survive.
TEST(SaveSlots, ASaveThenALoadGivesBackEveryByteReservedBytesIncluded) {
  GameFixture f;
  const std::vector<uint8_t> bytes = Pattern(1260, 7);
  WriteBytes(f.dir / "Save07.dat", bytes);
  ASSERT_EQ(ReadSaveFile(*f.game, 7), "");
  auto live = ToBytes(f.st().Save);
  EXPECT_EQ(std::vector<uint8_t>(live.begin(), live.end()), bytes);
  ASSERT_EQ(CreateSaveFile(*f.game, 8), "");
  EXPECT_EQ(ReadBytes(f.dir / "Save08.dat"), bytes);
}

TEST(SaveSlots, ASlotWrittenByTheOriginalLoadsFieldByField) {
  GameFixture f;
  std::vector<uint8_t> b(1260 + 40, 0xEE);  // a longer file: only its first 1260 bytes count
  // Only the record part is cleared. The 40 bytes of 0xEE behind it stay, so reading or writing
  // past the record would be noticed.
  std::fill(b.begin(), b.begin() + 1260, 0);
  // The flag numbers in these remarks count from 1 and each flag takes two bytes: flag 11 lies at
  // (11 - 1) * 2 = 20, flag 130 at 129 * 2 = 258. The array index used below is therefore one
  // lower.
  PutLE<int16_t>(b, 20, 503);                // Flg[11]
  PutLE<int16_t>(b, 258, 41);                // Flg[130]
  PutLE<int32_t>(b, 1024, 20012);            // ScriptPos
  PutLE<int32_t>(b, 1028, 10040);            // ReturnStack[0]
  PutLE<int32_t>(b, 1156, 1);                // ReturnDepth
  PutLE<int32_t>(b, 1160, 3);                // Bank3Script
  PutLE<int32_t>(b, 1164, 2);                // Bank2Script
  b[1170] = 0x5A;                            // reserved
  PutLE<int32_t>(b, 1188, -7);               // BgArg3
  PutLE<int32_t>(b, 1204, -50);              // Char1Y
  b[1221] = 1;                               // PopupMenuOn
  PutLE<int32_t>(b, 1228, 120);              // CurrentMessage
  WriteBytes(f.dir / "Save02.dat", b);
  ASSERT_EQ(ReadSaveFile(*f.game, 2), "");
  const SaveRecord& r = f.st().Save;
  EXPECT_EQ(r.Flg[10], 503);
  EXPECT_EQ(r.Flg[129], 41);
  EXPECT_EQ(r.ScriptPos, 20012);
  EXPECT_EQ(r.ReturnStack[0], 10040);
  EXPECT_EQ(r.ReturnDepth, 1);
  EXPECT_EQ(r.Bank3Script, 3);
  EXPECT_EQ(r.Bank2Script, 2);
  EXPECT_EQ(r.reserved1[1], 0x5A);
  EXPECT_EQ(r.BgArg3, -7);
  EXPECT_EQ(r.Char1Y, -50);
  EXPECT_EQ(r.PopupMenuOn, 1);
  EXPECT_EQ(r.CurrentMessage, 120);
  // Saving over the longer file must cut it down to the record: the extra 40 bytes are gone and
  // the first 1260 are unchanged.
  ASSERT_EQ(CreateSaveFile(*f.game, 2), "");
  EXPECT_EQ(ReadBytes(f.dir / "Save02.dat"), std::vector<uint8_t>(b.begin(), b.begin() + 1260));
}

TEST(SaveSlots, FileNamesHaveTwoDigits) {
  GameFixture f;
  const std::pair<int, const char*> names[] = {{1, "Save01.dat"}, {9, "Save09.dat"}, {10, "Save10.dat"}, {16, "Save16.dat"}};
  f.st().Flg(11) = 5;
  for (auto [slot, name] : names) {
    EXPECT_EQ(SaveFileName(slot), name);
    ASSERT_TRUE(SaveGame(*f.game, slot));
    // Byte 20 is the low byte of flag 11, so the 5 set above shows that the live record reached
    // the file of this name.
    EXPECT_EQ(ReadBytes(f.dir / name)[20], 5) << name;
  }
}

TEST(SaveSlots, AFailedReadLeavesTheRecordAsItWasAndSaysWhy) {
  GameFixture f;
  f.st().Flg(11) = 9;
  f.st().Save.ScriptPos = 77;
  // Taken before the failing reads. Neither a file that is too short nor a missing one may leave
  // part of its content in the live record.
  const auto before = ToBytes(f.st().Save);
  WriteBytes(f.dir / "Save05.dat", std::vector<uint8_t>(312, 0x11));
  EXPECT_EQ(ReadSaveFile(*f.game, 5), "Save05.dat is damaged: 312 bytes, a save holds 1260");
  fs::remove(f.dir / "Save06.dat");
  EXPECT_EQ(ReadSaveFile(*f.game, 6), "Save06.dat cannot be read: it does not exist");
  EXPECT_EQ(ToBytes(f.st().Save), before);
}

// Days 1 to 31 fall in October and days 32 to 43 in November, where the day of the month is the
// story day minus 31: day 41 gives 11/10. Values outside 1 to 43, negative ones included, give the
// prologue label.
TEST(SaveSlots, DateLabelsByStoryDay) {
  const std::pair<int32_t, std::u16string> labels[] = {
      {1, u" 10/01　"},  {9, u" 10/09　"},  {10, u" 10/10　"}, {31, u" 10/31　"}, {32, u" 11/01　"},
      {41, u" 11/10　"}, {43, u" 11/12　"}, {0, u"ﾌﾟﾛﾛｰｸﾞ"},   {-1, u"ﾌﾟﾛﾛｰｸﾞ"},  {44, u"ﾌﾟﾛﾛｰｸﾞ"},
      {32767, u"ﾌﾟﾛﾛｰｸﾞ"},
  };
  for (const auto& [day, label] : labels) EXPECT_EQ(DateLabel(day), label) << day;
}

// The place flag alone decides whether a slot counts as empty: with place 0 the caption is the
// unregistered one, even though day, script position and picture are set. Day 0 with a real place
// is the prologue, not an empty slot.
TEST(SaveSlots, CaptionsNameDatePlaceAndTimeOrTheEmptySlot) {
  SaveRecord r{};
  r.Flg[10] = 3;   // place 3
  r.Flg[129] = 5;  // day 5
  EXPECT_EQ(SlotCaption(r, "26/12/21 05:49"), u" 10/05　　ヴェルダ邸\t26/12/21 05:49");
  r.Flg[129] = 0;
  EXPECT_EQ(SlotCaption(r, "26/12/21 05:49"), u"ﾌﾟﾛﾛｰｸﾞ　ヴェルダ邸\t26/12/21 05:49");
  SaveRecord empty{};
  empty.Flg[129] = 5;
  empty.ScriptPos = 400;
  empty.BgPicture = 12;
  EXPECT_EQ(SlotCaption(empty, "26/12/21 05:49"), u"        未登録        ");
  // The wide space must come out as its three UTF-8 bytes, while the plain space and the tab stay
  // single bytes.
  EXPECT_EQ(ToUtf8(u" 10/05　\t"), " 10/05\xE3\x80\x80\t");
}

TEST(SaveSlots, TheCaptionTakesTheSlotFilesModificationTimeInLocalTime) {
  // Declared before the fixture, so it is also destroyed after it, and UTC holds for everything
  // the fixture does.
  UtcClock utc;
  GameFixture f;
  EXPECT_EQ(FormatFileTime(1797832140), "26/12/21 05:49");
  SaveRecord r{};
  r.Flg[10] = 503;
  r.Flg[129] = 41;
  auto bytes = ToBytes(r);
  WriteBytes(f.dir / "Save04.dat", {bytes.begin(), bytes.end()});
  // Has to follow WriteBytes, since writing the file sets its modification time to now.
  SetFileTime(f.dir / "Save04.dat", 1104635040);  // 2005-01-02 03:04
  // The preview is read first: PreviewSlotCaption takes only a slot number, and its text is built
  // from the record loaded here.
  ASSERT_EQ(ReadSlotPreview(*f.game, 4), "");
  EXPECT_EQ(PreviewSlotCaption(*f.game, 4), u" 11/10　　噴水\t05/01/02 03:04");
}

TEST(SaveFolder, ASaveDirHoldsTheSlotsAndTheSystemFileAndTheGameFolderStaysClean) {
  TempDir game, saves;
  test::MakeGameFolder(game.path());
  test::FakeHost host;
  Game g(host);
  host.audio.Attach(g.mixer);
  fs::path old = fs::current_path();
  // The folder "sub" does not exist yet; start-up has to create it before it can write the system
  // file and the slots.
  ASSERT_TRUE(StartGame(g, game.path().string(), (saves.path() / "sub").string()));
  // Puts back the working directory, which belongs to the whole process, so that the tests after
  // this one start from where they expect.
  fs::current_path(old);
  // The system file, number 00, is 1296 bytes long and a slot 1260, so the size also tells that
  // the right kind of content was written.
  EXPECT_EQ(ReadBytes(saves.path() / "sub" / "Save00.dat").size(), 1296u);
  EXPECT_EQ(ReadBytes(saves.path() / "sub" / "Save16.dat").size(), 1260u);
  EXPECT_FALSE(fs::exists(game.path() / "Save00.dat"));
  EXPECT_FALSE(fs::exists(game.path() / "Save01.dat"));
}

// An environment variable set for one test, and put back after it.
class EnvVar {
 public:
  // A null value removes the variable, and was_ stays empty if it was not set before, so the
  // destructor can tell "unset" from "set to nothing". Only the pointer to the name is kept: it
  // must outlive the object, as a string literal does.
  EnvVar(const char* name, const char* value) : name_(name) {
    if (const char* was = std::getenv(name)) was_ = was;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  ~EnvVar() { was_ ? setenv(name_, was_->c_str(), 1) : unsetenv(name_); }

 private:
  const char* name_;
  std::optional<std::string> was_;
};

// An absolute XDG_DATA_HOME wins over the home folder; if it is unset, empty or relative,
// .local/share below the home folder is used. The last part of the path is the game folder's own
// name plus a hash.
TEST(SaveFolder, ThePerUserFolderIsNamedAfterTheGameFolderAndItsFullPath) {
  struct Case {
    const char* game;
    const char* xdg;
    const char* home;
    const char* parent;
    const char* name;
  } cases[] = {
      {"/usr/share/games/polmea-demo", "/x/data", "/home/u", "/x/data/polmea", "polmea-demo"},
      {"/media/cdrom/", "/x/data", "/home/u", "/x/data/polmea", "cdrom"},
      {"/opt/game", nullptr, "/home/u", "/home/u/.local/share/polmea", "game"},
      {"/opt/game", "relative/data", "/home/u", "/home/u/.local/share/polmea", "game"},
      {"/opt/game", "", "/home/u", "/home/u/.local/share/polmea", "game"},
  };
  // The name part may itself contain a hyphen: as exactly eight hex digits must follow the last
  // one, "polmea-demo-" and a hash still yields "polmea-demo".
  const std::regex hashed("([^/]+)-[0-9a-f]{8}");
  for (const Case& c : cases) {
    const fs::path got = PerUserSaveFolder(c.game, c.xdg, c.home);
    EXPECT_EQ(got.parent_path(), fs::path(c.parent)) << c.game;
    std::smatch m;
    const std::string leaf = got.filename().string();
    ASSERT_TRUE(std::regex_match(leaf, m, hashed)) << leaf;
    EXPECT_EQ(m[1], c.name);
  }
  // Two games in folders of the same name keep apart; one folder written
  // with or without its separator is one folder.
  EXPECT_NE(PerUserSaveFolder("/a/game", nullptr, "/h"), PerUserSaveFolder("/b/game", nullptr, "/h"));
  EXPECT_EQ(PerUserSaveFolder("/a/game/", nullptr, "/h"), PerUserSaveFolder("/a/game", nullptr, "/h"));
  // Without a home nor an XDG_DATA_HOME there is no per-user folder, and
  // never one in a shared place.
  EXPECT_EQ(PerUserSaveFolder("/a/game", nullptr, ""), fs::path());
}

TEST(SaveFolder, HomeUnsetIsTheHomeThePasswordDatabaseGives) {
  // Looks up the effective user, the one whose rights count when files are written.
  const passwd* pw = getpwuid(geteuid());
  ASSERT_NE(pw, nullptr);
  EXPECT_EQ(HomeFolder(nullptr), fs::path(pw->pw_dir));
  EXPECT_EQ(HomeFolder(""), fs::path(pw->pw_dir));
  // A relative HOME is treated like a missing one, because it would mean a different folder
  // depending on the working directory.
  EXPECT_EQ(HomeFolder("relative"), fs::path(pw->pw_dir));
  EXPECT_EQ(HomeFolder("/home/x"), fs::path("/home/x"));
}

// Two separate reasons make a game read-only: it lies below the install prefix, or the player does
// not own it or cannot write to it. The prefix is matched by whole folder names, so "usr-local" is
// not inside "usr", and an empty prefix matches nothing.
TEST(SaveFolder, AGameUnderTheInstallPrefixOrAnotherUsersIsReadOnly) {
  TempDir root;
  fs::create_directories(root / "usr/share/polmea/demo");
  fs::create_directories(root / "usr-local/game");
  fs::create_directories(root / "own");
  EXPECT_TRUE(IsReadOnlyGame(root / "usr/share/polmea/demo", root / "usr"));
  EXPECT_TRUE(IsReadOnlyGame(root / "usr/share/polmea/demo/", root / "usr/"));
  EXPECT_FALSE(IsReadOnlyGame(root / "usr-local/game", root / "usr")) << "a name that only begins alike";
  EXPECT_FALSE(IsReadOnlyGame(root / "own", {}));
  EXPECT_FALSE(IsReadOnlyGame(root / "own", root / "usr"));
  if (geteuid() == 0) {
    // Root writes everywhere: only the owner tells the game is not root's.
    ASSERT_EQ(chown((root / "own").c_str(), 4242, 4242), 0);
    EXPECT_TRUE(IsReadOnlyGame(root / "own", {}));
  } else {
    // An ordinary user cannot give a folder away with chown, so the missing write permission
    // stands in for the foreign owner.
    fs::permissions(root / "own", fs::perms::owner_write, fs::perm_options::remove);
    EXPECT_TRUE(IsReadOnlyGame(root / "own", {}));
    fs::permissions(root / "own", fs::perms::owner_write, fs::perm_options::add);
  }
}

// A game that is not the player's: start-up makes the system file and the
// sixteen slots in the per-user folder, takes the saves of the folder
// earlier versions used, and writes nothing into the game.
TEST(SaveFolder, AnotherUsersGameSavesIntoThePerUserFolderAndTakesTheOldOnesSaves) {
  TempDir game, data;
  test::MakeGameFolder(game.path());
  SaveRecord r{};
  r.Flg[10] = 7;
  auto bytes = ToBytes(r);
  // The older folder has the bare name of the game folder, while the current one adds a hash to
  // it; that is how the two can lie side by side in the same parent.
  fs::create_directories(data / "polmea" / game.path().filename().string());
  WriteBytes(data / "polmea" / game.path().filename().string() / "Save05.dat", {bytes.begin(), bytes.end()});
  if (geteuid() == 0)
    ASSERT_EQ(chown(game.path().c_str(), 4242, 4242), 0);
  else
    fs::permissions(game.path(), fs::perms::owner_write, fs::perm_options::remove);
  // Must be set before StartGame, which gets no save folder here and so has to work one out from
  // the environment.
  EnvVar xdg("XDG_DATA_HOME", data.path().c_str());
  test::FakeHost host;
  Game g(host);
  host.audio.Attach(g.mixer);
  fs::path before = fs::current_path();
  ASSERT_TRUE(StartGame(g, game.path().string()));
  fs::current_path(before);
  // Without this permission an ordinary user could not delete the files inside the game folder
  // afterwards.
  fs::permissions(game.path(), fs::perms::owner_write, fs::perm_options::add);

  // The home folder given here has no effect, since XDG_DATA_HOME is absolute and comes first.
  const fs::path own = PerUserSaveFolder(game.path(), data.path().c_str(), "/h");
  EXPECT_EQ(g.st.SaveDir, own.string() + "/");
  EXPECT_EQ(ReadBytes(own / "Save00.dat").size(), 1296u);
  EXPECT_EQ(ReadBytes(own / "Save16.dat").size(), 1260u);
  EXPECT_EQ(ReadBytes(own / "Save05.dat")[20], 7) << "the old folder's slot is found";
  for (const auto& e : fs::directory_iterator(game.path()))
    EXPECT_EQ(e.path().filename().string().rfind("Save", 0), std::string::npos) << e.path();
  EXPECT_TRUE(host.messageBoxes.empty());
}

TEST(SaveFolder, ARelativeSaveDirIsWherePolmeaWasStarted) {
  TempDir game, start;
  test::MakeGameFolder(game.path());
  test::FakeHost host;
  Game g(host);
  host.audio.Attach(g.mixer);
  fs::path before = fs::current_path();
  fs::current_path(start.path());
  // The relative name counts from the working directory at the time of this call. The result is
  // kept and checked only after the directory is put back, because a failing ASSERT_TRUE would
  // leave the test at once.
  const bool ok = StartGame(g, game.path().string(), "saves");
  fs::current_path(before);
  ASSERT_TRUE(ok);
  EXPECT_EQ(ReadBytes(start / "saves" / "Save00.dat").size(), 1296u);
  EXPECT_FALSE(fs::exists(game / "saves"));
}

// SaveReadDir is only a fallback for reading. Slot 3 is first found beside the game with place 8;
// once a save has put a Save03.dat with place 2 into SaveDir, that file is the one read.
TEST(SaveFolder, SlotsBesideTheGameAreReadUntilTheSaveFolderHasItsOwn) {
  GameFixture f;
  TempDir own;
  SaveRecord r{};
  r.Flg[10] = 8;
  auto bytes = ToBytes(r);
  WriteBytes(f.dir / "Save03.dat", {bytes.begin(), bytes.end()});
  f.st().SaveReadDir = f.st().ExeDir;
  f.st().SaveDir = own.path().string() + "/";
  ASSERT_TRUE(CheckSaveFile(*f.game, 3));
  ASSERT_EQ(ReadSlotPreview(*f.game, 3), "");
  EXPECT_EQ(f.st().PreviewRecord.Flg[10], 8);

  f.st().Flg(11) = 2;
  ASSERT_TRUE(SaveGame(*f.game, 3));
  EXPECT_EQ(ReadBytes(own / "Save03.dat")[20], 2);
  EXPECT_EQ(ReadBytes(f.dir / "Save03.dat")[20], 8) << "the game folder is never written";
  // Saving a slot also writes the system file, and it goes to the save folder too.
  EXPECT_EQ(ReadBytes(own / "Save00.dat").size(), 1296u);
  ASSERT_EQ(ReadSlotPreview(*f.game, 3), "");
  EXPECT_EQ(f.st().PreviewRecord.Flg[10], 2);
}

// A temporary is removed only if its name is that of a save file, in upper or lower case, followed
// by .tmp, with or without eight hex digits in between. Other files ending in .tmp stay, even one
// with the same hex pattern.
TEST(SaveFolder, AStartRemovesStrayTemporariesOfInterruptedWritesOnly) {
  TempDir game;
  test::MakeGameFolder(game.path());
  WriteBytes(game / "Save03.dat.tmp", std::vector<uint8_t>(100, 1));
  WriteBytes(game / "SAVE00.DAT.tmp", std::vector<uint8_t>(100, 1));
  WriteBytes(game / "Save07.dat.0123abcd.tmp", std::vector<uint8_t>(100, 1));
  WriteBytes(game / "notes.tmp", std::vector<uint8_t>(3, 1));
  WriteBytes(game / "notes.txt.0123abcd.tmp", std::vector<uint8_t>(3, 1));
  test::FakeHost host;
  Game g(host);
  host.audio.Attach(g.mixer);
  fs::path old = fs::current_path();
  ASSERT_TRUE(StartGame(g, game.path().string()));
  fs::current_path(old);
  EXPECT_FALSE(fs::exists(game / "Save03.dat.tmp"));
  EXPECT_FALSE(fs::exists(game / "SAVE00.DAT.tmp"));
  EXPECT_FALSE(fs::exists(game / "Save07.dat.0123abcd.tmp"));
  EXPECT_TRUE(fs::exists(game / "notes.tmp"));
  EXPECT_TRUE(fs::exists(game / "notes.txt.0123abcd.tmp"));
  EXPECT_TRUE(host.messageBoxes.empty());
}

}  // namespace
}  // namespace polmea

namespace polmea {
namespace {

// Players link their saves into a synced folder: a save and the system file
// reach the files the links lead to, and the links stay.
TEST(SaveFolder, LinkedSaveFilesAreWrittenThroughTheirLinks) {
  GameFixture f;
  TempDir synced;
  for (const char* name : {"Save01.dat", "Save00.dat"}) {
    // The real file moves to the other folder and a link takes its place under the old name.
    // Replacing the name instead of the file behind it would turn the link into an ordinary file.
    fs::rename(f.dir / name, synced / name);
    fs::create_symlink(synced / name, f.dir / name);
  }
  f.st().Flg(11) = 7;
  f.st().System.CgSeen[3] = 1;
  ASSERT_TRUE(SaveGame(*f.game, 1));
  for (const char* name : {"Save01.dat", "Save00.dat"}) {
    EXPECT_TRUE(fs::is_symlink(f.dir / name)) << name;
    EXPECT_EQ(fs::read_symlink(f.dir / name), synced / name) << name;
  }
  EXPECT_EQ(ReadBytes(synced / "Save01.dat")[20], 7);
  // CgSeen begins at byte 1024 of the system file with one byte per entry, so entry 3 is byte
  // 1027.
  EXPECT_EQ(ReadBytes(synced / "Save00.dat")[1024 + 3], 1);
  EXPECT_EQ(std::distance(fs::directory_iterator(synced.path()), {}), 2) << "no temporary file is left";
  EXPECT_TRUE(f.host.messageBoxes.empty());
}

// A save folder that cannot be made: the save says why (the folder's own
// reason), not that some file is missing, at start-up in one box and at
// each save.
TEST(SaveFolder, ASaveFolderThatCannotBeMadeIsTheReasonGiven) {
  TempDir game, home;
  test::MakeGameFolder(game.path());
  // Root may write regardless of permission bits, so a file system mounted read-only is used to
  // make creating a folder fail. Mounting needs privileges; without them the test is skipped.
  if (::mount("tmpfs", home.path().c_str(), "tmpfs", MS_RDONLY, "size=16k") != 0)
    GTEST_SKIP() << "no read-only tmpfs can be mounted here (it needs root): " << std::strerror(errno);
  const std::string folder = (home / "polmea" / "game").string() + "/";
  test::FakeHost host;
  Game g(host);
  host.audio.Attach(g.mixer);
  fs::path old = fs::current_path();
  // Start-up still succeeds when no save folder can be made: the problem is shown in a message and
  // the game can be played.
  EXPECT_TRUE(StartGame(g, game.path().string(), folder));
  fs::current_path(old);
  const std::string why = "the save folder " + folder + " cannot be made: Read-only file system";
  g.st.Flg(11) = 3;
  EXPECT_FALSE(SaveGame(g, 3));
  ::umount(home.path().c_str());
  // Exactly two boxes: one from start-up covering all the files together, and one from the failed
  // save naming its slot. Both carry the same reason text.
  EXPECT_EQ(host.messageBoxes,
            (std::vector<std::string>{"The save files could not be made (Save00.dat .. Save16.dat: " + why +
                                          "). The game plays on; saving there will fail.",
                                      "The game was not saved: Save03.dat: " + why + ". The slot keeps what it held."}));
}

}  // namespace
}  // namespace polmea
