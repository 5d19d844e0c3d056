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

}  // namespace
}  // namespace polmea
