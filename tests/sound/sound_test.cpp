// SPDX-License-Identifier: GPL-3.0-or-later
// The game's sound calls on the null output and a virtual clock: what plays,
// what the flags record, the fade, the music position and task 2513.
#include <gtest/gtest.h>

#include "flow/tick.h"
#include "sound/sound.h"
#include "sound_fixture.h"

namespace polmea::test {
namespace {

// A task that waits for a key and does nothing else, so that main ticks run
// the fade and nothing of the script.
constexpr int32_t kIdleTask = 2512;

int16_t Flg(SoundGame& f, int i) { return f.st().Flg(i); }

TEST(PlayBgm, SameTrackResumesRewindRestartsAnotherTrackStartsOver) {
  SoundGame f;
  WriteTrack(f.dir / "Sound/M03.wav", 5000);
  WriteTrack(f.dir / "Sound/m04.WAV", 5000);
  PlayBGM(f.g(), 3, 1, 0);
  f.RunMs(1500);
  EXPECT_TRUE(BgmPlaying(f.g()));
  EXPECT_EQ(BgmPositionTenths(f.g()), 15);
  EXPECT_EQ(ReportSound(f.g()).music_file, "Sound\\M03.wav");

  PlayBGM(f.g(), 3, 1, 0);  // asked again while playing: carries on
  EXPECT_EQ(BgmPositionTenths(f.g()), 15);
  f.RunMs(500);
  f.g().mixer.StopMusic();  // stopped halfway, as the options dialog does
  PlayBGM(f.g(), 3, 1, 0);
  EXPECT_EQ(BgmPositionTenths(f.g()), 20);
  EXPECT_TRUE(BgmPlaying(f.g()));

  PlayBGM(f.g(), 3, 1, 1);
  EXPECT_EQ(BgmPositionTenths(f.g()), 0);
  f.RunMs(1000);
  PlayBGM(f.g(), 4, 1, 0);
  EXPECT_EQ(BgmPositionTenths(f.g()), 0);
  EXPECT_EQ(ReportSound(f.g()).music_file, "Sound\\M04.wav");
  f.RunMs(1000);
  PlayBGM(f.g(), 3, 0, 0);  // back to 3: reopened, from its start
  EXPECT_EQ(BgmPositionTenths(f.g()), 0);
  EXPECT_EQ(Flg(f, 15), 3);
  EXPECT_EQ(Flg(f, 16), 0);
  EXPECT_EQ(Flg(f, 17), 0);
  EXPECT_TRUE(f.SoundTimerOn());
  EXPECT_TRUE(f.host.messageBoxes.empty());
}

TEST(PlayBgm, MarksTracksHeardEvenWithMusicOff) {
  SoundGame f;
  WriteTrack(f.dir / "Sound/M05.wav", 1000);
  f.st().System.BgmOn = 0;
  for (int32_t n : {5, 1, 16, 17, 0, -1}) PlayBGM(f.g(), n, 0, 0);
  for (int k = 1; k <= 16; ++k) EXPECT_EQ(f.st().System.BgmHeard[k - 1], k == 1 || k == 5 || k == 16) << k;

  PlayBGM(f.g(), 6, 1, 0);
  EXPECT_EQ(Flg(f, 15), 6);
  EXPECT_EQ(Flg(f, 16), 1);
  EXPECT_FALSE(BgmPlaying(f.g()));
  EXPECT_FALSE(f.SoundTimerOn());
  // The next effect call starts the sound timer, whose first tick finds no
  // music and records it.
  PlaySE(f.g(), 1, 0, 0);
  EXPECT_TRUE(f.SoundTimerOn());
  f.RunMs(29);
  EXPECT_EQ(Flg(f, 15), 6);
  f.RunMs(1);
  EXPECT_EQ(Flg(f, 15), 0);
  EXPECT_FALSE(f.SoundTimerOn());
}

TEST(PlayBgm, TrackThatEndsIsRecordedAsNoMusicWithin30Ms) {
  SoundGame f;
  WriteWav(f.dir / "Sound/M02.wav", 22050, 1, SF_FORMAT_PCM_16, 22050);  // one second
  PlayBGM(f.g(), 2, 0, 0);
  f.RunMs(999);
  EXPECT_TRUE(BgmPlaying(f.g()));
  EXPECT_EQ(BgmPositionTenths(f.g()), 9);
  EXPECT_EQ(Flg(f, 15), 2);
  f.RunMs(31);
  EXPECT_FALSE(BgmPlaying(f.g()));
  EXPECT_EQ(Flg(f, 15), 0);
  EXPECT_FALSE(f.SoundTimerOn());
  EXPECT_EQ(BgmPositionTenths(f.g()), 0);
}

TEST(PlayBgm, MusicStoppedFromOutsideIsRecordedWithin30Ms) {
  SoundGame f;
  WriteTrack(f.dir / "Sound/M03.wav", 3000);
  PlayBGM(f.g(), 3, 1, 0);
  f.RunMs(100);
  f.g().mixer.StopMusic();
  f.RunMs(30);
  EXPECT_EQ(Flg(f, 15), 0);
  EXPECT_FALSE(f.SoundTimerOn());
}

TEST(PlayBgm, PositionInTenthsUsesTheFilesOwnFormat) {
  struct Format {
    const char* what;
    int rate, channels, subtype;
  };
  const Format formats[] = {
      {"8-bit mono 22050 Hz", 22050, 1, SF_FORMAT_PCM_U8},
      {"16-bit mono 11025 Hz", 11025, 1, SF_FORMAT_PCM_16},
      {"16-bit stereo 44100 Hz", 44100, 2, SF_FORMAT_PCM_16},
      {"24-bit stereo 48000 Hz", 48000, 2, SF_FORMAT_PCM_24},
  };
  const std::pair<uint32_t, int32_t> times[] = {{1234, 12}, {1766, 17}, {2999, 29}, {3050, 30}};
  for (const Format& fmt : formats) {
    SCOPED_TRACE(fmt.what);
    SoundGame f;
    WriteWav(f.dir / "Sound/M01.wav", fmt.rate, fmt.channels, fmt.subtype, fmt.rate * 4);
    PlayBGM(f.g(), 1, 1, 1);
    uint32_t start = f.host.clock;
    for (const auto& [ms, tenths] : times) {
      f.RunMs(start + ms - f.host.clock);
      EXPECT_EQ(BgmPositionTenths(f.g()), tenths) << ms << " ms";
    }
  }
}

TEST(PlaySe, ChannelsRecordPlayAndStop) {
  SoundGame f;
  WriteTrack(f.dir / "Sound/S07.wav", 200);
  WriteTrack(f.dir / "Sound/s08.WAV", 100);
  PlaySE(f.g(), 2, 7, 1);
  EXPECT_EQ(Flg(f, 33), 7);
  EXPECT_EQ(Flg(f, 34), 1);
  SoundReport r = ReportSound(f.g());
  EXPECT_TRUE(r.se[1].playing);
  EXPECT_TRUE(r.se[1].looped);
  EXPECT_EQ(r.se[1].file, "Sound\\S07.wav");
  EXPECT_TRUE(f.SoundTimerOn());
  f.RunMs(500);
  EXPECT_TRUE(ReportSound(f.g()).se[1].playing);
  f.host.audio.ResetPeak();
  f.RunMs(1);
  EXPECT_EQ(f.host.audio.Peak(), 16384);

  PlaySE(f.g(), 2, 0, 0);
  EXPECT_EQ(Flg(f, 33), 0);
  EXPECT_EQ(Flg(f, 34), 0);
  EXPECT_FALSE(ReportSound(f.g()).se[1].playing);

  PlaySE(f.g(), 1, 8, 0);  // once, 100 ms
  EXPECT_EQ(Flg(f, 31), 8);
  f.RunMs(99);
  EXPECT_TRUE(ReportSound(f.g()).se[0].playing);
  f.RunMs(1);
  EXPECT_FALSE(ReportSound(f.g()).se[0].playing);
  EXPECT_EQ(Flg(f, 31), 8);  // the record stays: a load does not replay a one-shot anyway

  PlaySE(f.g(), 3, 7, 1);
  f.host.SetTimer(Timer::Sound, false);
  PlaySE(f.g(), 4, 7, 0);  // no such channel: stores, stops and plays nothing
  EXPECT_TRUE(ReportSound(f.g()).se[2].playing);
  EXPECT_FALSE(ReportSound(f.g()).se[0].playing);
  EXPECT_FALSE(ReportSound(f.g()).se[1].playing);
  const int16_t want[] = {8, 0, 0, 0, 7, 1};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Flg(f, 31 + i), want[i]) << 31 + i;
  EXPECT_TRUE(f.SoundTimerOn());

