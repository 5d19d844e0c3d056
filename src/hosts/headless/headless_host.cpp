// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/headless/headless_host.h"

#include <algorithm>
#include <cstring>
#include <iostream>
#include <map>
#include <system_error>

#include "flow/state_json.h"
#include "hosts/headless/headless_run.h"
#include "hosts/headless/verbs.h"
#include "platform/files.h"
#include "platform/image_io.h"

namespace polmea {

HeadlessHost::HeadlessHost(int tickMs, uint64_t maxTicks, EventsReader& events, std::filesystem::path baseDir)
    : tickMs_(tickMs),
      maxTicks_(maxTicks),
      maxMs_(maxTicks * static_cast<uint64_t>(tickMs)),
      events_(events),
      baseDir_(std::move(baseDir)),
      session_(*this) {
  // A gamepad's buttons as the window maps them; its menu button is a
  // right click here, since the menu's choices are lines of their own.
  PadActions a;
  a.key = [this](Key key, bool down) { Hold(key, down); };
  a.click = [this] { QueueClick(); };
  a.menu = [this] { RightClick(); };
  a.rewind = [this] { LogKey(true); };
  a.history = [this] {
    if (session_.HistoryOpen()) session_.CloseHistory();
    else (void)session_.OpenHistory();
  };
  a.step = [this](Direction d) { StepPointer(d); };
  a.movePointer = [this](int dx, int dy) {
    mouseX_ = std::clamp(mouseX_ + dx, 0, 639);
    mouseY_ = std::clamp(mouseY_ + dy, 0, 479);
  };
  pad_ = std::make_unique<PadMapper>(std::move(a));
}

HeadlessHost::~HeadlessHost() {
  if (shotWriter_.joinable()) shotWriter_.join();
}

void HeadlessHost::ProcessMessages(int) {
  AdvanceClock(1);
  if (pendingClicks_ > 0) {
    --pendingClicks_;
    session_.MouseDown(MouseButton::Left);
  }
}

void HeadlessHost::MessageBox(const std::string& text) {
  std::cerr << "message box: " << text << "\n";
  shown_.messageBoxes.push_back(text);
}

void HeadlessHost::ShowNotice(const std::string& text) {
  shown_.notices.push_back(text);
  session_.SpeakNotice(text);
}

Speech* HeadlessHost::SpeechOut() {
  if (!speech_) {
    speech_ = std::make_unique<RecordedSpeech>();
    shown_.spoken = &speech_->Said();
  }
  return speech_.get();
}

bool HeadlessHost::ReadEvent(EventLine& e) {
  std::string error;
  if (events_.Next(e, error)) return true;
  if (!error.empty()) throw RunFailure{error, kBadEventsStatus};
  return false;
}

EventLine HeadlessHost::NextReply(const std::string& what) {
  EventLine e;
  if (!ReadEvent(e)) throw RunFailure{"the events file ended while " + what + " was open"};
  return e;
}

void HeadlessHost::OverLimit(const std::string& what) const {
  const std::string where = current_.number > 0 ? Where(current_) : std::string();
  throw RunFailure{where + what + " (the limit is " + std::to_string(maxTicks_) + " ticks or " +
                   std::to_string(maxMs_) + " ms; see --max-ticks)"};
}

void HeadlessHost::CheckAsked(long long count, bool ms, const std::string& what) const {
  const uint64_t limit = ms ? maxMs_ : maxTicks_;
  if (count >= 0 && static_cast<uint64_t>(count) > limit) OverLimit(what + " asks for more than a run may take");
}

void HeadlessHost::AdvanceClock(uint32_t ms) {
  // A pause inside one tick (a script can ask for weeks) counts too: the
  // clock runs up to the limit, and the millisecond past it fails the run.
  const uint64_t room = maxMs_ - std::min(elapsedMs_, maxMs_);
  const auto run = static_cast<uint32_t>(std::min<uint64_t>(ms, room));
  elapsedMs_ += run;
  clock_.Run(run, audio_, [this](Timer timer) { session_.FireTimer(timer); });
  if (run < ms) {
    ++elapsedMs_;
    OverLimit("the run has reached its time limit");
  }
}

void HeadlessHost::RunTick() {
  const uint32_t start = clock_.Now();
  if (ticks_ >= maxTicks_) OverLimit("the run has reached its tick limit");
  if (TimerOn(Timer::MainTick)) {
    session_.Tick();
    ++ticks_;
  }
  for (bool& p : pressed_) p = false;
  const uint32_t target = start + static_cast<uint32_t>(tickMs_);
  if (static_cast<int32_t>(target - clock_.Now()) > 0) AdvanceClock(target - clock_.Now());
  HandleCloseRequest();
}

void HeadlessHost::HandleCloseRequest() {
  if (!closeRequested_) return;
  closeRequested_ = false;
  Close();
}

void HeadlessHost::Close() {
  if (session_.Close([this] { WriteFinal(); })) closed_ = true;
}

void HeadlessHost::WriteFinal() {
  FinishShot();
  if (finalState_.empty() || finalWritten_) return;
  finalWritten_ = true;
  std::string err = WriteState(finalState_);
  if (err.empty()) err = WriteShot(finalShot_);
  if (!err.empty()) throw RunFailure{Where(finalLine_) + err};
}

std::string HeadlessHost::Resolve(const std::string& file) const {
  std::filesystem::path p(file);
  if (file == "-") return file;  // standard output
  return (p.is_absolute() ? p : baseDir_ / p).string();
}

// A state is a test's record, written many times a run as shots are: a crash
// still leaves the old file or the new one whole, and the flush to the disk,
// which would be most of a state's time, is left out.
std::string HeadlessHost::WriteState(const std::string& file) const {
  const std::string path = Resolve(file);
  const std::string json = session_.StateJson(ticks_, clock_.Now(), shown_);
  if (std::string err = WriteFileSafely(path, json.data(), json.size(), false); !err.empty()) return path + ": " + err;
  return {};
}

std::string HeadlessHost::WriteShot(const std::string& file) const {
  return WritePng(session_.Picture(), Resolve(file));
}

void HeadlessHost::StartShot(const std::string& file) {
  FinishShot();
  shotLine_ = current_;
  shotError_.clear();
  const Image& shown = session_.Picture();
  if (shotPicture_.Width() != shown.Width() || shotPicture_.Height() != shown.Height())
    shotPicture_ = Image(shown.Width(), shown.Height());
  std::memcpy(shotPicture_.Data(), shown.Data(), shown.Size());
  std::string path = Resolve(file);
  try {
    shotWriter_ = std::thread([this, path] { shotError_ = WritePng(shotPicture_, path); });
  } catch (const std::system_error&) {
    shotError_ = WritePng(shotPicture_, path);  // no thread to be had: written here
    FinishShot();
  }
}

std::string HeadlessHost::JoinShot() {
  if (shotWriter_.joinable()) shotWriter_.join();
  std::string error;
  if (!shotError_.empty()) error = Where(shotLine_) + shotError_;
  shotError_.clear();
  return error;
}

void HeadlessHost::FinishShot() {
  if (std::string error = JoinShot(); !error.empty()) throw RunFailure{error};
}

bool HeadlessHost::Confirm(const std::string& question) {
  const EventLine e = NextReply("the confirmation \"" + question + "\"");
  if (e.words.size() == 2 && e.words[0] == "answer" && (e.words[1] == "ok" || e.words[1] == "cancel"))
    return e.words[1] == "ok";
  throw RunFailure{Where(e) + "the confirmation \"" + question + "\" is open; expected answer ok or answer cancel"};
}

bool HeadlessHost::EditOptions(OptionSettings& settings) {
  const EventLine e = NextReply("the options dialog");
  const auto& w = e.words;
  if (w.size() == 2 && w[0] == "options" && w[1] == "cancel") return false;
  if (w.size() < 2 || w[0] != "options" || w.back() != "ok")
    throw RunFailure{Where(e) + "the options dialog is open; expected options NAME=V ... ok or options cancel"};
  OptionSettings next = settings;
  std::map<std::string, bool*> fields = {
      {"MsgSpeedNormal", &next.MsgSpeedNormal}, {"EffectOn", &next.EffectOn}, {"FullScreenOn", &next.FullScreenOn},
      {"VoiceOn", &next.VoiceOn},               {"BgmOn", &next.BgmOn},       {"SeOn", &next.SeOn},
  };
  for (size_t i = 1; i + 1 < w.size(); ++i) {
    size_t eq = w[i].find('=');
    std::string name = eq == std::string::npos ? w[i] : w[i].substr(0, eq);
    std::string value = eq == std::string::npos ? "" : w[i].substr(eq + 1);
    auto it = fields.find(name);
    if (it == fields.end() || (value != "0" && value != "1"))
      throw RunFailure{Where(e) + "unknown option setting \"" + w[i] + "\""};
    *it->second = value == "1";
  }
  settings = next;
  return true;
}

void HeadlessHost::ShowTitleLoadMenu() {
  session_.TitleLoadMenuOpening();
  const EventLine e = NextReply("the title load menu");
  const auto& w = e.words;
  if (w.size() == 1 && w[0] == "dismiss") return;
  long long slot = 0;
  if (w.size() == 2 && w[0] == "menu" && w[1].size() > 1 && w[1][0] == 'T' && ParseInt(w[1].substr(1), slot) &&
      slot >= 1 && slot <= kSlotCount) {
    MenuItem item = TitleLoadItem(static_cast<int>(slot));
    if (!shown_.ItemEnabled(item)) throw RunFailure{Where(e) + "menu item " + w[1] + " is disabled"};
    session_.Choose(item);
    return;
  }
  throw RunFailure{Where(e) + "the title load menu is open; expected menu T1 .. T16 or dismiss"};
}

void HeadlessHost::GameMenu(const EventLine& e) {
  if (!shown_.popupAttached) throw RunFailure{Where(e) + "no popup menu is attached to the picture"};
  session_.RightClick(true);
  MenuItem open = MenuItem::Rule1;  // the submenu last opened, none yet
  for (size_t i = 1; i < e.words.size(); ++i) {
    MenuItem item{};
    // The title load menu's items are replies to the game, not items of this menu.
    if (!MenuItemByName(e.words[i], item) || static_cast<int>(item) >= static_cast<int>(MenuItem::TitleLoadSlot1))
      throw RunFailure{Where(e) + "no menu item " + e.words[i]};
    // A slot is reached only through its submenu, whose opening writes the
    // captions the player chooses from.
    const int n = static_cast<int>(item);
    const MenuItem parent = n >= static_cast<int>(MenuItem::LoadSlot1)   ? MenuItem::LoadMenu
                            : n >= static_cast<int>(MenuItem::SaveSlot1) ? MenuItem::SaveMenu
                                                                         : MenuItem::Rule1;
    if (parent != MenuItem::Rule1 && open != parent)
      throw RunFailure{Where(e) + "menu item " + e.words[i] + " is in a submenu; open it first with " +
                       MenuItemName(parent)};
    if (!shown_.ItemEnabled(item)) throw RunFailure{Where(e) + "menu item " + e.words[i] + " is disabled"};
    if (!session_.Choose(item)) throw RunFailure{Where(e) + "menu item " + e.words[i] + " does nothing"};
    open = item;
  }
  HandleCloseRequest();
}

void HeadlessHost::RunEvent(const EventLine& e) {
  if (closed_) throw RunFailure{Where(e) + "the game has already closed"};
  const uint32_t failedSaves = session_.FailedSaves();
  RunVerb(*this, e);
  // The game said it in its box and played on; a run that was to save has
  // not done what it was asked.
  if (session_.FailedSaves() != failedSaves)
    throw RunFailure{Where(e) + shown_.messageBoxes.back()};
}

int HeadlessHost::Run(const std::string& gameDir, const std::string& saveDir) {
  session_.AttachAudio(audio_);
  try {
    // Every event would run on a game that is not there.
    if (!session_.Start(gameDir, saveDir))
      throw RunFailure{"no event was run: " +
                       (shown_.messageBoxes.empty() ? gameDir : shown_.messageBoxes.back())};
    while (ReadEvent(current_)) RunEvent(current_);
    if (!closed_) WriteFinal();
    FinishShot();
  } catch (const RunFailure& f) {
    // A shot still being written came before what failed after it.
    const std::string shot = JoinShot();
    std::cerr << "polmea: " << (shot.empty() ? f.message : shot) << "\n";
    return shot.empty() ? f.status : 1;
  }
  return 0;
}

int RunHeadless(const HeadlessOptions& options) {
  EventsReader events;
  std::string error = events.Open(options.eventsFile);
  if (error.empty()) error = events.CheckAhead();
  if (!error.empty()) {
    std::cerr << "polmea: " << error << "\n";
    return kBadEventsStatus;
  }
  // Files named by events are relative to the folder the run started in; the
  // game itself works in its game folder.
  HeadlessHost host(options.tickMs, options.maxTicks, events, std::filesystem::current_path());
  host.session().SetLanguage(options.lang);
  return host.Run(options.gameDir, options.saveDir);
}

}  // namespace polmea
