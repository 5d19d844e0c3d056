// SPDX-License-Identifier: GPL-3.0-or-later
// The mixer on its own: decoding, the music stream with its ring buffer,
// the sound buffers, volume and the null output's pace.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "flow/session.h"
#include "platform/mixer.h"
#include "sound_fixture.h"

namespace polmea::test {
namespace {

constexpr int kRate = 44100;

// Mixes `frames` frames straight from the mixer.
std::vector<int16_t> Mix(Mixer& m, size_t frames) {
  std::vector<int16_t> out(frames * 2);
  m.Render(out.data(), frames);
  return out;
}

// Frames of `out` whose left sample is not silent.
size_t SoundingFrames(const std::vector<int16_t>& out) {
  size_t n = 0;
  for (size_t i = 0; i < out.size(); i += 2) n += out[i] != 0;
  return n;
}

int16_t Level(float v) { return static_cast<int16_t>(std::lrint(v * 32767.0f)); }

struct DecodeCase {
  const char* what;
  int major, subtype, rate, channels;
  float tolerance;
};

TEST(MixerDecode, AnyPcmWavBecomesStereoAtTheDeviceRate) {
  const DecodeCase cases[] = {
      {"8-bit mono 11025 Hz", SF_FORMAT_WAV, SF_FORMAT_PCM_U8, 11025, 1, 1.0f / 64},
      {"16-bit stereo 44100 Hz", SF_FORMAT_WAV, SF_FORMAT_PCM_16, 44100, 2, 1e-4f},
      {"16-bit stereo 8000 Hz", SF_FORMAT_WAV, SF_FORMAT_PCM_16, 8000, 2, 1e-4f},
      {"24-bit mono 48000 Hz", SF_FORMAT_WAV, SF_FORMAT_PCM_24, 48000, 1, 1e-4f},
      {"32-bit stereo 22050 Hz", SF_FORMAT_WAV, SF_FORMAT_PCM_32, 22050, 2, 1e-4f},
      {"extensible 16-bit stereo 96000 Hz", SF_FORMAT_WAVEX, SF_FORMAT_PCM_16, 96000, 2, 1e-4f},
  };
  TempDir dir;
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto path = dir / "s.wav";
    WriteWav(path, c.rate, c.channels, c.subtype, c.rate, 0.5f, -0.25f, c.major);  // one second
    std::string err;
    auto clip = DecodeClip(path, err);
    ASSERT_TRUE(clip) << err;
    EXPECT_EQ(clip->frames(), size_t{kRate});
    float right = c.channels == 1 ? 0.5f : -0.25f;
    std::vector<float> frames(clip->frames() * 2);
    clip->Convert(0, static_cast<int64_t>(clip->frames()), frames.data());
    float worstL = 0, worstR = 0;
    for (size_t i = 0; i < clip->frames(); ++i) {
      worstL = std::max(worstL, std::abs(frames[2 * i] - 0.5f));
      worstR = std::max(worstR, std::abs(frames[2 * i + 1] - right));
    }
    EXPECT_LE(worstL, c.tolerance);
    EXPECT_LE(worstR, c.tolerance);
  }
}

TEST(MixerDecode, RefusesWhatItCannotPlayAndSaysWhy) {
  TempDir dir;
  WriteBytes(dir / "text.wav", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '\n'});
  WriteBytes(dir / "riff.wav", {'R', 'I', 'F', 'F', 200, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 99, 0});
  WriteWav(dir / "aiff.wav", 44100, 2, SF_FORMAT_PCM_16, 100, 0.5f, 0.5f, SF_FORMAT_AIFF);
  WriteWav(dir / "float.wav", 44100, 2, SF_FORMAT_FLOAT, 100);
  WriteWav(dir / "three.wav", 44100, 3, SF_FORMAT_PCM_16, 100);
  WriteWav(dir / "empty.wav", 44100, 2, SF_FORMAT_PCM_16, 0);
  WriteWav(dir / "slow.wav", 50, 1, SF_FORMAT_PCM_16, 100);
  const std::pair<const char*, const char*> cases[] = {
      {"text.wav", "not a WAV file"},  {"riff.wav", "not a WAV file"},
      {"aiff.wav", "not a WAV file"},  {"float.wav", "not 8- to 32-bit PCM"},
      {"three.wav", "3 channels"},     {"empty.wav", "holds no sound"},
      {"slow.wav", "50 Hz is outside"}, {"missing.wav", "not a WAV file"},
  };
  for (const auto& [file, why] : cases) {
    SCOPED_TRACE(file);
    std::string err;
    EXPECT_FALSE(DecodeClip(dir / file, err));
    EXPECT_NE(err.find(why), std::string::npos) << err;
    Mixer m;
    EXPECT_FALSE(m.OpenMusic(dir / file, "x").empty());
    EXPECT_EQ(m.MusicName(), "");
    m.PlayMusic();
    EXPECT_FALSE(m.MusicPlaying());
  }
}

