// SPDX-License-Identifier: GPL-3.0-or-later
// Sound clips held at the file's rate and converted as they are mixed, and
// the null output that moves the mixer on without mixing: both held to the
// plain forms they replace.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <tuple>

#include "platform/mixer.h"
#include "sound_fixture.h"

namespace polmea::test {
namespace {

namespace fs = std::filesystem;

constexpr int kRate = 44100;

// The clip as a whole conversion at load makes it: the file read as stereo
// floats, its last frame repeated, every device frame interpolated in one go.
std::vector<float> ConvertedWhole(const fs::path& path) {
  WavFile wav;
  EXPECT_EQ(wav.Open(path), "");
  std::vector<float> src(static_cast<size_t>(wav.Frames() + 1) * 2);
  EXPECT_EQ(wav.Read(0, wav.Frames(), src.data()), wav.Frames());
  src[src.size() - 2] = src[src.size() - 4];
  src[src.size() - 1] = src[src.size() - 3];
  const int64_t frames = DeviceFrames(wav.Frames(), wav.SampleRate());
  std::vector<float> out(static_cast<size_t>(frames) * 2);
  ResampleStereo(src.data(), 0, 0, wav.SampleRate(), 0, frames, out.data());
  return out;
}

int16_t Rounded(float v) {
  const float s = std::clamp(v * 32767.0f, -32768.0f, 32767.0f);
  return static_cast<int16_t>(static_cast<int32_t>(s + std::copysign(0.5f, s)));
}

TEST(SoundClip, EveryFrameMixedIsTheWholeFileConvertedAtLoad) {
  struct Case {
    const char* what;
    int rate, channels, subtype;
  } cases[] = {
      {"16-bit mono 22050 Hz", 22050, 1, SF_FORMAT_PCM_16},
      {"8-bit mono 11025 Hz", 11025, 1, SF_FORMAT_PCM_U8},
      {"16-bit stereo at the device rate", 44100, 2, SF_FORMAT_PCM_16},
      {"24-bit stereo 48000 Hz", 48000, 2, SF_FORMAT_PCM_24},
      {"32-bit mono 200000 Hz", 200000, 1, SF_FORMAT_PCM_32},
      {"16-bit stereo 7919 Hz", 7919, 2, SF_FORMAT_PCM_16},
  };
  TempDir dir;
  std::mt19937 rng(2028);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path path = dir / "clip.wav";
    WriteNoise(path, c.rate, c.channels, c.subtype, int64_t{c.rate} * 7 / 10 + 3, rng);
    const std::vector<float> whole = ConvertedWhole(path);
    std::string err;
    auto clip = DecodeClip(path, err);
    ASSERT_TRUE(clip) << err;
    ASSERT_EQ(clip->frames() * 2, whole.size());

    // Converted in random pieces, every float is the whole conversion's.
    std::vector<float> pieces(whole.size());
    for (size_t d = 0; d < clip->frames();) {
      const size_t n = std::min(std::uniform_int_distribution<size_t>(1, 3000)(rng), clip->frames() - d);
      clip->Convert(static_cast<int64_t>(d), static_cast<int64_t>(n), pieces.data() + 2 * d);
      d += n;
    }
    EXPECT_EQ(std::memcmp(pieces.data(), whole.data(), whole.size() * sizeof(float)), 0);

    // Looped in a buffer and mixed in random slices, every sample is the
    // whole conversion's, rounded as the output rounds, across the wraps.
    Mixer m;
    m.LoadBuffer(Mixer::kSeBuffer2, clip, "clip");
    m.PlayBuffer(Mixer::kSeBuffer2, true);
    const size_t total = clip->frames() * 5 / 2;
    std::vector<int16_t> mixed(total * 2);
    for (size_t d = 0; d < total;) {
      const size_t n = std::min(std::uniform_int_distribution<size_t>(1, 5000)(rng), total - d);
      m.Render(mixed.data() + 2 * d, n);
      d += n;
    }
    size_t differ = 0;
    for (size_t i = 0; i < mixed.size(); ++i) differ += mixed[i] != Rounded(whole[i % whole.size()]);
    EXPECT_EQ(differ, 0u) << "of " << mixed.size() << " samples";
  }
}

// What the game can read of its sound: whether the music plays, where it is,
// and whether each buffer plays and loops.
std::vector<uint64_t> Seen(const Mixer& m) {
  std::vector<uint64_t> seen = {m.MusicPlaying(), m.MusicPosition()};
  for (int b = 0; b < Mixer::kBufferCount; ++b) seen.insert(seen.end(), {m.BufferPlaying(b), m.BufferLooped(b)});
  return seen;
}

// Two mixers driven alike, one mixed by its null output and one skipped:
// short clips that end and loop mid-slice, music looped and ending, stopped,
// moved and left without refills until its ring runs dry, slices of a
// millisecond to seconds. After every step the game sees the same.
TEST(NullAudioSkip, TheGameSeesWhatMixingShowsOverLongRandomPlays) {
  TempDir dir;
  std::mt19937 rng(77);
  WriteNoise(dir / "m1.wav", 16000, 1, SF_FORMAT_PCM_16, 16000 * 5 / 2, rng);
  WriteNoise(dir / "m2.wav", 44100, 2, SF_FORMAT_PCM_24, 44100 / 3, rng);
  std::vector<std::shared_ptr<const SoundClip>> clips;
  for (auto [rate, frames] : {std::pair{22050, 1}, {22050, 100}, {11025, 3307}, {48000, 20011}, {44100, 44100 * 2}}) {
    WriteNoise(dir / "c.wav", rate, 1, SF_FORMAT_PCM_16, frames, rng);
    std::string err;
    clips.push_back(DecodeClip(dir / "c.wav", err));
    ASSERT_TRUE(clips.back()) << err;
  }
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    Mixer mixed, skipped;
    NullAudioOutput mixing, skipping(NullAudioOutput::Mode::Skip);
    mixing.Attach(mixed);
    skipping.Attach(skipped);
    Mixer* both[] = {&mixed, &skipped};
    for (int step = 0; step < 3000; ++step) {
      const int what = std::uniform_int_distribution<int>(0, 15)(rng);
      const int b = std::uniform_int_distribution<int>(0, Mixer::kBufferCount - 1)(rng);
      const size_t c = std::uniform_int_distribution<size_t>(0, clips.size() - 1)(rng);
      const bool flag = rng() % 2 == 0;
      const auto ms = static_cast<uint32_t>(rng() % 8 == 0 ? rng() % 2000 : rng() % 40);
      const uint64_t bytes = rng() % 200000;
      for (Mixer* m : both) {
        switch (what) {
          case 0: m->LoadBuffer(b, clips[c], "clip"); break;
          case 1: case 2: m->PlayBuffer(b, flag); break;
          case 3: m->StopBuffer(b); break;
          case 4: (void)m->OpenMusic(dir / (flag ? "m1.wav" : "m2.wav"), flag ? "m1" : "m2"); break;
          case 5: m->PlayMusic(); break;
          case 6: m->StopMusic(); break;
          case 7: m->SetMusicLooped(flag); break;
          case 8: m->SetMusicPosition(bytes); break;
          case 9: (void)m->SetMusicVolume(flag ? -500 : 0); break;
          default: break;
        }
      }
      if (what >= 10) {
        mixing.Advance(ms);
        skipping.Advance(ms);
        // Refills usually follow, as the sound timer's do; now and then
        // none does and the ring runs dry.
        if (rng() % 6 != 0)
          for (Mixer* m : both) m->RefillMusic();
      }
      ASSERT_EQ(Seen(skipped), Seen(mixed)) << "step " << step << " (" << what << ")";
    }
    EXPECT_EQ(skipping.FramesConsumed(), mixing.FramesConsumed());
  }
}

