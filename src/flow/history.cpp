/*
 * Turns the message log into lines a player can read back, and holds the flag that keeps the game
 * still meanwhile. HistoryNumbers sets the order and contents; History adds text and voice to each
 * number, and PlayHistoryVoice accepts only numbers from the same list. Opening and closing change
 * flags alone, so the current task stays as it was.
 */
#include "flow/history.h"

#include <algorithm>

#include "core/game.h"
#include "core/tasks.h"
#include "flow/tick.h"
#include "platform/files.h"
#include "platform/utf.h"
#include "sound/sound.h"
#include "text/message_archive.h"

namespace polmea {

namespace {

// A first line that is only a name in 【】 names who speaks.
bool IsSpeakerLine(const std::u16string& line) {
  // More than two units means at least one between the brackets; the size test also keeps front()
  // off an empty line.
  return line.size() > 2 && line.front() == u'【' && line.back() == u'】';
}

bool HasVoiceFile(const Game& g, int32_t number) {
  const std::string name = VoiceFileName(number);
  if (FindGameFile(g.st.ExeDir, name)) return true;
  return !g.st.CdRoot.empty() && FindGameFile(g.st.CdRoot, name).has_value();
}

}  // namespace

std::vector<int32_t> HistoryNumbers(const Game& g) {
  std::vector<int32_t> numbers;
  const auto& log = g.st.MsgLog;
  // Slot 1 is the newest and 0 marks an unused slot: 9, 7, 0 in slots 1 to 3 comes out as 7, 9.
  for (int i = kMsgLogSize; i >= 1; --i)
    if (log[i] != 0) numbers.push_back(log[i]);
  return numbers;
}

std::vector<HistoryLine> History(const Game& g) {
  std::vector<HistoryLine> out;
  for (int32_t number : HistoryNumbers(g)) {
    HistoryLine h;
    h.number = number;
    const MessageText m = ReadMessage(g, number);
    int first = 0;
    if (m.count > 0 && IsSpeakerLine(m.lines[0])) {
      // Drops one bracket at each end: a line of 5 units gives the 3 from index 1.
      h.speaker = ToUtf8(std::u16string_view(m.lines[0]).substr(1, m.lines[0].size() - 2));
      first = 1;
    }
    for (int i = first; i < m.count; ++i) h.lines.push_back(ToUtf8(m.lines[i]));
    if (HasVoiceFile(g, number)) h.voiceFile = VoiceFileName(number);
    out.push_back(std::move(h));
  }
  return out;
}

bool PlayHistoryVoice(Game& g, int32_t number) {
  const std::vector<int32_t> numbers = HistoryNumbers(g);
  if (std::find(numbers.begin(), numbers.end(), number) == numbers.end()) return false;
  if (!HasVoiceFile(g, number)) return false;
  PlayVOICE(g, number);
  return true;
}

bool OpenHistory(Game& g) {
  if (!CurrentTask(g.st).readingWait) return false;
  g.historyOpen = true;
  return true;
}

void CloseHistory(Game& g) {
  g.historyOpen = false;
  // Auto-forward counts its delay afresh: the player was reading back.
  g.forwardArmed = false;
}

bool HistoryOpen(const Game& g) { return g.historyOpen; }

}  // namespace polmea