// The resampler steps its position without dividing: every frame and every
// fraction is the one a division of d * rate by the device rate gives, at
// any rate, from any start, however far into a track.
TEST(MixerResample, EveryFrameIsTheInterpolationAtItsDividedPosition) {
  std::mt19937 rng(9);
  for (int rate : {7, 8000, 11025, 22050, 32000, 44100, 48000, 88200, 96000, 192000})
    for (int64_t d0 : {int64_t{0}, int64_t{1}, int64_t{44099}, int64_t{44100} * 3600 + 17}) {
      SCOPED_TRACE(std::to_string(rate) + " Hz from device frame " + std::to_string(d0));
      const int64_t origin = 5, count = 3000;
      int64_t first, last;
      SourceSpan(origin, rate, d0, count, first, last);
      std::vector<float> src(static_cast<size_t>(last - first + 1) * 2);
      for (float& v : src) v = std::uniform_real_distribution<float>(-1, 1)(rng);
      std::vector<float> out(count * 2);
      ResampleStereo(src.data(), first, origin, rate, d0, count, out.data());
      for (int64_t k = 0; k < count; ++k) {
        const int64_t num = (d0 + k) * rate;
        const int64_t idx = origin + num / kRate - first;
        const float f = static_cast<float>(num % kRate) * (1.0f / static_cast<float>(kRate));
        const float* a = src.data() + 2 * idx;
        if (rate == kRate) {
          ASSERT_EQ(out[2 * k], a[0]) << k;
          continue;
        }
        ASSERT_EQ(out[2 * k], a[0] + (a[2] - a[0]) * f) << k;
        ASSERT_EQ(out[2 * k + 1], a[1] + (a[3] - a[1]) * f) << k;
      }
    }
}

TEST(MixerNullOutput, ConsumesTheDeviceRateExactlyOneMillisecondAtATime) {
  TempDir dir;
  // 8-bit mono at 22050 Hz: one byte a frame, half a source frame per device frame.
  WriteWav(dir / "m.wav", 22050, 1, SF_FORMAT_PCM_U8, 22050 * 3);
  Mixer m;
  NullAudioOutput out;
  out.Attach(m);
  ASSERT_EQ(m.OpenMusic(dir / "m.wav", "m"), "");
  m.PlayMusic();
  for (int ms = 1; ms <= 1000; ++ms) {
    out.Advance(1);
    if (ms % 30 == 0) m.RefillMusic();
  }
  EXPECT_EQ(out.FramesConsumed(), uint64_t{kRate});
  EXPECT_EQ(m.MusicPosition(), 22050u);
  for (int ms = 0; ms < 7; ++ms) out.Advance(1);  // 308.7 frames
  EXPECT_EQ(out.FramesConsumed(), uint64_t{kRate} + 308);
  EXPECT_EQ(m.MusicPosition(), 22050u + 154);
}

