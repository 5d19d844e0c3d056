// SPDX-License-Identifier: GPL-3.0-or-later
// WAV files of the Sound and Voice folders: opened and read in pieces as the
// music stream does, decoded whole as effects and voices are, and played
// through the game's own calls for a few seconds of the mixer.
#include <vector>

#include "core/game.h"
#include "fuzz_support.h"
#include "platform/wav_file.h"
#include "sound/sound.h"

using namespace polmea;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SilenceStreams();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path folder = [] {
    auto f = fuzz::FreshFolder("wav");
    std::filesystem::create_directories(f / "Sound");
    std::filesystem::create_directories(f / "Voice" / "00000");
    return f;
  }();
  const auto music = folder / "Sound" / "M01.wav";
  fuzz::WriteFile(music, data, size);

  WavFile w;
  if (w.Open(music).empty()) {
    std::vector<float> out(2 * 4096);
    int64_t at = 0;
    for (int k = 0; k < 8 && at < w.Frames(); ++k) {
      const int64_t got = w.Read(at, 4096, out.data());
      if (got < 0 || got > 4096) std::abort();
      at += got == 0 ? 4096 : got;
    }
    w.Read(w.Frames() / 2, 100, out.data());
  }
  std::string error;
  std::shared_ptr<const SoundClip> clip = DecodeClip(music, error);
  if (!clip && error.empty()) std::abort();

  std::filesystem::copy_file(music, folder / "Sound" / "S01.wav", std::filesystem::copy_options::overwrite_existing);
  std::filesystem::copy_file(music, folder / "Voice" / "00000" / "V00001.wav",
                             std::filesystem::copy_options::overwrite_existing);
  fuzz::Session& session = fuzz::TheSession();
  fuzz::FuzzHost& host = session.host;
  Game& g = session.Fresh();
  g.st.ExeDir = folder.string() + "/";
  g.st.System.BgmOn = g.st.System.SeOn = g.st.System.VoiceOn = 1;
  PrimeSoundPlayers(g);
  // Filling the music stream's ring costs much more than the rest; one
  // input in eight streams it.
  if (size % 8 == 0) PlayBGM(g, 1, 1, 1);
  PlaySE(g, 1, 1, 1);
  PlayVOICE(g, 1);
  for (int t = 0; t < 100; ++t) {
    host.ProcessMessages(0);
    if (t % 2 == 0) SoundTick(g);
  }
  StartBgmFadeOut(g, 1000);
  for (int t = 0; t < 12; ++t) BgmFadeOut(g);
  return 0;
}
