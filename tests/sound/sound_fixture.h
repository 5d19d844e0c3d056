// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sound test helpers: WAV files written with libsndfile, and a game on a host
// whose virtual clock moves as the headless runner's does (1 ms at a time:
// the null output consumes that millisecond, then due timers fire).

#include <gtest/gtest.h>
#include <sndfile.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/game.h"
#include "support/fixture.h"

namespace polmea::test {

// A WAV (or another libsndfile `major` format) of the interleaved `samples`.
inline void WriteSamples(const std::filesystem::path& path, int rate, int channels, int subtype,
                         const std::vector<float>& samples, int major = SF_FORMAT_WAV) {
  std::filesystem::create_directories(path.parent_path());
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = major | subtype;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
  sf_writef_float(f, samples.data(), static_cast<sf_count_t>(samples.size() / static_cast<size_t>(channels)));
  sf_close(f);
}

// A WAV file of `frames` frames holding the constant levels `left` (and
// `right` when stereo), so that what the mixer plays is easy to measure.
inline void WriteWav(const std::filesystem::path& path, int rate, int channels, int subtype, int64_t frames,
                     float left = 0.5f, float right = -0.25f, int major = SF_FORMAT_WAV) {
  std::vector<float> data(static_cast<size_t>(frames * channels));
  for (int64_t i = 0; i < frames; ++i) {
    data[static_cast<size_t>(i * channels)] = left;
    if (channels > 1) data[static_cast<size_t>(i * channels + 1)] = right;
  }
  WriteSamples(path, rate, channels, subtype, data, major);
}

// A WAV file of `frames` frames of noise just inside full scale.
template <class Rng>
void WriteNoise(const std::filesystem::path& path, int rate, int channels, int subtype, int64_t frames, Rng& rng) {
  std::vector<float> noise(static_cast<size_t>(frames * channels));
  for (float& v : noise) v = std::uniform_real_distribution<float>(-0.999f, 0.999f)(rng);
  WriteSamples(path, rate, channels, subtype, noise);
}

// A 16-bit stereo WAV at the device rate lasting `ms` milliseconds.
inline void WriteTrack(const std::filesystem::path& path, int ms, float level = 0.5f) {
  WriteWav(path, 44100, 2, SF_FORMAT_PCM_16, int64_t{44100} * ms / 1000, level, level);
}

// A FakeHost whose timers keep their due times as window timers do
// (switching one on starts its interval) and whose ProcessMessages lets one
// virtual millisecond pass.
class ClockHost : public FakeHost {
 public:
  Game* game = nullptr;

  void SetTimer(Timer t, bool on) override {
    int i = static_cast<int>(t);
    if (on && !timers[i]) due[i] = clock + interval[i];
    timers[i] = on;
  }
  void ProcessMessages(int) override {
    ++processCalls;
    Pass(1);
  }
  // Lets `ms` virtual milliseconds pass.
  void Pass(uint32_t ms);

  uint32_t due[3] = {0, 0, 0};
  uint32_t interval[3] = {16, 100, 30};
};

// A started game (StartGame has run) in a fixture folder, on a ClockHost.
struct SoundGame {
  SoundGame();
  ~SoundGame();
  TempDir dir;
  ClockHost host;
  std::unique_ptr<Game> game;
  std::filesystem::path oldCwd;

  Game& g() { return *game; }
  GameState& st() { return game->st; }
  // Lets virtual time pass without main ticks.
  void RunMs(uint32_t ms) { host.Pass(ms); }
  // One main tick, then the clock moves to the next 16 ms, as the headless
  // runner does.
  void Tick();
  bool SoundTimerOn() const { return host.timers[static_cast<int>(Timer::Sound)]; }
};

}  // namespace polmea::test
