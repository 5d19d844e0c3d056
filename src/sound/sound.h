// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Music, sound effects and voices: the game's side of the mixer.

#include <cstdint>
#include <string>

namespace polmea {

struct Game;

// The files the game plays for music, effect and voice number n, as it
// names them: Sound\M01.wav, Voice\00000\V00007.wav.
std::string MusicFileName(int32_t n);
std::string EffectFileName(int32_t n);
std::string VoiceFileName(int32_t n);

void PrimeSoundPlayers(Game& g);
void PlayBGM(Game& g, int32_t number, int32_t loop, int32_t rewind);
void PlaySE(Game& g, int32_t channel, int32_t number, int32_t loop);
void PlayVOICE(Game& g, int32_t number);
void SoundTick(Game& g);
void BgmFadeOut(Game& g);
// Command 405: starts the fade-out with `step` (100 for 0).
void StartBgmFadeOut(Game& g, int32_t step);

// Music queries: playing, and the position in tenths of a second.
bool BgmPlaying(const Game& g);
int32_t BgmPositionTenths(const Game& g);

// What plays, for the headless runner's state report.
struct ChannelReport {
  bool playing = false;
  std::string file;
  bool looped = false;
};
struct SoundReport {
  bool music_playing = false;
  std::string music_file;
  int32_t music_position_tenths = 0;
  int32_t music_volume = 0;
  ChannelReport se[3];
  ChannelReport voice;
};
SoundReport ReportSound(const Game& g);

}  // namespace polmea