// A start fills a second ahead; refills then bring the ring to its ten
// seconds, and once there it alone carries the music for ten seconds.
TEST(MixerStream, RingGrowsToTenSecondsAndPlaysSilenceWhenRunDry) {
  TempDir dir;
  WriteWav(dir / "long.wav", 22050, 1, SF_FORMAT_PCM_16, 22050 * 24);
  {
    Mixer m;
    ASSERT_EQ(m.OpenMusic(dir / "long.wav", "long"), "");
    m.PlayMusic();
    // No refill: the start's second, then silence with the position waiting.
    EXPECT_EQ(SoundingFrames(Mix(m, kRate * 2)), size_t{kRate} * Mixer::kStartLeadMs / 1000);
    EXPECT_EQ(m.MusicPosition(), 22050u * 2 * Mixer::kStartLeadMs / 1000);
    EXPECT_TRUE(m.MusicPlaying());
  }
  Mixer m;
  ASSERT_EQ(m.OpenMusic(dir / "long.wav", "long"), "");
  m.PlayMusic();
  for (int i = 0; i < 400; ++i) {  // twelve seconds in refills of 30 ms
    ASSERT_EQ(SoundingFrames(Mix(m, 1323)), 1323u) << i;
    m.RefillMusic();
  }
  EXPECT_EQ(m.MusicPosition(), 22050u * 2 * 12);
  // No refill for ten seconds: the ring alone carries the music.
  std::vector<int16_t> out = Mix(m, kRate * 10);
  EXPECT_EQ(SoundingFrames(out), size_t{kRate} * 10);
  EXPECT_EQ(*std::min_element(out.begin(), out.end(), [](int16_t a, int16_t b) { return std::abs(a) < std::abs(b); }),
            Level(0.5f));
  EXPECT_EQ(m.MusicPosition(), 22050u * 2 * 22);
  // Run dry: silence, and the position waits for the music.
  EXPECT_EQ(SoundingFrames(Mix(m, 4410)), 0u);
  EXPECT_EQ(m.MusicPosition(), 22050u * 2 * 22);
  EXPECT_TRUE(m.MusicPlaying());
  m.RefillMusic();
  EXPECT_EQ(SoundingFrames(Mix(m, 4410)), 4410u);
  EXPECT_EQ(m.MusicPosition(), 22050u * 2 * 22 + 2 * 2205);
}

TEST(MixerStream, LoopedStreamWrapsAndAnUnloopedOneEndsOnItsLastFrame) {
  TempDir dir;
  WriteWav(dir / "one.wav", 48000, 2, SF_FORMAT_PCM_16, 48000);  // one second, resampled
  for (bool looped : {true, false}) {
    SCOPED_TRACE(looped ? "looped" : "once");
    Mixer m;
    ASSERT_EQ(m.OpenMusic(dir / "one.wav", "one"), "");
    m.SetMusicLooped(looped);
    m.PlayMusic();
    size_t sounding = 0;
    for (int i = 0; i < 50; ++i) {  // 1.5 s in refills of 30 ms
      sounding += SoundingFrames(Mix(m, 1323));
      m.RefillMusic();
    }
    if (looped) {
      EXPECT_EQ(sounding, 50u * 1323);
      EXPECT_TRUE(m.MusicPlaying());
      EXPECT_EQ(m.MusicPosition(), 24000u * 4);  // 1.5 s into a one-second loop
    } else {
      EXPECT_EQ(sounding, size_t{kRate});
      EXPECT_FALSE(m.MusicPlaying());
      EXPECT_EQ(m.MusicPosition(), 48000u * 4);
    }
  }
}

// A refill needs the frame after its span for the interpolation, and the
// next refill starts with it: it comes from what was read, not from the file
// again, and the file is read straight on, seeking only where a loop wraps.
TEST(MixerStream, RefillsReadEachFrameOfTheFileOnceAndInOrder) {
  TempDir dir;
  struct Case {
    const char* what;
    int rate;
  } cases[] = {{"at the device rate", 44100}, {"resampled", 22050}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteWav(dir / "loop.wav", c.rate, 2, SF_FORMAT_PCM_16, int64_t{c.rate} * 4);  // four seconds, looped
    Mixer m;
    NullAudioOutput out;
    out.Attach(m);
    ASSERT_EQ(m.OpenMusic(dir / "loop.wav", "loop"), "");
    m.SetMusicLooped(true);
    m.PlayMusic();
    const int seconds = 60;
    for (int ms = 1; ms <= seconds * 1000; ++ms) {
      out.Advance(1);
      if (ms % 30 == 0) m.RefillMusic();
    }
    // Played, plus the ring's ten seconds ahead, plus the one frame past its end.
    const int64_t needed = int64_t{c.rate} * (seconds + Mixer::kRingMs / 1000) + 1;
    EXPECT_LE(m.MusicFramesRead(), needed);
    EXPECT_GE(m.MusicFramesRead(), int64_t{c.rate} * seconds);
    EXPECT_LE(m.MusicSeeks(), (seconds + Mixer::kRingMs / 1000) / 4 + 1) << "one seek a wrap";
    EXPECT_TRUE(m.MusicPlaying());
    EXPECT_EQ(m.MusicPosition(), 0u) << "sixty seconds are fifteen whole loops";
  }
}

