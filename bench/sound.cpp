// SPDX-License-Identifier: GPL-3.0-or-later
// The mixer's cost: one second of audio with all five channels playing, and
// a voice's loading.
#include <benchmark/benchmark.h>
#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "platform/mixer.h"

namespace polmea {
namespace {

namespace fs = std::filesystem;

// A tone of `seconds` in the given format, so that the decoder and the rate
// conversion do real work.
void WriteTone(const fs::path& path, int rate, int channels, double seconds) {
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!f) std::abort();
  auto frames = static_cast<sf_count_t>(rate * seconds);
  std::vector<float> data(static_cast<size_t>(frames * channels));
  for (sf_count_t i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      data[static_cast<size_t>(i * channels + c)] = 0.2f * static_cast<float>(std::sin(0.05 * static_cast<double>(i) + c));
  sf_writef_float(f, data.data(), frames);
  sf_close(f);
}

struct FiveChannels {
  FiveChannels() {
    dir = fs::temp_directory_path() / ("polmea-bench-sound-" + std::to_string(getpid()));
    fs::create_directories(dir);
    // Music at 22050 Hz stereo (converted while streaming), effects and the
    // voice at rates of their own (converted as they are mixed).
    WriteTone(dir / "music.wav", 22050, 2, 20);
    WriteTone(dir / "se.wav", 48000, 1, 3);
    WriteTone(dir / "voice.wav", 22050, 1, 3);
    mixer.OpenMusic(dir / "music.wav", "music");
    mixer.SetMusicLooped(true);
    mixer.SetMusicVolume(-300);
    mixer.PlayMusic();
    std::string err;
    auto se = DecodeClip(dir / "se.wav", err);
    auto voice = DecodeClip(dir / "voice.wav", err);
    for (int b : {Mixer::kSeBuffer1, Mixer::kSeBuffer2, Mixer::kSeBuffer3}) {
      mixer.LoadBuffer(b, se, "se");
      mixer.PlayBuffer(b, true);
    }
    mixer.LoadBuffer(Mixer::kVoiceBuffer, voice, "voice");
    mixer.PlayBuffer(Mixer::kVoiceBuffer, true);
  }
  ~FiveChannels() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  fs::path dir;
  Mixer mixer;
  std::vector<int16_t> out = std::vector<int16_t>(size_t{kDeviceRate} * 2);
};

// Mixing alone: the work of the audio thread for one second.
void BM_MixOneSecondFiveChannels(benchmark::State& state) {
  FiveChannels f;
  for (auto _ : state) {
    f.mixer.Render(f.out.data(), kDeviceRate);
    benchmark::DoNotOptimize(f.out.data());
    state.PauseTiming();
    f.mixer.RefillMusic();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kDeviceRate);
}
BENCHMARK(BM_MixOneSecondFiveChannels)->Unit(benchmark::kMicrosecond);

// One second as the game runs it: the device takes 30 ms at a time and the
// sound timer refills the music (decoding and rate conversion) after each.
void BM_MixAndRefillOneSecondFiveChannels(benchmark::State& state) {
  FiveChannels f;
  constexpr size_t kSlice = kDeviceRate * 30 / 1000;
  for (auto _ : state) {
    for (size_t done = 0; done < kDeviceRate; done += kSlice) {
      size_t n = std::min(kSlice, size_t{kDeviceRate} - done);
      f.mixer.Render(f.out.data() + 2 * done, n);
      f.mixer.RefillMusic();
    }
    benchmark::DoNotOptimize(f.out.data());
  }
  state.SetItemsProcessed(state.iterations() * kDeviceRate);
}
BENCHMARK(BM_MixAndRefillOneSecondFiveChannels)->Unit(benchmark::kMicrosecond);

// Loading a voice as the game does at each message: a 3 s mono file at
// 22050 Hz decoded whole.
void BM_DecodeVoice(benchmark::State& state) {
  const fs::path dir = fs::temp_directory_path() / ("polmea-bench-voice-" + std::to_string(getpid()));
  fs::create_directories(dir);
  WriteTone(dir / "voice.wav", 22050, 1, 3);
  std::string err;
  for (auto _ : state) benchmark::DoNotOptimize(DecodeClip(dir / "voice.wav", err));
  std::error_code ec;
  fs::remove_all(dir, ec);
}
BENCHMARK(BM_DecodeVoice)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace polmea
