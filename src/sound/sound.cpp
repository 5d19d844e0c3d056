// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/sound.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "core/engine_flags.h"
#include "core/game.h"
#include "platform/files.h"

namespace polmea {

namespace {

constexpr int kSeBuffers[3] = {Mixer::kSeBuffer1, Mixer::kSeBuffer2, Mixer::kSeBuffer3};
constexpr int kTrackLast = 16;
constexpr int kVoiceFolderSpan = 5000;
constexpr int kVoiceFolderEnd = 80000;  // numbers from here on have no folder

// n in decimal with one "0" in front below 10.
std::string TwoDigits(int32_t n) { return (n < 10 ? "0" : "") + std::to_string(n); }

std::string FiveDigits(int32_t n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%05d", n);
  return buf;
}

}  // namespace

std::string MusicFileName(int32_t n) { return "Sound\\M" + TwoDigits(n) + ".wav"; }
std::string EffectFileName(int32_t n) { return "Sound\\S" + TwoDigits(n) + ".wav"; }

std::string VoiceFileName(int32_t n) {
  std::string folder;
  if (n < kVoiceFolderEnd) folder = "Voice\\" + FiveDigits(n < 0 ? 0 : n / kVoiceFolderSpan * kVoiceFolderSpan) + "\\";
  return folder + "V" + FiveDigits(n) + ".wav";
}

namespace {

void ReportMissing(Game& g, const std::string& name) {
  if (g.mixer.FirstFailure(name)) ReportMessage(g, ProgramMessage::SoundFileNotFound, {name});
}

void ReportUnplayable(Game& g, const std::string& name, const std::string& why) {
  if (g.mixer.FirstFailure(name)) ReportMessage(g, ProgramMessage::SoundFileUnplayable, {name, why});
}

// Loads the effect `name` into buffer `b`; a file that is missing or cannot
// play leaves the buffer empty and is reported.
bool LoadEffect(Game& g, int b, const std::string& name) {
  std::optional<std::filesystem::path> path = FindGameFile(g.st.ExeDir, name);
  if (!path) {
    g.mixer.LoadBuffer(b, nullptr, {});
    ReportMissing(g, name);
    return false;
  }
  std::string why;
  std::shared_ptr<const SoundClip> clip = DecodeClip(*path, why);
  g.mixer.LoadBuffer(b, clip, name);
  if (!clip) ReportUnplayable(g, name, why);
  return clip != nullptr;
}

}  // namespace

void PrimeSoundPlayers(Game& g) {
  // Priming only gives the players something to hold: a missing or odd file
  // here is not the player's concern.
  Mixer& m = g.mixer;
  m.CloseMusic();
  const std::string music = "sound\\M01.WAV";
  if (auto path = FindGameFile(g.st.ExeDir, music)) (void)m.OpenMusic(*path, music);
  m.SetMusicLooped(true);

  const std::string effect = "sound\\S01.wav";
  std::shared_ptr<const SoundClip> clip;
  if (auto path = FindGameFile(g.st.ExeDir, effect)) {
    std::string why;
    clip = DecodeClip(*path, why);
  }
  for (int b : {Mixer::kSeBuffer3, Mixer::kSeBuffer1, Mixer::kSeBuffer2, Mixer::kVoiceBuffer})
    m.LoadBuffer(b, clip, effect);
}

void PlayBGM(Game& g, int32_t number, int32_t loop, int32_t rewind) {
  GameState& s = g.st;
  Mixer& m = g.mixer;
  g.host.SetTimer(Timer::Sound, false);
  s.Flg(kFlgMusicTrack) = static_cast<int16_t>(number);
  s.Flg(kFlgMusicLoop) = static_cast<int16_t>(loop);
  s.Flg(kFlgMusicRewind) = static_cast<int16_t>(rewind);
  if (number >= 1 && number <= kTrackLast) s.System.BgmHeard[number - 1] = 1;
  m.SetMusicVolume(Mixer::kVolumeFull);
  m.StopMusic();
  if (s.BgmFading) m.SetMusicPosition(0);
  s.BgmFading = 0;
  if (number == 0 || !s.System.BgmOn) {
    m.SetMusicPosition(0);
    return;
  }

  // The same name as the open file (letter case included) keeps the file and
  // the position it stopped at.
  const std::string name = MusicFileName(number);
  if (name != m.MusicName()) {
    m.CloseMusic();
    if (auto path = FindGameFile(s.ExeDir, name)) {
      if (std::string why = m.OpenMusic(*path, name); !why.empty()) ReportUnplayable(g, name, why);
    } else {
      ReportMissing(g, name);
    }
  }
  m.SetMusicLooped(loop == 1);
  if (rewind == 1) m.SetMusicPosition(0);
  m.SetMusicVolume(Mixer::kVolumeFull);
  m.PlayMusic();
  g.host.SetTimer(Timer::Sound, true);
}

void PlaySE(Game& g, int32_t channel, int32_t number, int32_t loop) {
  GameState& s = g.st;
  g.host.SetTimer(Timer::Sound, false);
  if (channel >= 1 && channel <= 3) {
    s.Flg(FlgEffectNumber(channel)) = static_cast<int16_t>(number);
    s.Flg(FlgEffectLoop(channel)) = static_cast<int16_t>(loop);
    const int b = kSeBuffers[channel - 1];
    g.mixer.StopBuffer(b);
    if (number != 0 && s.System.SeOn && LoadEffect(g, b, EffectFileName(number))) g.mixer.PlayBuffer(b, loop == 1);
  }
  g.host.SetTimer(Timer::Sound, true);
}

void PlayVOICE(Game& g, int32_t number) {
  GameState& s = g.st;
  Mixer& m = g.mixer;
  g.host.SetTimer(Timer::Sound, false);
  m.StopBuffer(Mixer::kVoiceBuffer);
  if (number != 0 && s.System.VoiceOn) {
    // Voices are looked for beside the game, then on the disc; a voice that
    // is on neither simply is not spoken.
    const std::string name = VoiceFileName(number);
    std::optional<std::filesystem::path> path = FindGameFile(s.ExeDir, name);
    std::string shown = name;
    if (!path && !s.CdRoot.empty()) {
      path = FindGameFile(s.CdRoot, name);
      shown = s.CdRoot + name;
    }
    if (path) {
      std::string why;
      std::shared_ptr<const SoundClip> clip = DecodeClip(*path, why);
      m.LoadBuffer(Mixer::kVoiceBuffer, clip, shown);
      if (clip)
        m.PlayBuffer(Mixer::kVoiceBuffer, false);
      else
        ReportUnplayable(g, shown, why);
    }
  }
  g.host.SetTimer(Timer::Sound, true);
}

void SoundTick(Game& g) {
  g.mixer.RefillMusic();
  if (!g.mixer.MusicPlaying()) PlayBGM(g, 0, 0, 0);
}

void StartBgmFadeOut(Game& g, int32_t step) {
  GameState& s = g.st;
  s.BgmFadeStep = step == 0 ? 100 : step;
  s.BgmFading = 1;
  // Every fade starts from full volume; a level carried over from the last
  // fade would silence the music at once.
  s.BgmFadeVolume = Mixer::kVolumeFull;
}

void BgmFadeOut(Game& g) {
  GameState& s = g.st;
  // The step is the script's own 32-bit number: taken in 64 bits and the
  // level kept within the mixer's range, a huge step ends the fade at once
  // and a negative one leaves the music at full volume; neither overflows.
  const int64_t level = int64_t{s.BgmFadeVolume} - s.BgmFadeStep;
  s.BgmFadeVolume = static_cast<int32_t>(std::clamp<int64_t>(level, Mixer::kVolumeSilent, Mixer::kVolumeFull));
  if (s.BgmFadeVolume <= Mixer::kVolumeSilent) {
    s.BgmFadeVolume = Mixer::kVolumeSilent;
    s.BgmFading = 0;
    PlayBGM(g, 0, 0, 0);
  }
  g.mixer.SetMusicVolume(s.BgmFadeVolume);
  g.host.ProcessMessages();
}

bool BgmPlaying(const Game& g) { return g.mixer.MusicPlaying(); }

int32_t BgmPositionTenths(const Game& g) {
  const uint64_t align = static_cast<uint64_t>(g.mixer.MusicBlockAlign());
  const uint64_t rate = static_cast<uint64_t>(g.mixer.MusicSamplesPerSec());
  if (align == 0 || rate == 0) return 0;
  return static_cast<int32_t>(g.mixer.MusicPosition() * 10 / align / rate);
}

SoundReport ReportSound(const Game& g) {
  const Mixer& m = g.mixer;
  SoundReport r;
  r.music_playing = m.MusicPlaying();
  r.music_file = m.MusicName();
  r.music_position_tenths = BgmPositionTenths(g);
  r.music_volume = m.MusicVolume();
  for (int c = 0; c < 3; ++c) r.se[c] = {m.BufferPlaying(kSeBuffers[c]), m.BufferName(kSeBuffers[c]), m.BufferLooped(kSeBuffers[c])};
  r.voice = {m.BufferPlaying(Mixer::kVoiceBuffer), m.BufferName(Mixer::kVoiceBuffer), false};
  return r;
}

}  // namespace polmea
