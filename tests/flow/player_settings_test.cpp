// SPDX-License-Identifier: GPL-3.0-or-later
#include "flow/player_settings.h"

#include <gtest/gtest.h>

namespace polmea {
namespace {

// Settings make a round trip through text here: SettingValues lists a changed object as names and
// values, SetSetting applies them to a fresh object, and SettingsJson serves to compare the two.
// The second test gives SetSetting one word list per fresh object, with numbers at and just past
// the limits, and takes an empty returned string as success.
TEST(PlayerSettings, EveryStoredValueReadsBackAsItWas) {
  PlayerSettings changed;
  changed.textSpeedPercent = 250;
  changed.autoForward = true;
  changed.autoForwardDelayMs = 0;
  changed.volumeMusic = 0;
  changed.volumeEffects = 7;
  changed.volumeVoices = 99;
  changed.volumeAll = 50;
  changed.speech = true;
  changed.speechVoiced = true;
  changed.confirm = false;
  changed.skipReadOnly = true;
  PlayerSettings read;
  for (const auto& [name, value] : SettingValues(changed)) {
    std::vector<std::string> words;
    // Cutting at the first space turns a name like "volume music" with value "0" into {"volume",
    // "music", "0"}, the word list SetSetting takes. A name without a space stays one word.
    size_t space = name.find(' ');
    words.push_back(name.substr(0, space));
    if (space != std::string::npos) words.push_back(name.substr(space + 1));
    words.push_back(value);
    EXPECT_EQ(SetSetting(read, words), "") << name;
  }
  EXPECT_EQ(SettingsJson(read), SettingsJson(changed));
  // Without this, a SettingsJson that left the values out would pass the comparison above.
  EXPECT_NE(SettingsJson(read), SettingsJson(PlayerSettings{}));
}

TEST(PlayerSettings, AValueOutOfRangeIsRefusedAndChangesNothing) {
  struct Case {
    std::vector<std::string> words;
    bool ok;
  };
  const Case cases[] = {
      {{"textspeed", "10"}, true},         {{"textspeed", "1000"}, true},    {{"textspeed", "9"}, false},
      {{"textspeed", "1001"}, false},      {{"textspeed", "fast"}, false},   {{"volume", "all", "0"}, true},
      {{"volume", "voices", "100"}, true}, {{"volume", "music", "-1"}, false}, {{"volume", "bass", "5"}, false},
      {{"volume", "music"}, false},        {{"autoforward", "on"}, true},    {{"autoforward", "1"}, false},
      {{"autoforward-delay", "60000"}, true}, {{"autoforward-delay", "60001"}, false},
      {{"confirm", "off", "now"}, false},  {{"nothing", "on"}, false},       {{}, false},
  };
  for (const Case& c : cases) {
    PlayerSettings s;
    const std::string before = SettingsJson(s);
    const std::string err = SetSetting(s, c.words);
    EXPECT_EQ(err.empty(), c.ok) << (c.words.empty() ? "(none)" : c.words[0]) << ": " << err;
    if (!c.ok) {
      EXPECT_EQ(SettingsJson(s), before);
    }
  }
}

}  // namespace
}  // namespace polmea
