// SPDX-License-Identifier: GPL-3.0-or-later
#include "flow/self_voicing.h"

#include "core/game.h"
#include "core/tasks.h"
#include "flow/spoken_names.h"
#include "map/place_name.h"
#include "map/town_map.h"
#include "menus/bgm_album.h"
#include "menus/cg_album.h"
#include "menus/extras_menu.h"
#include "menus/title_menu.h"
#include "platform/speech.h"
#include "platform/utf.h"
#include "sound/sound.h"
#include "text/choice.h"
#include "text/message_archive.h"
#include "text/window_buttons.h"

namespace polmea {

namespace {

constexpr char16_t kFullWidthSpace = u'\u3000';
constexpr std::u16string_view kNameOpen = u"【";
constexpr std::u16string_view kNameClose = u"】";

// Gives a view into the caller's text without copying it. A line of nothing but spaces comes out
// empty, and JoinLine then ignores it.
std::u16string_view Trimmed(std::u16string_view line) {
  while (!line.empty() && (line.front() == kFullWidthSpace || line.front() == u' ')) line.remove_prefix(1);
  while (!line.empty() && (line.back() == kFullWidthSpace || line.back() == u' ')) line.remove_suffix(1);
  return line;
}

// Lines of Japanese run on without a break; lines of a half-width text need
// the space their break stood for.
void JoinLine(std::u16string& out, std::u16string_view line) {
  if (line.empty()) return;
  // The space goes in only when the characters on both sides of the break are ASCII: "the" and
  // "end" become "the end", while a Japanese character on either side joins directly.
  if (!out.empty() && out.back() < 0x80 && line.front() < 0x80) out += u' ';
  out += line;
}

// The task a screen is in, with an effect that leads to a task counted as
// that task: a message brought in by a dissolve has appeared as much as one
// typed straight into the window.
int32_t Phase(const GameState& s) {
  // During a dissolve whose NextTaskNo is kTaskTypeMessage the phase is already kTaskTypeMessage,
  // so the message is not taken for new again when the effect ends.
  const bool effect = s.TaskNo == kTaskDissolve || s.TaskNo == kTaskCrossFade || s.TaskNo == kTaskQuake;
  return effect ? s.NextTaskNo : s.TaskNo;
}

bool Reading(int32_t phase) { return phase == kTaskMessageWait || phase == kTaskChoiceWait; }

std::string Number(int n) { return std::to_string(n); }

// Buttons count from 1, hence the index b - 1. `count` is how many buttons the window has just now
// and must not exceed the three ids.
std::string WindowButtonWords(const GameState& s, int count) {
  static constexpr const char* kIds[] = {"window.save", "window.back", "window.skip"};
  const int b = WindowButtonUnderMouse(s, count);
  return b >= 1 && b <= count ? SpokenName(kIds[b - 1]) : std::string();
}

// Looks the pointer up twice: first among the rectangles of all places, open or not, then through
// PlaceAt, which tells whether the place answers now. One that is hit but does not answer is
// spoken as closed, with its name.
std::string PlaceWords(const GameState& s) {
  const MapPlace* hit = nullptr;
  for (const MapPlace& p : kMapPlaces)
    if (PlaceArea(p).Contains({s.MouseX, s.MouseY})) hit = &p;
  if (!hit) return {};
  const std::string name = ToUtf8(GetPlaceName(hit->n));
  if (PlaceAt(s, s.MouseX, s.MouseY) == hit->n) return name;
  return SpokenName("map.closed", {{"place", name}});
}

std::string TitleWords(const GameState& s) {
  static constexpr const char* kIds[kTitleItems] = {"title.new", "title.load", "title.extras", "title.quit"};
  const int item = TitleItemAt(s.MouseX, s.MouseY);
  return item >= 1 && item <= kTitleItems ? SpokenName(kIds[item - 1]) : std::string();
}

std::string ExtrasWords(const GameState& s) {
  switch (ExtrasItemAt(s.MouseX, s.MouseY)) {
    case 1: return SpokenName("extras.characters");
    case 2: return SpokenName("extras.music");
    case 4: return SpokenName("extras.back");
    default: return {};
  }
}

std::string CharacterWords(const GameState& s) {
  const std::vector<Rect> areas = CharMenuHotAreas();
  // Row N is read from areas[N - 1], so CharMenuHotAreas must list the character rows first and in
  // order.
  for (int row = 1; row <= kCharacterRows; ++row)
    if (areas[row - 1].Contains({s.MouseX, s.MouseY}))
      return SpokenName(CharacterUnlocked(s, row) ? "characters.row" : "characters.locked", {{"n", Number(row)}});
  return CharMenuItemAt(s, s.MouseX, s.MouseY) == kCharMenuBack ? SpokenName("characters.back") : std::string();
}

std::string AlbumWords(const GameState& s) {
  // Slots come before the buttons, and a slot under the pointer always returns some words, empty
  // slots included. CgSlotPicture giving 0 or less marks a slot without a picture; only a real
  // picture number is looked up as seen.
  for (int slot = 1; slot <= kAlbumSlotsPerPage; ++slot) {
    if (!CgSlot(slot).Contains({s.MouseX, s.MouseY})) continue;
    const int32_t picture = CgSlotPicture(s, slot);
    const char* id = picture <= 0 ? "album.empty" : CgSeenMark(s, picture) ? "album.seen" : "album.unseen";
    return SpokenName(id, {{"n", Number(slot)}, {"count", Number(kAlbumSlotsPerPage)}});
  }
  switch (CgAlbumItemAt(s, s.MouseX, s.MouseY)) {
    case kCgAlbumBack: return SpokenName("album.back");
    case kCgAlbumPrevious: return SpokenName("album.previous");
    case kCgAlbumNext: return SpokenName("album.next");
    default: return {};
  }
}

std::string MusicWords(const GameState& s) {
  for (int track = 1; track <= kTrackCount; ++track)
    if (BgmPlate(track).Contains({s.MouseX, s.MouseY}))
      return SpokenName(s.System.BgmHeard[track - 1] ? "music.track" : "music.unheard", {{"n", Number(track)}});
  switch (BgmAlbumItemAt(s, s.MouseX, s.MouseY)) {
    case kBgmAlbumReplay: return SpokenName("music.replay");
    case kBgmAlbumStop: return SpokenName("music.stop");
    case kBgmAlbumBack: return SpokenName("music.back");
    default: return {};
  }
}

std::string ChoiceRowWords(const GameState& s) {
  // Rows are found by height alone. A row number outside 1 to SelectCount falls through to the
  // window's buttons.
  const int row = ChoiceRowAt(s.MouseY);
  if (row >= 1 && row <= s.SelectCount) return ToUtf8(s.SelectTexts[row]);
  return WindowButtonWords(s, kChoiceButtons);
}

std::string PointedWords(const GameState& s) {
  // Goes by the task itself and not by Phase, so nothing is pointed at while an effect is still
  // running.
  switch (s.TaskNo) {
    case kTaskMessageWait: return s.TextWindowVisible == 1 ? WindowButtonWords(s, kMessageWaitButtons) : "";
    case kTaskChoiceWait: return s.SelectWindowVisible == 1 ? ChoiceRowWords(s) : "";
    case kTaskMapWait: return PlaceWords(s);
    case kTaskTitleWait: return TitleWords(s);
    case kTaskExtrasWait: return ExtrasWords(s);
    case kTaskCharMenuWait: return CharacterWords(s);
    case kTaskCgAlbumWait: return AlbumWords(s);
    case kTaskBgmAlbumWait: return MusicWords(s);
    default: return {};
  }
}

// The message the window shows: one of the log while stepping back.
int32_t ShownMessage(const GameState& s) {
  // The log is read only at a position from 1 to kMsgLogSize; with any other the current message
  // stands in.
  if (s.ShowingLog && s.MsgLogPos >= 1 && s.MsgLogPos <= kMsgLogSize) return s.MsgLog[s.MsgLogPos];
  return s.Save.CurrentMessage;
}

// Log positions count from 1, so 0 can stand for being out of the log. Entering it, stepping
// within it and leaving it then each change the key.
int32_t LogKey(const GameState& s) { return s.ShowingLog ? s.MsgLogPos : 0; }

std::string ChoiceRowsWords(const GameState& s) {
  std::string rows;
  for (int k = 1; k <= s.SelectCount && k <= kMaxChoices; ++k) rows += (k > 1 ? "、" : "") + ToUtf8(s.SelectTexts[k]);
  return SpokenName("choice.rows", {{"rows", rows}});
}

}  // namespace

// Takes a first line in 【】 as the speaker and puts it ahead of the joined text: the lines 【A】 and
// "Hi" give "A、Hi".
std::string MessageWords(const Game& g, int32_t number) {
  const MessageText m = ShownMessage(g, number);
  std::u16string speaker, text;
  for (int i = 0; i < m.count; ++i) {
    const std::u16string_view line = Trimmed(m.lines[i]);
    // A bracketed line that is the whole message stays text, or nothing would be left to say. The
    // length test keeps an empty pair of brackets from counting as a name.
    const bool names = i == 0 && m.count > 1 && line.size() > 2 && line.starts_with(kNameOpen) &&
                       line.ends_with(kNameClose);
    if (names) speaker = line.substr(kNameOpen.size(), line.size() - kNameOpen.size() - kNameClose.size());
    else JoinLine(text, line);
  }
  if (speaker.empty()) return ToUtf8(text);
  return ToUtf8(speaker) + "、" + ToUtf8(text);
}

ScreenWords DescribeScreen(const Game& g) {
  const GameState& s = g.st;
  ScreenWords w;
  const int32_t phase = Phase(s);
  // The message still counts as shown while the choices are up, so a choice screen can give both
  // the message and its rows.
  const bool messageShown = s.TextWindowUp && s.Save.CurrentMessage > 0 &&
                            (phase == kTaskTypeMessage || phase == kTaskMessageWait || phase == kTaskShowChoice ||
                             phase == kTaskChoiceWait);
  if (messageShown) w.message = MessageWords(g, ShownMessage(s));
  if (phase == kTaskShowChoice || phase == kTaskChoiceWait)
    for (int k = 1; k <= s.SelectCount && k <= kMaxChoices; ++k) w.choices.push_back(ToUtf8(s.SelectTexts[k]));
  w.pointed = PointedWords(s);
  return w;
}

// Plain numbers that can be compared between two looks without making the words. The mouse
// position is among them, so a move within one area changes the key as well.
std::vector<int32_t> ScreenKey(const Game& g) {
  const GameState& s = g.st;
  return {Phase(s), s.TextWindowUp, s.TextWindowVisible, s.SelectWindowVisible, s.Save.CurrentMessage,
          s.ShowingLog, s.MsgLogPos, s.SelectCount, s.AlbumGroup, s.AlbumPage, s.MouseX, s.MouseY};
}

// Without a speech output this does nothing. An empty text still goes through, and with
// `interrupt` it serves to silence what is being said.
void SelfVoicing::Say(Game& g, const std::string& text, bool interrupt) {
  Speech* speech = g.host.SpeechOut();
  if (!speech) return;
  speech->Say(text, interrupt ? SpeechMode::kInterrupt : SpeechMode::kQueue);
  // Asked after speaking, so that trouble met in this very call can be shown at once.
  if (auto why = speech->TakeUnavailableNotice()) g.host.ShowNotice(*why);
}

void SelfVoicing::SayMessage(Game& g, bool interrupt) {
  const GameState& s = g.st;
  // A voice speaks the line already; said over it only when asked for. The
  // speech still stops, since the player has gone on.
  const bool voiced = !s.ShowingLog && ReportSound(g).voice.playing;
  // A message of the log is read out even while a voice plays, because `voiced` is false there.
  Say(g, voiced && !g.settings.speechVoiced ? std::string() : MessageWords(g, ShownMessage(s)), interrupt);
}

// Compares the screen with what the last look left in the fields and speaks the difference. At
// most one of the message, choice and log branches runs; the album page and the pointed item may
// follow it. The fields are brought up to date along the way, so the order of the steps matters.
void SelfVoicing::Observe(Game& g) {
  if (!g.settings.speech) {
    // Forgetting that it was on makes the next look with speech enabled treat the whole screen as
    // new.
    on_ = false;
    return;
  }
  const GameState& s = g.st;
  const int32_t phase = Phase(s);
  // Switched on just now: the whole screen is new.
  const int32_t before = on_ ? task_ : kTaskInitGame;
  // Has to be worked out before task_ takes the new phase below.
  const bool wasReading = on_ && Reading(task_);
  if (!on_) {
    pointed_.clear();
    message_ = 0;
  }
  // The first thing said this tick cuts off the last tick's; just switched
  // on, it follows the word that said so.
  bool interrupt = on_;
  on_ = true;
  task_ = phase;
  // Only the first text of a look may interrupt; later ones queue behind it. A new message and the
  // button under the pointer are thus both heard, in that order.
  auto say = [&](const std::string& text) {
    Say(g, text, interrupt);
    interrupt = false;
  };
  const bool entered = phase != before;
  const bool onMessage = phase == kTaskTypeMessage || phase == kTaskMessageWait;
  // A message appears as its reveal starts; one that came and went between
  // two looks (or while self-voicing was off) is known by its number.
  if (onMessage && ((entered && phase == kTaskTypeMessage) || s.Save.CurrentMessage != message_)) {
    SayMessage(g, interrupt);
    interrupt = false;
  } else if (entered && (phase == kTaskShowChoice || phase == kTaskChoiceWait) && before != kTaskShowChoice) {
    // Going on from showing the choices to waiting for one does not read the rows twice; arriving
    // at the wait by any other way reads them here.
    say(ChoiceRowsWords(s));
  } else if (Reading(phase) && LogKey(s) != logPos_) {
    // The log position moved. Leaving the log counts too, and then the current message is read
    // again.
    SayMessage(g, interrupt);
    interrupt = false;
  } else if (wasReading && !Reading(phase)) {
    Say(g, {}, true);  // the player went on: the rest of the line is no longer wanted
  }
  // Updated on every look, also when another branch spoke, so that one move in the log is not
  // announced later as news.
  logPos_ = LogKey(s);
  // Left alone outside the message phases, so a number that changes meanwhile is still noticed
  // when a message is next on screen.
  if (onMessage) message_ = s.Save.CurrentMessage;
  if (phase == kTaskCgAlbumWait && (entered || s.AlbumPage != page_)) {
    // Groups count from 1, hence the subtraction. AlbumPages.at throws for a group outside the
    // table instead of reading past it.
    say(SpokenName("album.page", {{"page", Number(s.AlbumPage)},
                                  {"pages", Number(s.AlbumPages.at(static_cast<size_t>(s.AlbumGroup - 1)))}}));
    page_ = s.AlbumPage;
  }
  // On a new screen the pointed item is spoken even if its words match the last one's and the
  // pointer has not moved.
  if (entered) pointed_.clear();
  std::string pointed = PointedWords(s);
  if (pointed != pointed_ && !pointed.empty()) say(pointed);
  // Stored even when empty: moving off an item says nothing, but coming back to it speaks it
  // again.
  pointed_ = std::move(pointed);
}

void SelfVoicing::Switch(Game& g) {
  // Names the state being switched to, so it must be chosen before the flag is flipped.
  const std::string text = SpokenName(g.settings.speech ? "voicing.off" : "voicing.on");
  // The farewell is spoken while speech is still on. When switching on, this method says nothing
  // itself and only shows the notice, by which time the setting is already on.
  if (g.settings.speech) Say(g, text, true);
  g.settings.speech = !g.settings.speech;
  g.host.ShowNotice(text);
}

void SelfVoicing::Repeat(Game& g) {
  if (!g.settings.speech) return;
  if (Speech* speech = g.host.SpeechOut()) {
    // Copied first, so that the text handed to Say does not depend on what the speech object keeps
    // while it speaks.
    const std::string last = speech->LastSaid();
    Say(g, last, true);
  }
}

// Cuts off what is being said, but leaves the fields Observe compares untouched, so screen changes
// are still reported at the next look.
void SelfVoicing::Notice(Game& g, const std::string& text) {
  if (g.settings.speech) Say(g, text, true);
}

}  // namespace polmea