// The ring keeps the file's own frames (16-bit ones for files of 8 and 16
// bits) and converts their rate as it plays: every sample mixed is the one
// that converting the whole stream at once, from the file's float samples,
// gives, rounded as the output rounds.
TEST(MixerStream, EverySampleIsTheWholeStreamConvertedAtOnce) {
  struct Case {
    const char* what;
    int rate, channels, subtype;
    bool looped;
  } cases[] = {
      {"16-bit mono 16000 Hz, looped", 16000, 1, SF_FORMAT_PCM_16, true},
      {"8-bit mono 22050 Hz, looped", 22050, 1, SF_FORMAT_PCM_U8, true},
      {"16-bit stereo at the device rate, looped", 44100, 2, SF_FORMAT_PCM_16, true},
      {"24-bit stereo 48000 Hz, looped", 48000, 2, SF_FORMAT_PCM_24, true},
      {"32-bit mono 11025 Hz, ending", 11025, 1, SF_FORMAT_PCM_32, false},
  };
  TempDir dir;
  std::mt19937 rng(28);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto path = dir / "noise.wav";
    const int64_t fileFrames = int64_t{c.rate} * 33 / 10;
    WriteNoise(path, c.rate, c.channels, c.subtype, fileFrames, rng);
    // The stream as it plays, read as floats, and converted in one go.
    const int64_t deviceFrames = int64_t{kRate} * 15;
    WavFile wav;
    ASSERT_EQ(wav.Open(path), "");
    std::vector<float> file(static_cast<size_t>(fileFrames) * 2);
    ASSERT_EQ(wav.Read(0, fileFrames, file.data()), fileFrames);
    int64_t first, last;
    SourceSpan(0, c.rate, 0, deviceFrames, first, last);
    std::vector<float> stream(static_cast<size_t>(last + 1) * 2, 0.0f);
    for (int64_t f = 0; f <= last; ++f) {
      if (!c.looped && f >= fileFrames) break;
      for (int k = 0; k < 2; ++k) stream[2 * f + k] = file[2 * (f % fileFrames) + k];
    }
    std::vector<float> converted(static_cast<size_t>(deviceFrames) * 2);
    ResampleStereo(stream.data(), 0, 0, c.rate, 0, deviceFrames, converted.data());
    std::vector<int16_t> expected(converted.size());
    for (size_t i = 0; i < converted.size(); ++i) {
      const float v = std::clamp(converted[i] * 32767.0f, -32768.0f, 32767.0f);
      expected[i] = static_cast<int16_t>(static_cast<int32_t>(v + std::copysign(0.5f, v)));
    }

    Mixer m;
    ASSERT_EQ(m.OpenMusic(path, "noise"), "");
    m.SetMusicLooped(c.looped);
    m.PlayMusic();
    std::vector<int16_t> mixed;
    while (mixed.size() < expected.size()) {
      const size_t n = std::min<size_t>(std::uniform_int_distribution<size_t>(1, 3000)(rng),
                                        (expected.size() - mixed.size()) / 2);
      const std::vector<int16_t> part = Mix(m, n);
      mixed.insert(mixed.end(), part.begin(), part.end());
      m.RefillMusic();
    }
    ASSERT_EQ(mixed.size(), expected.size());
    size_t differ = 0;
    for (size_t i = 0; i < mixed.size(); ++i) differ += mixed[i] != expected[i];
    EXPECT_EQ(differ, 0u) << "of " << mixed.size() << " samples";
    EXPECT_EQ(m.MusicPlaying(), c.looped);
  }
}

