// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "core/game_state.h"

namespace polmea {
namespace {

// Checks that the save and system records turn into file bytes and back without loss, and that
// their fields sit at fixed places in the file. Two tests go from bytes to record to bytes: a
// running pattern is read with FromBytes and must come out of ToBytes unchanged. The third goes
// from named fields to bytes, with values whose two halves differ, so a swapped byte order shows.
TEST(Records, SaveRecordRoundTripKeepsEveryByteSpareBytesIncluded) {
  std::array<uint8_t, sizeof(SaveRecord)> bytes;
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7 + 3);
  SaveRecord r{};
  FromBytes(bytes.data(), r);
  EXPECT_EQ(ToBytes(r), bytes);
}

TEST(Records, SystemRecordRoundTripKeepsTheReservedByte) {
  std::array<uint8_t, sizeof(SystemRecord)> bytes;
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 13 + 1);
  SystemRecord r{};
  FromBytes(bytes.data(), r);
  EXPECT_EQ(r.reserved, bytes[1295]);
  EXPECT_EQ(ToBytes(r), bytes);
}

TEST(Records, FieldsLandAtTheirFileOffsetsLittleEndian) {
  GameState s;
  s.Flg(1) = -1;
  s.Flg(130) = 0x1234;
  s.Save.ScriptPos = 0x01020304;
  s.Save.CurrentMessage = 77;
  auto b = ToBytes(s.Save);
  EXPECT_EQ(b[0], 0xFF);
  EXPECT_EQ(b[1], 0xFF);
  EXPECT_EQ(b[258], 0x34);  // flag 130
  EXPECT_EQ(b[259], 0x12);
  EXPECT_EQ(b[1024], 0x04);
  EXPECT_EQ(b[1027], 0x01);
  EXPECT_EQ(b[1228], 77);

  SaveRecord back{};
  FromBytes(b.data(), back);
  EXPECT_EQ(back.Flg[0], -1);  // -1 stays -1, not 65535

  s.SystemFlg(512) = -2;
  s.System.CgSeen[0] = 1;
  s.System.BgmHeard[15] = 1;
  s.System.FullScreenOn = 1;
  auto sb = ToBytes(s.System);
  // Flag 512 starts at byte 2 * (512 - 1) = 1022; -2 is 0xFFFE, whose low byte comes first.
  EXPECT_EQ(sb[1022], 0xFE);
  EXPECT_EQ(sb[1024], 1);
  EXPECT_EQ(sb[1288], 1);
  EXPECT_EQ(sb[1294], 1);
}

}  // namespace
}  // namespace polmea
