// SPDX-License-Identifier: GPL-3.0-or-later
// The explorer's player: the headless host driven by the same event lines
// an events file holds, so that what it writes down replays as it played.
// It lets the game run until the player is asked something, answers what
// needs no deciding (a message is clicked on, the title's "はじめから" is
// taken), and stops where a decision is to be made.

#include <algorithm>
#include <cstring>
#include <memory>

#include "core/engine_flags.h"
#include "core/game.h"
#include "core/tasks.h"
#include "hosts/headless/events_file.h"
#include "hosts/headless/headless_host.h"
#include "hosts/headless/headless_run.h"
#include "hosts/headless/verbs.h"
#include "map/place_name.h"
#include "map/town_map.h"
#include "menus/title_menu.h"
#include "platform/utf.h"
#include "script/command_table.h"
#include "text/choice.h"
#include "tools/routes.h"

namespace polmea::routes {

namespace {

// Longest a single wait may run: what `until task N` allows by default, so
// that every line written replays as it was played.
constexpr uint64_t kWaitTicks = 100000;
// Where a click that only goes on is given: on the picture, off the window's
// buttons and the choice rows.
constexpr int kGoOnX = 100, kGoOnY = 100;
constexpr int kTitlePicture = 80, kTitleSheet = 86, kTitleTrack = 1;
constexpr int kMapVariants = 3;

bool PlayerWaits(int32_t task) {
  switch (task) {
    case kTaskMessageWait:
    case kTaskChoiceWait:
    case kTaskMapWait:
    case kTaskTitleWait:
    case kTaskPressWait:
    case kTaskFullViewWait:
    case kTaskScriptStopped: return true;
    default: return false;
  }
}

// A map pick's point: the place's centre, or the first point of its area
// that the map's own test gives to it when a later place covers the centre.
bool PlacePoint(const GameState& s, const MapPlace& p, int& x, int& y) {
  x = (p.left + p.right) / 2;
  y = (p.top + p.bottom) / 2;
  if (PlaceAt(s, x, y) == p.n) return true;
  for (y = p.top; y <= p.bottom; ++y)
    for (x = p.left; x <= p.right; ++x)
      if (PlaceAt(s, x, y) == p.n) return true;
  return false;
}

}  // namespace

class Player {
 public:
  Player() : host_(16, kDefaultMaxTicks, noEvents_, std::filesystem::current_path()) {}

  void Start(const std::filesystem::path& game, const std::filesystem::path& saveDir) {
    host_.Run(game.string(), saveDir.string());
    ObserveMarks();
  }

  Segment Play(int from, int option) {
    seg_ = Segment{};
    seg_.from = from;
    seg_.option = option;
    const uint64_t start = host_.Ticks();
    try {
      if (!host_.session().game().started) {
        const auto& boxes = host_.Shown().messageBoxes;
        Dead("the game cannot start" + (boxes.empty() ? std::string() : ": " + boxes.back()));
      } else {
        if (option >= 0) Answer(option);
        PlayOn();
      }
    } catch (const RunFailure& f) {
      Dead("the run stopped: " + f.message);
    }
    seg_.ticks = host_.Ticks() - start;
    return std::move(seg_);
  }

 private:
  GameState& St() { return host_.session().game().st; }

  // One line of the events language, run as a file's line would be.
  void Line(const std::string& text) {
    seg_.lines.push_back(text);
    inLine_ = true;
    RunVerb(host_, EventLine{static_cast<int>(seg_.lines.size()), *SplitWords(text)});
    Observe();
    inLine_ = false;
  }

  void Click(int x, int y) {
    Line("click " + std::to_string(x) + " " + std::to_string(y));
    Line("ticks 1");
  }

  // Ticks until `stop` holds, written as the `until task` line that stops
  // there: the first tick at which the task is one the player waits in.
  template <typename Stop>
  bool RunUntil(Stop stop) {
    for (uint64_t n = 0; !stop(); ++n) {
      if (n >= kWaitTicks || host_.Closed()) {
        seg_.lines.push_back("ticks " + std::to_string(n));
        return false;
      }
      host_.RunTick();
      Observe();
    }
    return true;
  }

  void PlayOn() {
    for (;;) {
      if (host_.Closed()) return Dead("the game closed");
      const int32_t task = St().TaskNo;
      if (!PlayerWaits(task)) {
        if (!RunUntil([&] { return PlayerWaits(St().TaskNo) || host_.Closed(); }))
          return Dead(host_.Closed() ? "the game closed"
                                     : "nothing waits for the player for " + std::to_string(kWaitTicks) + " ticks");
        if (!host_.Closed()) seg_.lines.push_back("until task " + std::to_string(St().TaskNo));
        continue;
      }
      if (!Waiting(task)) return;
    }
  }

