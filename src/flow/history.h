#pragma once
// The message log as a player reads it back: the messages the rewind can
// reach, oldest first, with who speaks, what is said and its voice. The
// desktop's history window lists these; a headless run names their
// numbers in its state.

#include <cstdint>
#include <string>
#include <vector>

namespace polmea {

struct Game;

struct HistoryLine {
  int32_t number = 0;  // the message number, which also names its voice
  // The speaker, when the message's first line is a name in 【】 (brackets
  // left out); empty for narration.
  std::string speaker;
  // The lines said, in UTF-8, the speaker's line left out.
  std::vector<std::string> lines;
  // The game's name of the message's voice ("Voice\00000\V00007.wav") when
  // that file is beside the game or on the disc; empty when it has none.
  std::string voiceFile;
};

// The log's messages, oldest first; newest last (the one of the current
// wait). A message that cannot be read is listed with no lines.
std::vector<HistoryLine> History(const Game& g);

// The message numbers History lists, in its order, without reading the
// archive.
std::vector<int32_t> HistoryNumbers(const Game& g);

// Plays the voice of message `number` again, as the message played it
// (the voices option applies). False when that message is not in the log
// or has no voice file.
bool PlayHistoryVoice(Game& g, int32_t number);

// The history window: while it is open the game stands still (no tick
// runs its task and no timer counts a wait), and closing it returns to
// exactly where the game was. It opens where the player reads (a message
// or a choice waiting, as the log keys); false elsewhere.
bool OpenHistory(Game& g);
void CloseHistory(Game& g);
bool HistoryOpen(const Game& g);

}  // namespace polmea
