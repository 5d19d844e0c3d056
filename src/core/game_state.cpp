// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/game_state.h"

#include <cstring>

namespace polmea {

// Sizes the script banks to kScriptPositions commands at construction, and turns the two file
// records into bytes and back by copying their memory whole, so a change to a struct's layout
// changes the file format.
GameState::GameState() : ScriptBanks(kScriptPositions) {}

std::array<uint8_t, sizeof(SaveRecord)> ToBytes(const SaveRecord& r) {
  std::array<uint8_t, sizeof(SaveRecord)> out;
  std::memcpy(out.data(), &r, sizeof r);
  return out;
}

std::array<uint8_t, sizeof(SystemRecord)> ToBytes(const SystemRecord& r) {
  std::array<uint8_t, sizeof(SystemRecord)> out;
  std::memcpy(out.data(), &r, sizeof r);
  return out;
}

void FromBytes(const uint8_t* bytes, SaveRecord& r) { std::memcpy(&r, bytes, sizeof r); }
void FromBytes(const uint8_t* bytes, SystemRecord& r) { std::memcpy(&r, bytes, sizeof r); }

}  // namespace polmea
