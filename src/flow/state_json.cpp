// SPDX-License-Identifier: GPL-3.0-or-later
#include "flow/state_json.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "core/game.h"
#include "flow/player_settings.h"
#include "flow/popup_menu.h"
#include "sound/sound.h"

namespace polmea {

// Writes the live game and host state out as one JSON text, and tests single values of that state
// against a line of words. StateJson appends to one stream in a fixed order, with the commas
// between fields written inside the literals, so a field added or removed must bring its own comma
// along. Text taken from sound, menus and the host passes through JsonString, which escapes it;
// number tables pass through JsonArray. CheckExpectation reads the game directly rather than the
// JSON, and uses ParseInt for its numbers.
std::string JsonString(const std::string& s) {
  std::string out = "\"";
  // Taken as unsigned, so UTF-8 bytes from 0x80 up stay above the 0x20 test and are copied
  // unchanged; a signed char would make them negative and escape them.
  for (unsigned char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

namespace {

// Values 1, 0, 2 give [1,0,2]; a count of zero gives [].
template <typename T>
std::string JsonArray(const T* values, size_t count) {
  std::string out = "[";
  for (size_t i = 0; i < count; ++i) {
    if (i) out += ",";
    out += std::to_string(static_cast<long long>(values[i]));
  }
  return out + "]";
}

}  // namespace

bool ParseInt(const std::string& s, long long& v) {
  try {
    size_t used = 0;
    v = std::stoll(s, &used, 10);
    // stoll stops at the first character that is no digit, so "12x" uses 2 of 3 characters and is
    // refused, though v then already holds 12. With no digits or a number out of range it throws,
    // and v keeps its old value.
    return used == s.size();
  } catch (...) {
    return false;
  }
}

std::vector<MenuItem> AllMenuItems() {
  std::vector<MenuItem> items;
  // Relies on the enum values from Skip to Quit being consecutive.
  for (int i = static_cast<int>(MenuItem::Skip); i <= static_cast<int>(MenuItem::Quit); ++i)
    items.push_back(static_cast<MenuItem>(i));
  for (MenuItem (*slotItem)(int) : {SaveItem, LoadItem, TitleLoadItem})
    for (int slot = 1; slot <= kSlotCount; ++slot) items.push_back(slotItem(slot));
  return items;
}

std::string StateJson(Game& g, const HostState& host) {
  const GameState& s = g.st;
  const SystemRecord& sys = s.System;
  // Taken once, so the music, effect and voice fields below describe the same moment.
  SoundReport snd = ReportSound(g);
  std::ostringstream j;
  auto b = [](bool v) { return v ? "true" : "false"; };
  j << "{\n";
  j << "\"tick\":" << host.ticks << ",\n\"time_ms\":" << host.timeMs << ",\n";
  j << "\"TaskNo\":" << s.TaskNo << ",\n\"NextTaskNo\":" << s.NextTaskNo << ",\n";
  j << "\"ScriptPos\":" << s.Save.ScriptPos << ",\n\"ReturnDepth\":" << s.Save.ReturnDepth << ",\n";
  j << "\"Flg\":" << JsonArray(s.Save.Flg, kFlagCount) << ",\n";
  j << "\"SystemFlg\":" << JsonArray(sys.SystemFlg, kFlagCount) << ",\n";
  // Element 0 of the log is left out: the array written starts at element 1.
  j << "\"MsgLog\":" << JsonArray(s.MsgLog.data() + 1, kMsgLogSize) << ",\n";
  j << "\"MsgLogPos\":" << s.MsgLogPos << ",\n\"ShowingLog\":" << int(s.ShowingLog) << ",\n";
  j << "\"TextWindowUp\":" << int(s.TextWindowUp) << ",\n\"TextWindowVisible\":" << int(s.TextWindowVisible)
    << ",\n\"SelectWindowVisible\":" << int(s.SelectWindowVisible) << ",\n";
  j << "\"SelectCount\":" << s.SelectCount << ",\n";
  j << "\"CgSeen\":" << JsonArray(sys.CgSeen, kCgCount) << ",\n";
  j << "\"BgmHeard\":" << JsonArray(sys.BgmHeard, kTrackCount) << ",\n";
  // The extras: the character row whose album is open and its page, and the
  // track last chosen in the music album.
  j << "\"AlbumGroup\":" << s.AlbumGroup << ",\n\"AlbumPage\":" << s.AlbumPage << ",\n\"LastTrack\":" << s.LastTrack
    << ",\n";
  // The int casts make the stream write digits even where a field is a byte type, which it would
  // otherwise write as a character.
  j << "\"options\":{\"MsgSpeedNormal\":" << int(sys.MsgSpeedNormal) << ",\"EffectOn\":" << int(sys.EffectOn)
    << ",\"FullScreenOn\":" << int(sys.FullScreenOn) << ",\"VoiceOn\":" << int(sys.VoiceOn)
    << ",\"BgmOn\":" << int(sys.BgmOn) << ",\"SeOn\":" << int(sys.SeOn) << "},\n";
  j << "\"music\":{\"playing\":" << b(snd.music_playing) << ",\"file\":" << JsonString(snd.music_file)
    << ",\"position_tenths\":" << snd.music_position_tenths << ",\"volume\":" << snd.music_volume << "},\n";
  j << "\"se\":[";
  for (int c = 0; c < 3; ++c)
    j << (c ? "," : "") << "{\"playing\":" << b(snd.se[c].playing) << ",\"file\":" << JsonString(snd.se[c].file)
      << ",\"looped\":" << b(snd.se[c].looped) << "}";
  j << "],\n";
  j << "\"voice\":{\"playing\":" << b(snd.voice.playing) << ",\"file\":" << JsonString(snd.voice.file) << "},\n";
  j << "\"popup_attached\":" << b(host.popupAttached) << ",\n\"cursor_visible\":" << b(host.cursorVisible) << ",\n";
  j << "\"close_enabled\":" << b(host.closeEnabled) << ",\n\"fullscreen\":" << b(host.fullscreen) << ",\n";
  const SaveRecord& r = s.Save;
  j << "\"SkipArmed\":" << int(r.SkipArmed) << ",\"SkipLabel\":" << r.SkipLabel
    << ",\"PlaceNameOn\":" << int(r.PlaceNameOn) << ",\"CtrlSkipOn\":" << int(r.CtrlSkipOn)
    << ",\"SaveAllowed\":" << int(r.SaveAllowed) << ",\"LoadAllowed\":" << int(r.LoadAllowed)
    << ",\"CursorOn\":" << int(r.CursorOn) << ",\"PopupMenuOn\":" << int(r.PopupMenuOn)
    << ",\"Bank2Script\":" << r.Bank2Script << ",\"Bank3Script\":" << r.Bank3Script << ",\n";
  j << "\"menu_items\":{";
  bool first = true;
  for (MenuItem item : AllMenuItems()) {
    // Set afresh for each item, so one the host leaves untouched is written with an empty caption
    // and as enabled, not with the values of the item before.
    std::string caption;
    bool enabled = true;
    host.menuItem(item, caption, enabled);
    j << (first ? "" : ",") << "\n " << JsonString(MenuItemName(item)) << ":{\"caption\":" << JsonString(caption)
      << ",\"enabled\":" << b(enabled) << "}";
    first = false;
  }
  j << "},\n";
  j << "\"message_boxes\":[";
  for (size_t i = 0; i < host.messageBoxes.size(); ++i) j << (i ? "," : "") << JsonString(host.messageBoxes[i]);
  j << "],\n\"notices\":[";
  for (size_t i = 0; i < host.notices.size(); ++i) j << (i ? "," : "") << JsonString(host.notices[i]);
  // Goes in unquoted, so SettingsJson has to return a complete JSON value.
  j << "],\n\"settings\":" << SettingsJson(g.settings) << ",\n";
  j << "\"lang\":" << (g.translation ? JsonString(g.translation->lang) : std::string("null")) << "\n}\n";
  return j.str();
}


std::string CheckExpectation(const Game& g, const std::vector<std::string>& w) {
  // Position of the operator: "expect flag 12 == 1" has it at 3, "expect pos != 0" at 2.
  size_t op = (w.size() >= 2 && (w[1] == "flag" || w[1] == "sysflag")) ? 3 : 2;
  long long want = 0, index = 0;
  // The word count is tested first; the later tests index into w and depend on it.
  if (w.size() != op + 2 || (w[op] != "==" && w[op] != "!=") || !ParseInt(w[op + 1], want) ||
      (op == 3 && !ParseInt(w[2], index)))
    return "expect WHAT == V, with WHAT one of task, pos, flag N, sysflag N, music";
  long long have = 0;
  const GameState& s = g.st;
  if (w[1] == "task") {
    have = s.TaskNo;
  } else if (w[1] == "pos") {
    have = s.Save.ScriptPos;
  } else if (w[1] == "flag" || w[1] == "sysflag") {
    // Checked while still a long long, before the casts to int could cut a huge index down to a
    // valid one.
    if (index < 1 || index > kFlagCount) return "flag index must be 1 to 512";
    have = w[1] == "flag" ? s.Flg(static_cast<int>(index)) : s.SystemFlg(static_cast<int>(index));
  } else if (w[1] == "music") {
    // The number of the track that plays, 0 when none does.
    SoundReport r = ReportSound(g);
    if (r.music_playing) {
      // The digits after the last M are the track: a name ending in "M07" gives 7. A name without
      // an M leaves 0, as when nothing plays.
      size_t m = r.music_file.find_last_of("Mm");
      if (m != std::string::npos) have = std::atoll(r.music_file.c_str() + m + 1);
    }
  } else {
    return "cannot expect \"" + w[1] + "\"";
  }
  const bool holds = w[op] == "==" ? have == want : have != want;
  if (holds) return {};
  // With flag 12 at 0, "expect flag 12 == 1" gives "expected flag 12 == 1, but it is 0".
  return "expected " + w[1] + (op == 3 ? " " + w[2] : "") + " " + w[op] + " " + w[op + 1] + ", but it is " +
         std::to_string(have);
}

}  // namespace polmea
