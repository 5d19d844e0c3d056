// SPDX-License-Identifier: GPL-3.0-or-later
// Save files written while the program is killed: every file holds the old or
// the new bytes, and a later start is not hindered by what the kill left.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <iostream>
#include <random>

#include "core/game.h"
#include "flow/startup.h"
#include "save/save_slots.h"
#include "save/system_file.h"
#include "support/fixture.h"

namespace polmea {
namespace {

using test::GameFixture;
using test::ReadBytes;

namespace fs = std::filesystem;

// A record whose every byte follows from one generation number, so that a
// file mixing two writes, or cut short, shows.
template <typename Record>
void FillGeneration(Record& r, uint32_t gen) {
  std::vector<uint8_t> b(sizeof(Record));
  for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<uint8_t>(gen * 7 + i);
  FromBytes(b.data(), r);
}

bool OneGeneration(const std::vector<uint8_t>& b, size_t size) {
  if (b.size() != size) return false;
  for (size_t i = 0; i < b.size(); ++i)
    if (static_cast<uint8_t>(b[i] - b[0]) != static_cast<uint8_t>(i)) return false;
  return true;
}

TEST(CrashSafety, WritesKilledAtRandomMomentsLeaveTheOldOrTheNewBytesAndALaterStartIsFine) {
  GameFixture f;
  Game& g = *f.game;
  FillGeneration(g.st.Save, 0);
  FillGeneration(g.st.System, 0);
  for (int slot = 1; slot <= 16; ++slot) ASSERT_EQ(CreateSaveFile(g, slot), "");
  ASSERT_EQ(CreateSystemFile(g), "");
  const std::vector<uint8_t> first = ReadBytes(f.dir / "Save01.dat");  // generation 0, as every slot

  std::mt19937 rng(20261221);
  constexpr int kRounds = 200;
  int kills = 0;
  for (int round = 0; round < kRounds; ++round) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      alarm(20);  // never outlives a broken parent for long
      for (uint32_t gen = 1 + static_cast<uint32_t>(round) * 1000;; ++gen) {
        FillGeneration(g.st.Save, gen);
        FillGeneration(g.st.System, gen);
        (void)CreateSaveFile(g, static_cast<int>((gen + static_cast<uint32_t>(round) * 5) % 16) + 1);
        if (gen % 3 == 0) (void)CreateSystemFile(g);
      }
    }
    usleep(static_cast<useconds_t>(rng() % 15000));
    kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) ++kills;
    for (int slot = 1; slot <= 16; ++slot)
      ASSERT_TRUE(OneGeneration(ReadBytes(f.dir / SaveFileName(slot)), 1260)) << SaveFileName(slot) << " round " << round;
    ASSERT_TRUE(OneGeneration(ReadBytes(f.dir / "Save00.dat"), 1296)) << "round " << round;
  }
  // Kills between a write's start and its rename leave temporary files.
  int leftTemporaries = 0;
  for (const auto& entry : fs::directory_iterator(f.dir.path()))
    if (entry.path().extension() == ".tmp") ++leftTemporaries;
  int rewritten = 0;
  for (int slot = 1; slot <= 16; ++slot) rewritten += ReadBytes(f.dir / SaveFileName(slot)) != first;
  std::cout << "SIGKILLs: " << kills << "; slots rewritten: " << rewritten
            << "; temporary files left for the next start: " << leftTemporaries << "\n";
  RecordProperty("sigkills", kills);
  EXPECT_EQ(kills, kRounds);
  EXPECT_GT(rewritten, 0) << "the children did write";

  // A new start on the folder: it reads what is there and nothing stops it.
  std::map<int, std::vector<uint8_t>> before;
  for (int slot = 1; slot <= 16; ++slot) before[slot] = ReadBytes(f.dir / SaveFileName(slot));
  test::FakeHost host;
  Game again(host);
  host.audio.Attach(again.mixer);
  ASSERT_TRUE(StartGame(again, f.dir.path().string()));
  EXPECT_TRUE(host.messageBoxes.empty()) << host.messageBoxes.front();
  for (const auto& entry : fs::directory_iterator(f.dir.path()))
    EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
  for (int slot = 1; slot <= 16; ++slot) {
    EXPECT_EQ(ReadBytes(f.dir / SaveFileName(slot)), before[slot]);
    EXPECT_EQ(ReadSaveFile(again, slot), "");
  }
  auto sys = ToBytes(again.st.System);
  EXPECT_EQ(std::vector<uint8_t>(sys.begin(), sys.end()), ReadBytes(f.dir / "Save00.dat"));
}

// Two games on one save folder, each marking pictures the other does not
// and writing the system file after each mark, both killed at random
// moments (also while one holds the folder's lock): every mark either game
// had written is on disk afterwards, whoever wrote last.
TEST(CrashSafety, TwoGamesOnOneFolderKeepEachOthersMarksThroughKills) {
  GameFixture f;
  Game& g = *f.game;
  std::mt19937 rng(20261222);
  int bothWrote = 0;
  constexpr int kRounds = 25;
  for (int round = 0; round < kRounds; ++round) {
    test::WriteBytes(f.dir / "Save00.dat", std::vector<uint8_t>(sizeof(SystemRecord), 0));
    g.st.System = SystemRecord{};
    g.systemOnDisk = SystemRecord{};
    pid_t pids[2];
    int reads[2];
    for (int game = 0; game < 2; ++game) {
      int fds[2];
      ASSERT_EQ(pipe(fds), 0);
      pids[game] = fork();
      ASSERT_GE(pids[game], 0);
      if (pids[game] == 0) {
        alarm(20);
        close(fds[0]);
        // Game 0 marks the even pictures from the first, game 1 the odd ones.
        for (int k = game; k < kCgCount; k += 2) {
          g.st.System.CgSeen[k] = 1;
          const uint8_t byte = static_cast<uint8_t>(k);
          if (CreateSystemFile(g).empty() && write(fds[1], &byte, 1) != 1) _exit(3);
        }
        _exit(0);
      }
      close(fds[1]);
      reads[game] = fds[0];
    }
    // Both are under way (each has written once) before the kills come.
    std::vector<int> written[2];
    for (int game = 0; game < 2; ++game) {
      uint8_t byte = 0;
      if (read(reads[game], &byte, 1) == 1) written[game].push_back(byte);
    }
    for (pid_t pid : pids) {
      usleep(static_cast<useconds_t>(rng() % 20000));
      kill(pid, SIGKILL);
    }
    for (int game = 0; game < 2; ++game) {
      int status = 0;
      ASSERT_EQ(waitpid(pids[game], &status, 0), pids[game]);
      uint8_t byte = 0;
      while (read(reads[game], &byte, 1) == 1) written[game].push_back(byte);
      close(reads[game]);
    }
    bothWrote += written[0].size() > 1 && written[1].size() > 1;
    const std::vector<uint8_t> disk = ReadBytes(f.dir / "Save00.dat");
    ASSERT_EQ(disk.size(), sizeof(SystemRecord)) << "round " << round;
    for (int game = 0; game < 2; ++game)
      for (int k : written[game])
        ASSERT_EQ(disk[1024 + static_cast<size_t>(k)], 1) << "picture " << 851 + k << " of game " << game
                                                         << " is lost in round " << round;
  }
  std::cout << "rounds in which both games wrote more than once before their kill: " << bothWrote << " of " << kRounds << "\n";
  EXPECT_GT(bothWrote, 0) << "the games did write side by side";
}

}  // namespace
}  // namespace polmea