TEST(MixerStream, StopKeepsThePositionAndPlayResumesThere) {
  TempDir dir;
  WriteWav(dir / "t.wav", 44100, 2, SF_FORMAT_PCM_16, 44100 * 3);
  Mixer m;
  ASSERT_EQ(m.OpenMusic(dir / "t.wav", "t"), "");
  m.PlayMusic();
  Mix(m, 30000);
  m.StopMusic();
  EXPECT_EQ(SoundingFrames(Mix(m, 1000)), 0u);
  EXPECT_EQ(m.MusicPosition(), 30000u * 4);
  m.PlayMusic();
  Mix(m, 1000);
  EXPECT_EQ(m.MusicPosition(), 31000u * 4);
  m.StopMusic();
  m.SetMusicPosition(0);
  EXPECT_EQ(m.MusicPosition(), 0u);
}

TEST(MixerVolume, HundredthsOfADecibelAndOutOfRangeRefused) {
  TempDir dir;
  WriteWav(dir / "t.wav", 44100, 2, SF_FORMAT_PCM_16, 44100, 0.5f, 0.5f);
  Mixer m;
  ASSERT_EQ(m.OpenMusic(dir / "t.wav", "t"), "");
  m.SetMusicLooped(true);
  m.PlayMusic();
  const std::pair<int32_t, float> levels[] = {{0, 0.5f}, {-600, 0.5f * 0.50119f}, {-2000, 0.05f}, {-10000, 0.0f}};
  for (const auto& [volume, level] : levels) {
    SCOPED_TRACE(volume);
    EXPECT_TRUE(m.SetMusicVolume(volume));
    std::vector<int16_t> out = Mix(m, 100);
    EXPECT_NEAR(out[0], level * 32767, 1.0);
    EXPECT_NEAR(out[199], level * 32767, 1.0);
  }
  EXPECT_TRUE(m.SetMusicVolume(-600));
  EXPECT_FALSE(m.SetMusicVolume(1));
  EXPECT_FALSE(m.SetMusicVolume(-10001));
  EXPECT_EQ(m.MusicVolume(), -600);
  EXPECT_NEAR(Mix(m, 1)[0], 0.5f * 0.50119f * 32767, 1.0);
}

TEST(MixerBuffers, OnceEndsLoopedGoesOnAndChannelsAddUp) {
  TempDir dir;
  WriteWav(dir / "a.wav", 22050, 1, SF_FORMAT_PCM_16, 2205, 0.125f);  // 100 ms
  WriteWav(dir / "music.wav", 44100, 2, SF_FORMAT_PCM_16, 44100, 0.125f, 0.125f);
  std::string err;
  auto clip = DecodeClip(dir / "a.wav", err);
  ASSERT_TRUE(clip) << err;
  Mixer m;
  for (int b = 0; b < Mixer::kBufferCount; ++b) m.LoadBuffer(b, clip, "a");
  ASSERT_EQ(m.OpenMusic(dir / "music.wav", "music"), "");
  m.PlayMusic();
  m.PlayBuffer(Mixer::kSeBuffer1, true);
  m.PlayBuffer(Mixer::kSeBuffer2, false);
  m.PlayBuffer(Mixer::kSeBuffer3, false);
  m.PlayBuffer(Mixer::kVoiceBuffer, false);
  // Five channels at 1/8 each.
  std::vector<int16_t> out = Mix(m, 4410);
  EXPECT_EQ(out[0], Level(0.625f));
  EXPECT_EQ(out[2 * 4409], Level(0.625f));
  EXPECT_FALSE(m.BufferPlaying(Mixer::kSeBuffer2));
  EXPECT_FALSE(m.BufferPlaying(Mixer::kVoiceBuffer));
  EXPECT_TRUE(m.BufferPlaying(Mixer::kSeBuffer1));
  EXPECT_TRUE(m.BufferLooped(Mixer::kSeBuffer1));
  out = Mix(m, 4410);
  EXPECT_EQ(out[0], Level(0.25f));  // music and the looped effect
  m.StopBuffer(Mixer::kSeBuffer1);
  EXPECT_EQ(Mix(m, 1)[0], Level(0.125f));

  // Loud channels clip instead of wrapping round.
  WriteWav(dir / "loud.wav", 44100, 1, SF_FORMAT_PCM_16, 4410, 0.8f);
  auto loud = DecodeClip(dir / "loud.wav", err);
  m.StopMusic();
  m.LoadBuffer(Mixer::kSeBuffer1, loud, "loud");
  m.LoadBuffer(Mixer::kSeBuffer2, loud, "loud");
  m.PlayBuffer(Mixer::kSeBuffer1, false);
  m.PlayBuffer(Mixer::kSeBuffer2, false);
  EXPECT_EQ(Mix(m, 1)[0], 32767);
}

