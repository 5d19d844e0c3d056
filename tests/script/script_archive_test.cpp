// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstring>

#include "script/script_archive.h"
#include "support/fixture.h"

namespace polmea {
namespace {

using test::Cmd;
using test::GameFixture;

// Building the fixture already performs the load, so the test makes no ReadScript call of its own.
TEST(ReadScript, StartUpLoadsScriptOneIntoBankOne) {
  GameFixture f({{1, {Cmd(281, 1), Cmd(201, 5)}}});
  EXPECT_EQ(f.st().ScriptBanks[0].code, 281);
  EXPECT_EQ(f.st().ScriptBanks[1].p1, 5);
}

TEST(ReadScript, BanksTwoAndThreeRememberTheirScriptButNotScriptZero) {
  GameFixture f({{1, {Cmd(281, 1)}}, {0, {Cmd(281, 100)}}, {3, {Cmd(281, 300)}}});
  // ScriptBanks is one flat array: bank 2 starts at position 10000 and bank 3 at 20000. The
  // differing p1 values show which script landed there.
  ReadScript(*f.game, 3, 2);
  EXPECT_EQ(f.st().ScriptBanks[10000].p1, 300);
  EXPECT_EQ(f.st().Save.Bank2Script, 3);
  // Loaded after script 3, so a remembered 0 would show as a change from 3.
  ReadScript(*f.game, 0, 2);
  EXPECT_EQ(f.st().ScriptBanks[10000].p1, 100);
  EXPECT_EQ(f.st().Save.Bank2Script, 3) << "script 0 loads but is not remembered";
  ReadScript(*f.game, 3, 3);
  EXPECT_EQ(f.st().ScriptBanks[20000].p1, 300);
  EXPECT_EQ(f.st().Save.Bank3Script, 3);
  EXPECT_TRUE(f.host.messageBoxes.empty());
}

TEST(ReadScript, UnloadableScriptsAreReportedAndLeaveTheBank) {
  GameFixture f({{1, {Cmd(281, 1)}}, {2, {Cmd(281, 2)}}});
  auto archive = test::ReadBytes(f.dir / "Script.dat");
  // Overwrites one 16-byte index entry at the head of the archive; entry 4, for example, covers
  // bytes 64 to 79. The index is 320 bytes, so it holds scripts 0 to 19.
  auto patch = [&](int entry, int32_t offset, int32_t size, int16_t kind) {
    ScriptEntry e{};
    e.kind = kind;
    e.offset = offset;
    e.size = size;
    std::memcpy(archive.data() + 16 * entry, &e, sizeof e);
  };
  const int32_t end = static_cast<int32_t>(archive.size());
  patch(4, 320, 199999, 4);             // too small for a bank
  patch(5, end - 200000 + 1, 200000, 4);  // reaches one byte past the end
  // As a signed 32-bit sum this wraps to -32, which would pass a plain comparison with the file
  // size.
  patch(6, 0x7FFFFFF0, 0x7FFFFFF0, 4);  // offset + size overflows 32 bits
  patch(7, 320, 200000, 2);             // a picture kind
  patch(8, -5, 200000, 4);              // negative offset
  test::WriteBytes(f.dir / "Script.dat", archive);
  // The index is read at start-up only; take the patched one.
  std::memcpy(f.st().ScriptIndex.data(), archive.data(), 320);
  // Gives bank 2 and Bank2Script a known value that every refused load below must leave alone.
  ReadScript(*f.game, 2, 2);
  ASSERT_EQ(f.st().ScriptBanks[10000].p1, 2);
  // Script 9 keeps the entry the fixture wrote, 20 and -1 lie outside the index, and the last two
  // pair a loadable script with a bank outside 1 to 3.
  struct Case {
    int script, bank;
  } cases[] = {{4, 2}, {5, 2}, {6, 2}, {7, 2}, {8, 2}, {9, 2}, {20, 2}, {-1, 2}, {2, 0}, {2, 4}};
  for (const Case& c : cases) {
    f.host.messageBoxes.clear();
    ReadScript(*f.game, c.script, c.bank);
    EXPECT_EQ(f.host.messageBoxes, std::vector<std::string>{"Script Read Error No." + std::to_string(c.script)})
        << c.script << " bank " << c.bank;
    EXPECT_EQ(f.st().ScriptBanks[10000].p1, 2);
    EXPECT_EQ(f.st().Save.Bank2Script, 2);
  }
}

TEST(ReadScript, AnEntryLargerThanABankLoadsItsFirst200000Bytes) {
  GameFixture f({{1, {Cmd(281, 1)}}});
  auto archive = test::ReadBytes(f.dir / "Script.dat");
  ScriptEntry e{};
  e.kind = 4;
  e.offset = 320;
  // Computed before the resize, so the added 50 makes the entry end exactly at the enlarged file's
  // end.
  e.size = static_cast<int32_t>(archive.size()) - 320 + 50;
  archive.resize(archive.size() + 50, 0xAB);
  std::memcpy(archive.data() + 16 * 3, &e, sizeof e);
  test::WriteBytes(f.dir / "Script.dat", archive);
  std::memcpy(f.st().ScriptIndex.data(), archive.data(), 320);
  ReadScript(*f.game, 3, 3);
  EXPECT_TRUE(f.host.messageBoxes.empty());
  EXPECT_EQ(f.st().ScriptBanks[20000].code, 281);
}

}  // namespace
}  // namespace polmea