  f.st().System.SeOn = 0;
  PlaySE(f.g(), 3, 8, 0);
  EXPECT_EQ(Flg(f, 35), 8);
  EXPECT_FALSE(ReportSound(f.g()).se[2].playing);
  EXPECT_TRUE(f.host.messageBoxes.empty());
}

TEST(PlayVoice, FoldersByThousandsOfFiveThenTheDisc) {
  struct Case {
    int32_t number;
    const char* onDisk;
    const char* name;
  };
  const Case cases[] = {
      {7, "Voice/00000/V00007.wav", "Voice\\00000\\V00007.wav"},
      {4999, "Voice/00000/V04999.wav", "Voice\\00000\\V04999.wav"},
      {12345, "Voice/10000/v12345.WAV", "Voice\\10000\\V12345.wav"},
      {79999, "Voice/75000/V79999.WAV", "Voice\\75000\\V79999.wav"},
      {80000, "V80000.wav", "V80000.wav"},
      {123456, "v123456.wav", "V123456.wav"},
  };
  SoundGame f;
  for (const Case& c : cases) WriteTrack(f.dir / c.onDisk, 100);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayVOICE(f.g(), c.number);
    SoundReport r = ReportSound(f.g());
    EXPECT_TRUE(r.voice.playing);
    EXPECT_EQ(r.voice.file, c.name);
    EXPECT_TRUE(f.SoundTimerOn());
  }