  // The player is asked something: false when the segment ends here.
  bool Waiting(int32_t task) {
    GameState& s = St();
    switch (task) {
      case kTaskScriptStopped: return Dead("the script stopped at position " + std::to_string(s.Save.ScriptPos)), false;
      case kTaskTitleWait:
        if (storyStarted_) return Ending(), false;
        storyStarted_ = true;
        Click(kTitleHotArea.x + kTitleHotArea.w / 2, kTitleHotArea.y + 21);
        return true;
      case kTaskChoiceWait: return ChoicePoint(), false;
      case kTaskMapWait: return MapPoint(), false;
      case kTaskMessageWait:
        if (s.CmdP2 >= 0 && s.CmdP3 != 0) return Point(PointKind::TimedMessage, s.Save.CurrentMessage,
                                                       {"clicked in time", "left until its time ran out"}), false;
        if (s.CmdP2 >= 0) return Click(kGoOnX, kGoOnY), true;
        if (s.CmdP3 != 0) return WaitOut(), true;
        return Dead("no click ends message " + std::to_string(s.Save.CurrentMessage) + " and no time is set"), false;
      default: return Click(kGoOnX, kGoOnY), true;
    }
  }

  void WaitOut() {
    const int32_t task = St().TaskNo;
    if (RunUntil([&] { return St().TaskNo != task || host_.Closed(); }) && !host_.Closed())
      seg_.lines.push_back("until task " + std::to_string(St().TaskNo));
  }

  void ChoicePoint() {
    GameState& s = St();
    seg_.messages.insert(s.CmdP1);
    if (s.SelectCount < 1) return Dead("choice " + std::to_string(s.CmdP1) + " offers nothing to pick");
    std::vector<std::string> labels;
    for (int k = 1; k <= s.SelectCount; ++k) labels.push_back(std::to_string(k) + ": " + ToUtf8(s.SelectTexts[k]));
    Point(PointKind::Choice, s.CmdP1, labels);
  }

  void MapPoint() {
    const GameState& s = St();
    std::vector<std::string> labels;
    picks_.clear();
    for (const MapPlace& p : kMapPlaces) {
      int x = 0, y = 0;
      if (s.Flg(kFlgPlaceOpenBase + p.n) == 0 || !PlacePoint(s, p, x, y)) continue;
      picks_.push_back({x, y});
      labels.push_back(ToUtf8(GetPlaceName(p.n)));
    }
    if (labels.empty()) return Dead("no place is open on the map");
    Point(PointKind::Map, mapVariant_, labels);
  }

  void Point(PointKind kind, int entry, std::vector<std::string> labels) {
    const GameState& s = St();
    pointKind_ = kind;
    Step step{Step::Point, s.Save.ScriptPos, backdrop_, s.Flg(kFlgPlace), entry};
    seg_.steps.push_back(step);
    End& e = seg_.end;
    e.kind = End::Point;
    e.point = kind;
    e.position = s.Save.ScriptPos;
    e.entry = entry;
    e.options = std::move(labels);
    e.key = Key(kind);
  }

  void Answer(int option) {
    switch (pointKind_) {
      case PointKind::Choice: return Click(320, ChoiceRow(option + 1).y + 16);
      case PointKind::Map: return Click(picks_[static_cast<size_t>(option)].first, picks_[static_cast<size_t>(option)].second);
      case PointKind::TimedMessage:
        if (option == 0) return Click(kGoOnX, kGoOnY);
        return WaitOut();
    }
  }

  // What decides the story from here: the save record (flags, position,
  // calls, banks, switches, scene), the system flags, the task and the
  // command under way with its parameters, the random generator. Left out:
  // the clock, the music's position, the message log and the seen marks,
  // which change how long things take or what the albums show, not where
  // the story goes.
  std::string Key(PointKind kind) {
    const GameState& s = St();
    SaveRecord r = s.Save;
    for (int i = std::max(0, r.ReturnDepth); i < kReturnSlots; ++i) r.ReturnStack[i] = 0;
    std::string key(reinterpret_cast<const char*>(&r), sizeof r);
    key.append(reinterpret_cast<const char*>(s.System.SystemFlg), sizeof s.System.SystemFlg);
    const int32_t extra[] = {static_cast<int32_t>(kind), s.TaskNo, s.CmdCode, s.CmdP1, s.CmdP2, s.CmdP3,
                             s.CmdP4, s.CmdP5, s.CmdP6, static_cast<int32_t>(s.RandomState), s.TextWindowUp,
                             s.SelectCount, mapVariant_};
    key.append(reinterpret_cast<const char*>(extra), sizeof extra);
    return key;
  }

