/*
 * Turns setting words into fields of PlayerSettings, and those fields back into words or JSON. A
 * change is parsed into a copy, which replaces the settings only once the whole value is accepted;
 * otherwise the caller gets a text saying what was wrong. The overload for a running game goes
 * through the same parse, then sends the volumes to the mixer and raises the notice, so neither
 * happens for a refused value. SettingsJson is built on SettingValues, so the two agree on names
 * and values.
 */
#include "flow/player_settings.h"

#include <array>

#include "core/game.h"
#include "core/notices.h"
#include "flow/state_json.h"

namespace polmea {

namespace {

// The usage texts only inform; the limits themselves are enforced in Parse, so a range changed in
// one place must be changed in the other. A row with no matching branch in Parse would have every
// value refused, and a name known only to Parse is turned away earlier by RowByName.
constexpr std::array kRows = {
    SettingRow{"textspeed", "PERCENT (10 to 1000; 100 is the game's timing)"},
    SettingRow{"autoforward", "on|off"},
    SettingRow{"autoforward-delay", "MS (0 to 60000)"},
    SettingRow{"volume", "music|effects|voices|all N (0 to 100)"},
    SettingRow{"speech", "on|off"},
    SettingRow{"speech-voiced", "on|off"},
    SettingRow{"confirm", "on|off"},
    SettingRow{"skip-read-only", "on|off"},
};

bool ParseOnOff(const std::string& word, bool& out) {
  if (word != "on" && word != "off") return false;
  out = word == "on";
  return true;
}

// The bounds are checked on the wide value before it is narrowed to int, and `out` keeps its old
// value on failure.
bool ParseRange(const std::string& word, long long lo, long long hi, int& out) {
  long long v = 0;
  if (!ParseInt(word, v) || v < lo || v > hi) return false;
  out = static_cast<int>(v);
  return true;
}

// The pointer leads into `s` itself, so it is good only as long as that object is.
int* VolumeByName(PlayerSettings& s, const std::string& channel) {
  if (channel == "music") return &s.volumeMusic;
  if (channel == "effects") return &s.volumeEffects;
  if (channel == "voices") return &s.volumeVoices;
  if (channel == "all") return &s.volumeAll;
  return nullptr;
}

bool* SwitchByName(PlayerSettings& s, const std::string& name) {
  if (name == "autoforward") return &s.autoForward;
  if (name == "speech") return &s.speech;
  if (name == "speech-voiced") return &s.speechVoiced;
  if (name == "confirm") return &s.confirm;
  if (name == "skip-read-only") return &s.skipReadOnly;
  return nullptr;
}

const SettingRow* RowByName(const std::string& name) {
  for (const SettingRow& r : kRows)
    if (r.name == name) return &r;
  return nullptr;
}

// Whether the words after the name are a value of `name`; sets it when so.
bool Parse(PlayerSettings& s, const std::string& name, const std::vector<std::string>& w) {
  // Volume alone takes a channel before its number: "volume music 40" is three words, with the 40
  // in w[2]. The other settings take exactly two words, so an extra word makes them fail.
  if (name == "volume") {
    int* v = w.size() == 3 ? VolumeByName(s, w[1]) : nullptr;
    return v && ParseRange(w[2], 0, 100, *v);
  }
  if (w.size() != 2) return false;
  if (name == "textspeed") return ParseRange(w[1], 10, 1000, s.textSpeedPercent);
  if (name == "autoforward-delay") return ParseRange(w[1], 0, 60000, s.autoForwardDelayMs);
  bool* on = SwitchByName(s, name);
  return on && ParseOnOff(w[1], *on);
}

}  // namespace

std::span<const SettingRow> SettingRows() { return kRows; }

std::string SetSetting(PlayerSettings& settings, const std::vector<std::string>& words) {
  if (words.empty()) return "setting NAME VALUE";
  const SettingRow* row = RowByName(words[0]);
  if (!row) return "no setting named \"" + words[0] + "\"";
  // Working on a copy means a refused value leaves the caller's settings as they were.
  PlayerSettings changed = settings;
  if (!Parse(changed, words[0], words)) return "setting " + std::string(row->name) + " " + std::string(row->usage);
  settings = changed;
  return {};
}

namespace {

// What the player hears of a change they made: the switches and volumes a
// key or a slider changes while playing.
void NoticeSetting(Game& g, const std::vector<std::string>& words) {
  const PlayerSettings& s = g.settings;
  const std::string& name = words[0];
  if (name == "autoforward") RaiseNotice(g, s.autoForward ? Notice::AutoForwardOn : Notice::AutoForwardOff);
  if (name == "skip-read-only") RaiseNotice(g, s.skipReadOnly ? Notice::SkipReadOnlyOn : Notice::SkipReadOnlyOff);
  if (name != "volume") return;
  const std::string& channel = words[1];
  // Parse has let through four channel names only, so what is left after these three is "all".
  const Notice n = channel == "music"     ? Notice::VolumeMusic
                   : channel == "effects" ? Notice::VolumeEffects
                   : channel == "voices"  ? Notice::VolumeVoices
                                          : Notice::VolumeAll;
  // VolumeByName cannot give null here, since the same channel name was found when the words were
  // parsed.
  RaiseNotice(g, n, *VolumeByName(g.settings, channel));
}

}  // namespace

void ApplySettings(Game& g) {
  const PlayerSettings& s = g.settings;
  g.mixer.SetPlayerVolumes(s.volumeMusic, s.volumeEffects, s.volumeVoices, s.volumeAll);
}

std::string SetSetting(Game& g, const std::vector<std::string>& words) {
  std::string err = SetSetting(g.settings, words);
  if (!err.empty()) return err;
  ApplySettings(g);
  NoticeSetting(g, words);
  return {};
}

// A volume's name holds two words, so the pair ("volume music", "40") has to be split into three
// words before SetSetting accepts it. A new setting needs its entry here as well as a row in kRows
// and a branch in Parse.
std::vector<std::pair<std::string, std::string>> SettingValues(const PlayerSettings& s) {
  auto onOff = [](bool on) { return std::string(on ? "on" : "off"); };
  return {
      {"textspeed", std::to_string(s.textSpeedPercent)},
      {"autoforward", onOff(s.autoForward)},
      {"autoforward-delay", std::to_string(s.autoForwardDelayMs)},
      {"volume music", std::to_string(s.volumeMusic)},
      {"volume effects", std::to_string(s.volumeEffects)},
      {"volume voices", std::to_string(s.volumeVoices)},
      {"volume all", std::to_string(s.volumeAll)},
      {"speech", onOff(s.speech)},
      {"speech-voiced", onOff(s.speechVoiced)},
      {"confirm", onOff(s.confirm)},
      {"skip-read-only", onOff(s.skipReadOnly)},
  };
}

std::string SettingsJson(const PlayerSettings& s) {
  std::string out = "{";
  bool first = true;
  for (const auto& [name, value] : SettingValues(s)) {
    // Whatever is not on or off goes out unquoted as a number: textspeed 100 gives "textspeed":100
    // and speech on gives "speech":true. A setting with other words for values would need quoting
    // here.
    const bool number = value != "on" && value != "off";
    out += (first ? "" : ",") + JsonString(name) + ":" + (number ? value : value == "on" ? "true" : "false");
    first = false;
  }
  return out + "}";
}

}  // namespace polmea