  // Not beside the game: the disc; not there either: silence, no message.
  TempDir cd;
  f.st().CdRoot = cd.path().string() + "/";
  WriteTrack(cd / "Voice/05000/V05001.wav", 100);
  WriteTrack(cd / "Voice/00000/V00007.wav", 100);
  PlayVOICE(f.g(), 5001);
  EXPECT_TRUE(ReportSound(f.g()).voice.playing);
  EXPECT_EQ(ReportSound(f.g()).voice.file, f.st().CdRoot + "Voice\\05000\\V05001.wav");
  PlayVOICE(f.g(), 7);  // on both: the game's own folder wins
  EXPECT_EQ(ReportSound(f.g()).voice.file, "Voice\\00000\\V00007.wav");
  f.RunMs(50);
  EXPECT_EQ(f.host.audio.Peak(), 16384);
  PlayVOICE(f.g(), 5002);  // on neither: the voice before stops, nothing else plays
  EXPECT_FALSE(ReportSound(f.g()).voice.playing);
  f.host.audio.ResetPeak();
  f.RunMs(100);
  EXPECT_EQ(f.host.audio.Peak(), 0);

  PlayVOICE(f.g(), 12345);
  PlayVOICE(f.g(), 0);  // 0 only stops
  EXPECT_FALSE(ReportSound(f.g()).voice.playing);
  f.st().System.VoiceOn = 0;
  PlayVOICE(f.g(), 12345);
  EXPECT_FALSE(ReportSound(f.g()).voice.playing);
  EXPECT_TRUE(f.host.messageBoxes.empty());
}

