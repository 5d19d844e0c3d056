// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's output: a real SDL device (SDL's disk driver, which writes
// what it plays to a file), and the silent stand-in when no device opens.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "sound/sound.h"
#include "sound_fixture.h"

namespace polmea::test {
namespace {

constexpr int kRate = 44100;

// Lets `ms` milliseconds of real time pass while the game thread refills the
// music every 30 ms, as the desktop's sound timer does.
void RunRealTime(Game& g, int ms) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    SoundTick(g);
  }
}

bool HasSdlDriver(const char* name) {
  for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i)
    if (std::string(SDL_GetAudioDriver(i)) == name) return true;
  return false;
}

TEST(SdlOutput, DiskDriverWritesTheMusicThenSilenceAfterPlayBgm0) {
  if (!HasSdlDriver("disk")) GTEST_SKIP() << "this SDL has no disk audio driver";
  TempDir out;
  const auto raw = out / "audio.raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);

  SoundGame f;
  WriteTrack(f.dir / "Sound/M01.wav", 1000, 0.5f);
  {
    std::unique_ptr<AudioOutput> device = OpenDeviceAudio();
    device->Attach(f.g().mixer);
    PlayBGM(f.g(), 1, 1, 1);
    RunRealTime(f.g(), 1300);  // more than one pass of the looped track
    PlayBGM(f.g(), 0, 0, 0);
    RunRealTime(f.g(), 500);
  }

  std::vector<uint8_t> bytes = ReadBytes(raw);
  ASSERT_EQ(bytes.size() % 4, 0u);
  const size_t frames = bytes.size() / 4;
  auto sample = [&](size_t i) {
    return static_cast<int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));  // S16 little-endian
  };
  // The device played all along: about 1.8 s of audio. The bounds leave room
  // for a machine so loaded that SDL's writer thread or the sleeps run late.
  EXPECT_GE(frames, size_t{kRate});
  EXPECT_LE(frames, size_t{kRate} * 5);

  size_t first = frames, last = 0;
  for (size_t i = 0; i < frames; ++i)
    if (sample(2 * i) != 0 || sample(2 * i + 1) != 0) {
      first = std::min(first, i);
      last = i;
    }
  ASSERT_LT(first, frames) << "nothing but silence was written";
  // The music starts at once, plays at its level without a gap (across the
  // loop), and after PlayBGM 0 only silence follows.
  EXPECT_LT(first, size_t{kRate} / 2);
  for (size_t i = first; i <= last; ++i) {
    ASSERT_EQ(sample(2 * i), 16384) << "frame " << i;
    ASSERT_EQ(sample(2 * i + 1), 16384) << "frame " << i;
  }
  EXPECT_GE(last - first + 1, size_t{kRate} * 7 / 10);
  EXPECT_LE(last - first + 1, size_t{kRate} * 3);
  EXPECT_GE(frames - last - 1, size_t{kRate} * 15 / 100);
}

TEST(SdlOutput, WithoutADeviceTheGameRunsSilentlyOnTheSystemClock) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  SoundGame f;
  WriteTrack(f.dir / "Sound/M02.wav", 200);
  testing::internal::CaptureStderr();
  std::unique_ptr<AudioOutput> first = OpenDeviceAudio();
  std::unique_ptr<AudioOutput> second = OpenDeviceAudio();
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("no audio device"), std::string::npos) << said;
  EXPECT_EQ(said.find("no audio device"), said.rfind("no audio device")) << "said more than once: " << said;

  second.reset();
  first->Attach(f.g().mixer);
  first->Advance(100000);  // the host's clock is not its pace
  PlayBGM(f.g(), 2, 0, 0);
  EXPECT_TRUE(BgmPlaying(f.g()));
  RunRealTime(f.g(), 600);
  // The track of 200 ms has ended and been recorded as no music.
  EXPECT_FALSE(BgmPlaying(f.g()));
  EXPECT_EQ(f.st().Flg(15), 0);
}

}  // namespace
}  // namespace polmea::test