TEST(MixerPlayerVolumes, ScaleEachChannelLinearlyWithTheGamesOwnVolume) {
  TempDir dir;
  // Distinct levels per channel, so that a gain applied to the wrong one shows.
  WriteWav(dir / "music.wav", 44100, 2, SF_FORMAT_PCM_16, 44100, 0.25f, 0.25f);
  WriteWav(dir / "se.wav", 44100, 1, SF_FORMAT_PCM_16, 44100, 0.125f);
  WriteWav(dir / "voice.wav", 44100, 1, SF_FORMAT_PCM_16, 44100, 0.0625f);
  std::string err;
  auto se = DecodeClip(dir / "se.wav", err);
  auto voice = DecodeClip(dir / "voice.wav", err);
  ASSERT_TRUE(se && voice) << err;
  struct Case {
    const char* what;
    int music, effects, voices, all;
    int32_t gameVolume;
    float level;  // of the sum
  };
  const float gain600 = 0.50119f;
  const Case cases[] = {
      {"all at 100: the game's samples", 100, 100, 100, 100, 0, 0.25f + 0.125f + 0.0625f},
      {"all at 50 halves everything", 100, 100, 100, 50, 0, (0.25f + 0.125f + 0.0625f) / 2},
      {"music at 50", 50, 100, 100, 100, 0, 0.125f + 0.125f + 0.0625f},
      {"effects at 0", 100, 0, 100, 100, 0, 0.25f + 0.0625f},
      {"voices at 50 and all at 50", 100, 100, 50, 50, 0, (0.25f + 0.125f + 0.0625f / 2) / 2},
      {"music at 50 on the game's -6 dB", 50, 100, 100, 100, -600, 0.25f * gain600 / 2 + 0.125f + 0.0625f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Mixer m;
    ASSERT_EQ(m.OpenMusic(dir / "music.wav", "music"), "");
    m.SetMusicLooped(true);
    m.PlayMusic();
    ASSERT_TRUE(m.SetMusicVolume(c.gameVolume));
    m.LoadBuffer(Mixer::kSeBuffer2, se, "se");
    m.LoadBuffer(Mixer::kVoiceBuffer, voice, "voice");
    m.PlayBuffer(Mixer::kSeBuffer2, true);
    m.PlayBuffer(Mixer::kVoiceBuffer, true);
    m.SetPlayerVolumes(c.music, c.effects, c.voices, c.all);
    const std::vector<int16_t> out = Mix(m, 100);
    EXPECT_NEAR(out[0], c.level * 32767, 1.0);
    EXPECT_NEAR(out[199], c.level * 32767, 1.0);
  }
}

TEST(MixerPlayerVolumes, FiftyHalvesTheOutputSampleForSampleAndAHundredChangesNothing) {
  TempDir dir;
  WriteWav(dir / "v.wav", 22050, 2, SF_FORMAT_PCM_16, 2205, 0.7f, -0.3f);
  std::string err;
  auto clip = DecodeClip(dir / "v.wav", err);
  ASSERT_TRUE(clip) << err;
  auto render = [&](int percent) {
    Mixer m;
    m.LoadBuffer(Mixer::kVoiceBuffer, clip, "v");
    m.PlayBuffer(Mixer::kVoiceBuffer, false);
    m.SetPlayerVolumes(100, 100, percent, 100);
    return Mix(m, 4410);
  };
  Mixer untouched;
  untouched.LoadBuffer(Mixer::kVoiceBuffer, clip, "v");
  untouched.PlayBuffer(Mixer::kVoiceBuffer, false);
  const std::vector<int16_t> today = Mix(untouched, 4410);
  EXPECT_EQ(render(100), today);
  const std::vector<int16_t> half = render(50);
  ASSERT_EQ(half.size(), today.size());
  int worst = 0;
  for (size_t i = 0; i < today.size(); ++i) worst = std::max(worst, std::abs(2 * half[i] - today[i]));
  EXPECT_LE(worst, 1) << "each sample at 50 is half the sample at 100, to the rounding";
  EXPECT_NE(today[0], 0);
  // Out of range is held to 0..100: never louder than the game.
  EXPECT_EQ(render(250), today);
}

}  // namespace
}  // namespace polmea::test