TEST(SoundFiles, MissingAndUnplayableFilesAreReportedOncePerName) {
  SoundGame f;
  EXPECT_TRUE(f.host.messageBoxes.empty());  // priming found nothing and said nothing
  WriteBytes(f.dir / "Sound/M08.wav", {'n', 'o', 't', ' ', 'a', 'u', 'd', 'i', 'o'});
  WriteWav(f.dir / "Sound/S10.wav", 44100, 2, SF_FORMAT_FLOAT, 1000);
  WriteWav(f.dir / "Voice/00000/V00003.wav", 44100, 6, SF_FORMAT_PCM_16, 1000);

  for (int i = 0; i < 2; ++i) {
    PlayBGM(f.g(), 7, 1, 0);
    EXPECT_FALSE(BgmPlaying(f.g()));
    PlaySE(f.g(), 1, 9, 1);
    PlayBGM(f.g(), 8, 1, 0);
    EXPECT_FALSE(BgmPlaying(f.g()));
    PlaySE(f.g(), 2, 10, 0);
    PlayVOICE(f.g(), 3);
  }
  const std::vector<std::string> want = {
      "sound file not found: Sound\\M07.wav",
      "sound file not found: Sound\\S09.wav",
      "cannot play the sound file Sound\\M08.wav: it is not a WAV file that can be read",
      "cannot play the sound file Sound\\S10.wav: its sound is not 8- to 32-bit PCM",
      "cannot play the sound file Voice\\00000\\V00003.wav: it has 6 channels; only mono and stereo can play",
  };
  ASSERT_EQ(f.host.messageBoxes.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i)  // libsndfile's own reason may follow
    EXPECT_EQ(f.host.messageBoxes[i].substr(0, want[i].size()), want[i]);
  SoundReport r = ReportSound(f.g());
  EXPECT_FALSE(r.music_playing);
  EXPECT_FALSE(r.se[0].playing);
  EXPECT_FALSE(r.se[1].playing);
  EXPECT_FALSE(r.voice.playing);
  // The track that never started is recorded as no music at the timer's tick.
  f.RunMs(30);
  EXPECT_EQ(Flg(f, 15), 0);
}

// Effects and voices are held whole at the device rate: a 30 KB file at
// 100 Hz lasting just over five minutes would take 106 MB, and a few
// megabytes would take gigabytes. It is refused and said; music streams.
TEST(SoundFiles, AnEffectOrVoiceLongerThanFiveMinutesIsRefused) {
  SoundGame f;
  WriteWav(f.dir / "Sound/S04.wav", 100, 1, SF_FORMAT_PCM_U8, 30001);
  WriteWav(f.dir / "Voice/00000/V00004.wav", 100, 1, SF_FORMAT_PCM_U8, 30001);
  WriteWav(f.dir / "Sound/M04.wav", 100, 1, SF_FORMAT_PCM_U8, 30001);
  PlaySE(f.g(), 1, 4, 1);
  PlayVOICE(f.g(), 4);
  PlayBGM(f.g(), 4, 1, 0);
  const std::string tooLong = ": it lasts longer than 5 minutes, more than an effect or a voice may (they play from memory)";
  EXPECT_EQ(f.host.messageBoxes, (std::vector<std::string>{"cannot play the sound file Sound\\S04.wav" + tooLong,
                                                           "cannot play the sound file Voice\\00000\\V00004.wav" + tooLong}));
  SoundReport r = ReportSound(f.g());
  EXPECT_FALSE(r.se[0].playing);
  EXPECT_FALSE(r.voice.playing);
  EXPECT_TRUE(r.music_playing);
}

