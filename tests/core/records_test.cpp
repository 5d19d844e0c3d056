#include <gtest/gtest.h>

#include "core/game_state.h"

namespace polmea {
namespace {

TEST(Records, SaveRecordRoundTripKeepsEveryByte) {
  std::array<uint8_t, sizeof(SaveRecord)> bytes;
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7 + 3);
  SaveRecord r{};
  FromBytes(bytes.data(), r);
  EXPECT_EQ(ToBytes(r), bytes);
}

}  // namespace
}  // namespace polmea
