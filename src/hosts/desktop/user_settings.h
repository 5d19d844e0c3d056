// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the window keeps for the user between starts, apart from the game's
// own system file: the window's scale, "skip read text only", and the
// messages read so far in each game. Settings live in Qt's settings of the
// user ($XDG_CONFIG_HOME/polmea/polmea.conf), the read messages under the
// user's data folder.

#include <cstdint>
#include <set>
#include <string>

#include "core/player_settings.h"

namespace polmea {

// The window's scale last chosen, 1 when none was; not clamped.
int RememberedScale();
void RememberScale(int scale);

// The program's settings kept for the user (text speed, auto-forward,
// volumes, speech, confirmations, skip read text only); a stored value out
// of range is left at its default.
PlayerSettings StoredPlayerSettings();
void StorePlayerSettings(const PlayerSettings& settings);

// The translation pack the game is shown in ("en"), empty for the game's own
// language: the settings key "lang".
std::string StoredLanguage();
void StoreLanguage(const std::string& lang);

bool SkipReadOnlySetting();
void SetSkipReadOnlySetting(bool on);

// The file keeping the messages shown so far in the game in `gameDir`.
std::string ReadMessagesFile(const std::string& gameDir);

// The messages shown in one game, read from its file and added to it.
class ReadMessages {
 public:
  // Reads what the game's file holds; its folder is made when missing.
  void Load(const std::string& gameDir);
  // True the first time `number` is seen; it is kept in the file then.
  bool Add(int32_t number);

 private:
  std::set<int32_t> read_;
  std::string file_;
};

}  // namespace polmea
