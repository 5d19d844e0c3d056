// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Self-voicing: what the screen shows, said aloud for a player who cannot
// see it. An observer looks at the game once a tick, after the task's step,
// and says what is new since it last looked: a message as it appears, a
// choice's rows, the thing under the pointer as it moves. It speaks through
// the host's Speech, asked for only while self-voicing is on.

#include <cstdint>
#include <string>
#include <vector>

namespace polmea {

struct Game;

// What the screen shows now, in words: the message in the window (speaker
// first), a choice's rows while they wait, and the thing under the pointer.
// Empty parts where the screen shows none. The accessible objects of the
// desktop read the same.
struct ScreenWords {
  std::string message;
  std::vector<std::string> choices;
  std::string pointed;
};
ScreenWords DescribeScreen(const Game& g);
// What the words of the screen depend on, so that a caller makes them anew
// (a message is read from its file) only when this changed.
std::vector<int32_t> ScreenKey(const Game& g);

// Message `number` as one sentence: "ミナ、" and its text when its first line
// names the speaker in 【】, its lines joined without their breaks.
std::string MessageWords(const Game& g, int32_t number);

class SelfVoicing {
 public:
  // After a tick's step: says what is new.
  void Observe(Game& g);
  // The player's key: self-voicing on or off, said and noticed.
  void Switch(Game& g);
  // The player's key: the last thing said, again.
  void Repeat(Game& g);
  // A notice of the program's own, said while self-voicing is on.
  void Notice(Game& g, const std::string& text);

 private:
  void Say(Game& g, const std::string& text, bool interrupt);
  void SayMessage(Game& g, bool interrupt);

  bool on_ = false;
  int32_t task_ = 0;     // the task when last looked, as a phase (see .cpp)
  int32_t message_ = 0;  // the number of the message said last
  int32_t logPos_ = 0;   // the message of the log on screen when last looked
  int32_t page_ = 0;     // the album page said last
  std::string pointed_;  // said last for the pointer
};

}  // namespace polmea