  void Ending() {
    seg_.steps.push_back({Step::Ending, 0, endBackdrop_, 0, lastMessage_});
    seg_.end.kind = End::Ending;
    seg_.end.lastMessage = lastMessage_;
    seg_.end.backdrop = endBackdrop_;
  }

  void Dead(const std::string& reason) {
    seg_.steps.push_back({Step::DeadEnd, St().Save.ScriptPos, 0, 0, 0});
    seg_.end = End{};
    seg_.end.kind = End::DeadEnd;
    seg_.end.position = St().Save.ScriptPos;
    seg_.end.reason = reason;
  }

  void ObserveMarks() {
    const SystemRecord& sys = St().System;
    for (int k = 0; k < kCgCount; ++k)
      if (sys.CgSeen[k] && !cgSeen_[k]) seg_.pictures.insert(kCgFirst + k), cgSeen_[k] = 1;
    for (int k = 0; k < kTrackCount; ++k)
      if (sys.BgmHeard[k] && !bgmHeard_[k]) seg_.tracks.insert(k + 1), bgmHeard_[k] = 1;
  }

  // After every tick: what the screen and the speakers have now.
  void Observe() {
    const GameState& s = St();
    const SaveRecord& r = s.Save;
    if (s.CmdCode == kCmdTitle) {
      if (backdrop_ != kTitlePicture) endBackdrop_ = backdrop_;
      backdrop_ = kTitlePicture;
      seg_.pictures.insert({kTitlePicture, kTitleSheet});
      seg_.tracks.insert(kTitleTrack);
    } else if (s.CmdCode == CommandCode("map")) {
      mapVariant_ = s.CmdP1 >= 0 && s.CmdP1 < kMapVariants ? s.CmdP1 : 0;
      backdrop_ = kFirstMapPicture + mapVariant_;
      seg_.pictures.insert(backdrop_);
    } else if (s.CmdCode == CommandCode("show")) {
      backdrop_ = r.BgPicture;
    }
    if (r.BgPicture > 0) seg_.pictures.insert(r.BgPicture);
    for (int32_t c : {r.Char1Picture, r.Char2Picture})
      if (c > 0) seg_.pictures.insert({c, c + 1});
    if (r.Flg[kFlgMusicTrack - 1] > 0) seg_.tracks.insert(r.Flg[kFlgMusicTrack - 1]);
    ObserveMarks();
    if (r.CurrentMessage != shownMessage_) {
      shownMessage_ = r.CurrentMessage;
      if (shownMessage_ > 0) {
        lastMessage_ = shownMessage_;
        seg_.messages.insert(shownMessage_);
        seg_.steps.push_back({Step::Message, shownMessage_, backdrop_, r.Flg[kFlgPlace - 1], 0});
      }
    }
    const auto& boxes = host_.Shown().messageBoxes;
    for (; boxesSeen_ < boxes.size(); ++boxesSeen_) {
      seg_.boxes.push_back({boxes[boxesSeen_], r.ScriptPos, lastMessage_, seg_.lines.size() - (inLine_ ? 1 : 0)});
      seg_.steps.push_back({Step::Box, static_cast<int>(seg_.boxes.size() - 1), 0, 0, 0});
    }
  }

  // The explorer plays by verbs of its own; the host reads no file.
  EventsReader noEvents_;
  HeadlessHost host_;
  Segment seg_;
  bool inLine_ = false;
  bool storyStarted_ = false;
  int32_t shownMessage_ = 0, lastMessage_ = 0;
  int backdrop_ = 0, endBackdrop_ = 0, mapVariant_ = 0;
  PointKind pointKind_ = PointKind::Choice;
  std::vector<std::pair<int, int>> picks_;
  uint8_t cgSeen_[kCgCount] = {};
  uint8_t bgmHeard_[kTrackCount] = {};
  size_t boxesSeen_ = 0;
};

Player* StartPlayer(const std::filesystem::path& game, const std::filesystem::path& saveDir) {
  auto p = std::make_unique<Player>();
  p->Start(game, saveDir);
  return p.release();
}

Segment PlaySegment(Player& p, int from, int option) { return p.Play(from, option); }

}  // namespace polmea::routes