TEST(SoundStart, PrimingHoldsTheFirstFilesAndPlaysNothing) {
  SoundGame f;
  EXPECT_EQ(ReportSound(f.g()).music_file, "");
  WriteTrack(f.dir / "Sound/M01.wav", 1000);
  WriteTrack(f.dir / "Sound/S01.wav", 100);
  PrimeSoundPlayers(f.g());
  SoundReport r = ReportSound(f.g());
  EXPECT_EQ(r.music_file, "sound\\M01.WAV");
  EXPECT_FALSE(r.music_playing);
  EXPECT_TRUE(f.g().mixer.MusicLooped());
  for (const ChannelReport& c : r.se) {
    EXPECT_EQ(c.file, "sound\\S01.wav");
    EXPECT_FALSE(c.playing);
  }
  EXPECT_EQ(r.voice.file, "sound\\S01.wav");
  f.RunMs(100);
  EXPECT_EQ(f.host.audio.Peak(), 0);
  // The game's own name for track 1 is spelt differently: a new open.
  PlayBGM(f.g(), 1, 0, 0);
  EXPECT_EQ(ReportSound(f.g()).music_file, "Sound\\M01.wav");
  EXPECT_FALSE(f.g().mixer.MusicLooped());
  EXPECT_TRUE(f.host.messageBoxes.empty());
}

TEST(BgmFade, StepsDownEveryTickAndEachFadeStartsFromFullVolume) {
  SoundGame f;
  WriteTrack(f.dir / "Sound/M03.wav", 20000);
  f.st().TaskNo = kIdleTask;
  PlayBGM(f.g(), 3, 1, 0);
  StartBgmFadeOut(f.g(), 0);
  EXPECT_EQ(f.st().BgmFadeStep, 100);
  for (int k = 1; k < 100; ++k) {
    f.Tick();
    ASSERT_EQ(ReportSound(f.g()).music_volume, -100 * k);
    ASSERT_TRUE(BgmPlaying(f.g()));
    if (k == 6) {
      // -6 dB is half the amplitude.
      f.host.audio.ResetPeak();
      f.RunMs(5);
      EXPECT_NEAR(f.host.audio.Peak(), 16383.5 * 0.501187, 1);
    }
  }
  f.Tick();
  EXPECT_FALSE(BgmPlaying(f.g()));
  EXPECT_EQ(f.st().BgmFadeVolume, -10000);
  EXPECT_EQ(f.st().BgmFading, 0);
  EXPECT_EQ(Flg(f, 15), 0);
  EXPECT_EQ(ReportSound(f.g()).music_volume, -10000);

  // The next fade, with a large step, starts again from full volume.
  PlayBGM(f.g(), 3, 1, 0);
  EXPECT_EQ(ReportSound(f.g()).music_volume, 0);
  EXPECT_EQ(BgmPositionTenths(f.g()), 0);
  StartBgmFadeOut(f.g(), 3000);
  for (int32_t want : {-3000, -6000, -9000}) {
    f.Tick();
    EXPECT_EQ(ReportSound(f.g()).music_volume, want);
    EXPECT_TRUE(BgmPlaying(f.g()));
  }
  f.Tick();
  EXPECT_FALSE(BgmPlaying(f.g()));
  EXPECT_EQ(f.st().BgmFadeVolume, -10000);
}

// The step comes from the script as it stands: any 32-bit value, after music
// plays (`music 2 1 1` then `fadeout -2000000000`), keeps the level within
// the mixer's range on every tick.
TEST(BgmFade, AnyStepKeepsTheLevelInRange) {
  const struct {
    int32_t step;
    bool playingAfter;
    int32_t level;
  } cases[] = {
      {-2000000000, true, 0}, {INT32_MIN, true, 0}, {-1, true, 0},
      {2000000000, false, -10000}, {INT32_MAX, false, -10000},
  };
  for (const auto& c : cases) {
    SoundGame f;
    WriteTrack(f.dir / "Sound/M02.wav", 20000);
    f.st().TaskNo = kIdleTask;
    PlayBGM(f.g(), 2, 1, 1);
    StartBgmFadeOut(f.g(), c.step);
    for (int k = 0; k < 3; ++k) {
      f.Tick();
      EXPECT_EQ(f.st().BgmFadeVolume, c.level) << c.step;
      EXPECT_EQ(ReportSound(f.g()).music_volume, c.level) << c.step;
      EXPECT_EQ(BgmPlaying(f.g()), c.playingAfter) << c.step;
    }
  }
}