namespace polmea::test {
namespace {

namespace fs = std::filesystem;

// Renders what the clock gives it as the null output does, keeping every sample.
class RecordingOutput : public AudioOutput {
 public:
  void Attach(Mixer& mixer) override { mixer_ = &mixer; }
  void Advance(uint32_t ms) override {
    ms_ += ms;
    const uint64_t target = ms_ * kRate / 1000;
    const size_t at = samples.size(), frames = static_cast<size_t>(target - frames_);
    frames_ = target;
    samples.resize(at + 2 * frames);
    mixer_->Render(samples.data() + at, frames);
  }
  std::vector<int16_t> samples;

 private:
  Mixer* mixer_ = nullptr;
  uint64_t ms_ = 0, frames_ = 0;
};

void WriteSweep(const fs::path& path, int rate, int64_t frames) {
  std::vector<float> data(static_cast<size_t>(frames));
  for (size_t i = 0; i < data.size(); ++i) data[i] = 0.4f * std::sin(0.001f * static_cast<float>(i * i % 100003));
  WriteSamples(path, rate, 1, SF_FORMAT_PCM_16, data);
}

// What the game sees of the sound at each timer, and every sample mixed.
struct ClockedPlay {
  std::vector<int16_t> samples;
  std::vector<uint64_t> seen;
};

// A track that ends while playing, an effect started and stopped, the
// volume changed and the sound timer switched off and on, all from the
// timers, with the clock moved `ms` at a time by Step or by Run.
ClockedPlay PlayOnClock(const fs::path& dir, bool byRun, uint32_t ms) {
  Mixer m;
  RecordingOutput out;
  out.Attach(m);
  VirtualClock clock;
  clock.SetTimer(Timer::Sound, true);
  EXPECT_EQ(m.OpenMusic(dir / "music.wav", "music"), "");
  m.PlayMusic();
  std::string err;
  m.LoadBuffer(Mixer::kSeBuffer1, DecodeClip(dir / "se.wav", err), "se");
  ClockedPlay play;
  int tenths = 0;
  auto fire = [&](Timer t) {
    if (t == Timer::Sound) {
      m.RefillMusic();
      play.seen.insert(play.seen.end(), {clock.Now(), m.MusicPosition(), m.MusicPlaying()});
      return;
    }
    ++tenths;
    if (tenths % 7 == 1) m.PlayBuffer(Mixer::kSeBuffer1, tenths % 2 == 0);
    if (tenths % 7 == 4) m.StopBuffer(Mixer::kSeBuffer1);
    if (tenths % 5 == 0) m.SetMusicVolume(-100 * (tenths % 13));
    clock.SetTimer(Timer::Sound, tenths % 11 != 3);
    play.seen.insert(play.seen.end(), {clock.Now(), m.BufferPlaying(Mixer::kSeBuffer1)});
  };
  for (uint32_t done = 0; done < 9000; done += ms) {
    const uint32_t n = std::min(ms, 9000 - done);
    if (byRun) clock.Run(n, out, fire);
    else
      for (uint32_t i = 0; i < n; ++i) clock.Step(out, fire);
  }
  play.samples = std::move(out.samples);
  return play;
}

TEST(MixerClock, RunningTheClockInStretchesMixesWhatItsMillisecondsDo) {
  TempDir dir;
  WriteSweep(dir / "music.wav", 16000, 16000 * 6);
  WriteSweep(dir / "se.wav", 22050, 22050 / 3);
  const ClockedPlay steps = PlayOnClock(dir.path(), false, 1);
  ASSERT_EQ(steps.samples.size(), size_t{kRate} * 9 * 2);
  for (uint32_t ms : {1u, 16u, 45u, 1000u}) {
    SCOPED_TRACE(std::to_string(ms) + " ms at a time");
    const ClockedPlay run = PlayOnClock(dir.path(), true, ms);
    EXPECT_EQ(run.seen, steps.seen);
    EXPECT_TRUE(run.samples == steps.samples);
  }
}

}  // namespace
}  // namespace polmea::test