// Slices that end a frame before, on and after a clip's end, once or looped,
// from its start and from within: where random slices seldom land.
TEST(NullAudioSkip, ASliceEndingOnAClipsEndEndsItAsMixingDoes) {
  auto clip = MakeClip(kRate, 1, std::vector<float>(441, 0.25f));
  ASSERT_EQ(clip->frames(), 441u);
  for (bool looped : {false, true})
    for (size_t before : {size_t{0}, size_t{100}})
      for (size_t slice : {440u, 441u, 442u, 882u, 883u}) {
        SCOPED_TRACE((looped ? "looped, " : "once, ") + std::to_string(before) + " then " + std::to_string(slice));
        Mixer mixed, skipped;
        std::vector<int16_t> out((before + slice) * 2);
        for (Mixer* m : {&mixed, &skipped}) {
          m->LoadBuffer(Mixer::kVoiceBuffer, clip, "v");
          m->PlayBuffer(Mixer::kVoiceBuffer, looped);
        }
        mixed.Render(out.data(), before);
        skipped.Skip(before);
        mixed.Render(out.data(), slice);
        skipped.Skip(slice);
        ASSERT_EQ(Seen(skipped), Seen(mixed));
        // The rest of the clip, or its next turn, ends where mixing's does.
        mixed.Render(out.data(), 441 - (before + slice) % 441);
        skipped.Skip(441 - (before + slice) % 441);
        EXPECT_EQ(Seen(skipped), Seen(mixed));
      }
}

// Music played unheard, then heard: from the position it reached it plays the
// file's own samples, as the same track started there does.
TEST(NullAudioSkip, MusicPlayedUnheardPlaysOnFromItsPositionOnceHeard) {
  TempDir dir;
  std::mt19937 rng(5);
  for (auto [rate, channels, subtype, looped, ms] :
       {std::tuple{16000, 1, SF_FORMAT_PCM_16, true, 3700u}, {44100, 2, SF_FORMAT_PCM_24, false, 2200u}}) {
    SCOPED_TRACE(std::to_string(rate) + " Hz");
    WriteNoise(dir / "m.wav", rate, channels, subtype, int64_t{rate} * 3, rng);
    Mixer played;
    NullAudioOutput skipping(NullAudioOutput::Mode::Skip);
    skipping.Attach(played);
    ASSERT_EQ(played.OpenMusic(dir / "m.wav", "m"), "");
    played.SetMusicLooped(looped);
    played.PlayMusic();
    for (uint32_t t = 0; t < ms; t += 37) {
      skipping.Advance(37);
      played.RefillMusic();
    }
    ASSERT_TRUE(played.MusicPlaying());
    const uint64_t position = played.MusicPosition();
    NullAudioOutput mixing;
    mixing.Attach(played);

    Mixer started;
    ASSERT_EQ(started.OpenMusic(dir / "m.wav", "m"), "");
    started.SetMusicLooped(looped);
    started.SetMusicPosition(position);
    started.PlayMusic();
    std::vector<int16_t> heard(2 * 1000), expected(2 * 1000);
    size_t sounding = 0;
    for (int slice = 0; slice < 20; ++slice) {
      played.Render(heard.data(), 1000);
      started.Render(expected.data(), 1000);
      ASSERT_EQ(heard, expected) << "slice " << slice;
      sounding += static_cast<size_t>(std::count_if(heard.begin(), heard.end(), [](int16_t v) { return v != 0; }));
      played.RefillMusic();
      started.RefillMusic();
    }
    EXPECT_GT(sounding, 30000u);
  }
}

}  // namespace
}  // namespace polmea::test
