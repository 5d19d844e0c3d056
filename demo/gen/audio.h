// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The demo's sounds: sixteen looping music tracks, a handful of effects and
// the voices, synthesised and written as 16-bit PCM WAV files.

#include <string>
#include <vector>

namespace demo {

constexpr int kEffectRate = 22050;
constexpr int kMusicRate = 16000;

// Writes mono samples (-1..1) as a 16-bit PCM WAV file.
bool WriteWav(const std::string& path, const std::vector<float>& samples, int rate, std::string& error);

// Sound\M01.wav .. M16.wav. Every track is a whole number of bars rendered
// on a ring, so its end runs straight into its start.
bool AddMusic(const std::string& soundDir, std::string& error);
// Sound\S01.wav .. S08.wav.
bool AddEffects(const std::string& soundDir, std::string& error);

struct VoiceReport {
  int spoken = 0;  // by espeak-ng
  int toned = 0;   // tone patterns
};
// Voice\00000\V000nn.wav for every line of the voice list ("N SPEAKER KANA").
// With `espeak` empty (or failing) a tone pattern stands in.
bool AddVoices(const std::string& voiceDir, const std::string& list, const std::string& espeak, VoiceReport& report,
               std::string& error);

}  // namespace demo
