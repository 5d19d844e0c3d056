// SPDX-License-Identifier: GPL-3.0-or-later
// polmea-tool save: a record as text, and fields set by name.
#include <gtest/gtest.h>

#include "core/game_state.h"
#include "save/save_slots.h"
#include "tools/save_tool.h"
#include "support/fixture.h"

namespace polmea {
namespace {

using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

struct ToolRun {
  int status;
  std::string out, err;
};

// The two streams are kept apart so that a test can tell the dump from the complaints. Both
// captures have to be ended here, or the next call could not start its own.
ToolRun Tool(const std::vector<std::string>& args) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const int status = SaveTool(args);
  std::string out = testing::internal::GetCapturedStdout();
  return {status, out, testing::internal::GetCapturedStderr()};
}

TEST(SaveTool, SetWritesFieldsAtTheirOffsetsAndDumpShowsThem) {
  TempDir dir;
  const std::string slot = (dir / "Save05.dat").string();
  // The record starts as zeros, so whatever is found in it later was put there by a setting.
  WriteBytes(slot, std::vector<uint8_t>(1260, 0));
  ToolRun set = Tool({"set", slot, "Flg[11]=503", "Flg[130]=41", "Flg[512]=-3", "ScriptPos=20012", "ReturnDepth=2",
                      "ReturnStack[0]=10040", "ReturnStack[1]=20005", "Bank2Script=2", "PopupMenuOn=1",
                      "BgArg3=-7", "reserved3[27]=9"});
  ASSERT_EQ(set.status, 0) << set.err;
  std::vector<uint8_t> b = ReadBytes(slot);
  ASSERT_EQ(b.size(), 1260u);
  // Flags count from 1 and take two bytes each, low byte first: Flg[11] lies at 2 * (11 - 1) = 20.
  EXPECT_EQ(b[20] | b[21] << 8, 503);
  // Flg[512] is the last flag, at 2 * 511 = 1022. As a 16-bit number -3 is 0xFFFD, stored as FD
  // FF, and ScriptPos follows at 1024.
  EXPECT_EQ(b[1022], 0xFD);
  EXPECT_EQ(b[1023], 0xFF);
  EXPECT_EQ(b[1024] | b[1025] << 8, 20012);
  EXPECT_EQ(b[1164], 2);
  EXPECT_EQ(b[1188], 0xF9);
  EXPECT_EQ(b[1221], 1);
  // reserved3[27] is the last byte of the 1260, so this also pins the end of the layout.
  EXPECT_EQ(b[1259], 9);

  ToolRun dump = Tool({"dump", slot});
  ASSERT_EQ(dump.status, 0) << dump.err;
  // The caption holds the time of the file, so it must be worked out after set has written the
  // slot. The dump shows a tab as a backslash and a t, hence the doubled backslash.
  const std::string caption = "caption: \" 11/10\xE3\x80\x80\xE3\x80\x80噴水\\t" + FileTimeOf(slot) + "\"\n";
  for (const std::string& line :
       {std::string("Save05.dat: a save slot (1260 bytes)\n"), caption, std::string("Flg[11] = 503\n"),
        std::string("Flg[512] = -3\n"), std::string("ScriptPos = 20012\n"), std::string("ReturnStack[1] = 20005\n"),
        std::string("ReturnDepth = 2\n"), std::string("Bank2Script = 2\n"), std::string("PopupMenuOn = 1\n"),
        std::string("CursorOn = 0\n"), std::string("BgArg3 = -7\n"), std::string("reserved3[27] = 9\n")})
    EXPECT_NE(dump.out.find(line), std::string::npos) << line << "in\n" << dump.out;
  EXPECT_EQ(dump.out.find("Flg[1] ="), std::string::npos) << "flags at 0 are left out";
  // ReturnDepth is 2, so entries 0 and 1 are shown and the list stops before entry 2.
  EXPECT_EQ(dump.out.find("ReturnStack[2]"), std::string::npos) << "only the stack in use";
}

TEST(SaveTool, TheSystemFileShowsFlagsMarksAndOptions) {
  TempDir dir;
  const std::string sys = (dir / "Save00.dat").string();
  WriteBytes(sys, std::vector<uint8_t>(1296, 0));
  ASSERT_EQ(Tool({"set", sys, "SystemFlg[11]=1", "CgSeen[851]=1", "CgSeen[1099]=1", "BgmHeard[16]=1", "BgmOn=1",
                  "reserved=4"})
                .status,
            0);
  std::vector<uint8_t> b = ReadBytes(sys);
  EXPECT_EQ(b[20], 1);
  // CgSeen has one byte for each number and begins with 851 at byte 1024. Number 1099 is 248
  // further on, at 1272, and BgmHeard[16] is found at 1272 + 16 = 1288.
  EXPECT_EQ(b[1024], 1);
  EXPECT_EQ(b[1272], 1);
  EXPECT_EQ(b[1288], 1);
  EXPECT_EQ(b[1292], 1);
  EXPECT_EQ(b[1295], 4);
  ToolRun dump = Tool({"dump", sys});
  // The whole text is compared, which also fixes what is left out: flags at 0 are not shown and
  // marks are gathered on one line by number, but options are printed even when they are 0.
  EXPECT_EQ(dump.out,
            "Save00.dat: the system file (1296 bytes)\nSystemFlg[11] = 1\nCgSeen: 851 1099\nBgmHeard: 16\n"
            "MsgSpeedNormal = 0\nEffectOn = 0\nVoiceOn = 0\nBgmOn = 1\nSeOn = 0\nFullScreenOn = 0\nreserved = 4\n");
}

TEST(SaveTool, FilesOfTheWrongSizeAndBadSettingsAreRefusedAndLeftAlone) {
  TempDir dir;
  const std::string cut = (dir / "Save05.dat").string();
  WriteBytes(cut, std::vector<uint8_t>(312, 0));
  for (const std::vector<std::string>& args : {std::vector<std::string>{"dump", cut}, {"set", cut, "ScriptPos=1"}}) {
    ToolRun r = Tool(args);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Save05.dat is 312 bytes; a save slot holds 1260 and the system file 1296"), std::string::npos)
        << r.err;
  }
  EXPECT_EQ(ReadBytes(cut).size(), 312u);

  const std::string slot = (dir / "Save06.dat").string();
  WriteBytes(slot, std::vector<uint8_t>(1260, 0));
  // The bad settings are, in turn, flag numbers on either side of 1 to 512, a value too large for
  // 16 signed bits, one too large for a byte, a value that is no number, an unknown name, a field
  // of the system file, and a word without '='.
  for (const char* bad : {"Flg[0]=1", "Flg[513]=1", "Flg[1]=32768", "SkipArmed=256", "ScriptPos=x", "Nothing=1",
                          "BgmOn=1", "ScriptPos"}) {
    // The good setting comes first, so a tool that wrote each setting as it read it would leave 5
    // at byte 1024 and fail the comparison after the loop.
    ToolRun r = Tool({"set", slot, "ScriptPos=5", bad});
    EXPECT_EQ(r.status, 2) << bad;
    EXPECT_FALSE(r.err.empty()) << bad;
  }
  EXPECT_EQ(ReadBytes(slot), std::vector<uint8_t>(1260, 0)) << "nothing written when one setting is bad";
  EXPECT_EQ(Tool({"dump"}).status, 2);
  // A file that cannot be read gives status 1, unlike the missing word above, which is a usage
  // error.
  EXPECT_EQ(Tool({"dump", (dir / "none.dat").string()}).status, 1);
}

// A file far larger than any record (sparse, so the test costs nothing) is
// refused by its size, before anything tries to read it whole.
TEST(SaveTool, AHugeFileIsRefusedByItsSizeUnread) {
  TempDir dir;
  const std::string huge = (dir / "Save07.dat").string();
  WriteBytes(huge, {});
  // 2 to the power 40 is 1099511627776, the size quoted in the message. The operand is 64 bits
  // wide because the shift would overflow an int.
  std::filesystem::resize_file(huge, uint64_t{1} << 40);
  ToolRun r = Tool({"dump", huge});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "polmea-tool: " + huge +
                       " is 1099511627776 bytes; a save slot holds 1260 and the system file 1296, so it is neither\n");
}

// A slot linked into a synced folder: set writes the file the link leads to
// and the link stays.
TEST(SaveTool, SetWritesThroughALinkAndKeepsIt) {
  TempDir dir;
  WriteBytes(dir / "synced" / "Save05.dat", std::vector<uint8_t>(1260, 0));
  std::filesystem::create_symlink(dir / "synced" / "Save05.dat", dir / "Save05.dat");
  ToolRun r = Tool({"set", (dir / "Save05.dat").string(), "Flg[11]=9"});
  ASSERT_EQ(r.status, 0) << r.err;
  // Writing a new file and renaming it over the given path would turn the link into a plain file
  // and leave the target with its old bytes. This check and the next one catch the two halves of
  // that.
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "Save05.dat"));
  EXPECT_EQ(ReadBytes(dir / "synced" / "Save05.dat")[20], 9);
}

}  // namespace
}  // namespace polmea