TEST(BgmFade, MusicStartedDuringAFadeStartsFromItsBeginning) {
  SoundGame f;
  WriteTrack(f.dir / "Sound/M03.wav", 20000);
  f.st().TaskNo = kIdleTask;
  PlayBGM(f.g(), 3, 1, 0);
  f.RunMs(2000);
  StartBgmFadeOut(f.g(), 100);
  for (int k = 0; k < 5; ++k) f.Tick();
  EXPECT_GE(BgmPositionTenths(f.g()), 20);
  PlayBGM(f.g(), 3, 1, 0);
  EXPECT_EQ(f.st().BgmFading, 0);
  EXPECT_EQ(BgmPositionTenths(f.g()), 0);
  EXPECT_EQ(ReportSound(f.g()).music_volume, 0);
  EXPECT_TRUE(BgmPlaying(f.g()));
}

// Runs main ticks until task 2513 ends; returns the clock at which the
// ending tick ran the task (one millisecond into the tick, after it
// processed messages).
uint32_t RunMusicWait(SoundGame& f, int32_t tenths) {
  f.st().TaskNo = 2513;
  f.st().CmdP1 = tenths;
  f.host.keys[static_cast<int>(Key::Return)] = true;  // keys do not end it
  f.host.keys[static_cast<int>(Key::Space)] = true;
  for (int i = 0; i < 2000; ++i) {
    uint32_t at = f.host.clock + 1;
    f.Tick();
    if (f.st().TaskNo != 2513) {
      EXPECT_EQ(f.st().TaskNo, 0);
      return at;
    }
  }
  ADD_FAILURE() << "task 2513 never ended";
  return 0;
}

TEST(WaitMusicPosition, EndsOnTheMusicPositionAndOnTheClockWithoutMusic) {
  {
    SCOPED_TRACE("music playing");
    SoundGame f;
    WriteTrack(f.dir / "Sound/M01.wav", 10000);
    PlayBGM(f.g(), 1, 1, 1);
    uint32_t start = f.host.clock;
    f.st().WaitStart = static_cast<int32_t>(start) - 100000;  // the clock alone would end it at once
    uint32_t end = RunMusicWait(f, 25);
    EXPECT_GE(BgmPositionTenths(f.g()), 25);
    EXPECT_GE(end - start, 2500u);
    EXPECT_LT(end - start, 2500u + 16);
  }
  {
    SCOPED_TRACE("no music");
    SoundGame f;
    f.st().WaitStart = static_cast<int32_t>(f.host.clock);
    uint32_t start = f.host.clock;
    uint32_t end = RunMusicWait(f, 5);
    EXPECT_GT(end - start, 500u);
    EXPECT_LE(end - start, 500u + 16);
  }
  {
    SCOPED_TRACE("music that ends before the time");
    SoundGame f;
    WriteTrack(f.dir / "Sound/M02.wav", 1000);
    PlayBGM(f.g(), 2, 0, 0);
    uint32_t start = f.host.clock;
    f.st().WaitStart = static_cast<int32_t>(start);
    uint32_t end = RunMusicWait(f, 30);
    EXPECT_FALSE(BgmPlaying(f.g()));
    EXPECT_GT(end - start, 3000u);
    EXPECT_LE(end - start, 3000u + 16);
  }
}

}  // namespace
}  // namespace polmea::test
