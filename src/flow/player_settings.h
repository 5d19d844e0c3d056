#pragma once
// The program's settings by name: one table that the headless `setting`
// event, the state JSON and the desktop's settings file all read, so a
// setting is named and ranged once.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/player_settings.h"

namespace polmea {

struct Game;

struct SettingRow {
  std::string_view name;   // as the events language and the settings file name it
  std::string_view usage;  // its values: "on|off", "PERCENT", "music|effects|voices|all N"
};

std::span<const SettingRow> SettingRows();

// `NAME VALUE` (the words after `setting`): empty when it is set, else what
// is wrong with it.
std::string SetSetting(PlayerSettings& settings, const std::vector<std::string>& words);

// The same, applied to a running game: what a setting changes now (a
// volume in the mixer) changes at once, and a switch or volume the player
// changed raises its notice.
std::string SetSetting(Game& g, const std::vector<std::string>& words);

// What the settings change outside the game's own steps (the volumes in
// the mixer), brought in line with g.settings: after a change of the whole
// set, as the desktop's dialog and start make.
void ApplySettings(Game& g);

// Every setting as the words that `SetSetting` takes back ("volume music",
// "40"), in table order: what the desktop keeps for the user.
std::vector<std::pair<std::string, std::string>> SettingValues(const PlayerSettings& settings);

// The settings as one JSON object, by name.
std::string SettingsJson(const PlayerSettings& settings);

}  // namespace polmea
