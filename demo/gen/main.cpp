// SPDX-License-Identifier: GPL-3.0-or-later
// polmea-demo-gen: draws the demo game's pictures and synthesises its sounds.
//
//   polmea-demo-gen --work DIR --game DIR --voices FILE [--english-pack DIR]
//
// DIR of --work receives pictures/, pictures.lst (for `polmea-tool pictures
// build`) and probes.json (points of known colour, for the play test); the
// game folder receives Sound/ and Voice/00000/. espeak-ng is used for the
// voices when it is on the PATH (POLMEA_DEMO_TONES=1 asks for tone patterns).

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QThreadPool>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "art.h"
#include "audio.h"
#include "catalog.h"

namespace {

int Fail(const std::string& what) {
  std::fprintf(stderr, "polmea-demo-gen: %s\n", what.c_str());
  return 1;
}

// Removes what an earlier run left, so that a voice taken out of the list
// does not linger in the game folder.
bool FreshDir(const QString& path) {
  QDir d(path);
  if (d.exists() && !d.removeRecursively()) return false;
  return QDir().mkpath(path);
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  // Qt splits large image conversions over its thread pool; for pictures
  // this small the hand-offs cost more than they save.
  QThreadPool::globalInstance()->setMaxThreadCount(1);
  QString work, game, voices, englishPack;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string opt = argv[i];
    QString val = QString::fromLocal8Bit(argv[i + 1]);
    if (opt == "--work")
      work = val;
    else if (opt == "--game")
      game = val;
    else if (opt == "--voices")
      voices = val;
    else if (opt == "--english-pack")
      englishPack = val;
    else
      return Fail("unknown option " + opt);
  }
  if (work.isEmpty() || game.isEmpty() || voices.isEmpty())
    return Fail("usage: polmea-demo-gen --work DIR --game DIR --voices FILE");

  QElapsedTimer clock;
  clock.start();
  if (!FreshDir(work + "/pictures")) return Fail("cannot prepare " + work.toStdString() + "/pictures");
  demo::Catalog catalog(work);
  auto thumbnails = demo::AddAlbumPictures(catalog);
  demo::AddStoryPictures(catalog);
  demo::AddEnginePictures(catalog, thumbnails);
  std::string error;
  if (!catalog.Finish(error)) return Fail(error);
  // The English pack's pictures: the ones with words, drawn again in English.
  if (!englishPack.isEmpty()) {
    if (!FreshDir(englishPack + "/pictures")) return Fail("cannot prepare " + englishPack.toStdString() + "/pictures");
    demo::SetEnglish(true);
    demo::Catalog pack = demo::Catalog::ForPack(englishPack);
    demo::AddWordedPictures(pack);
    demo::SetEnglish(false);
  }
  qint64 pictureMs = clock.restart();

  const QString sound = game + "/Sound", voice = game + "/Voice/00000";
  if (!FreshDir(sound) || !FreshDir(game + "/Voice") || !QDir().mkpath(voice))
    return Fail("cannot prepare the sound folders in " + game.toStdString());
  if (!demo::AddMusic(sound.toStdString(), error) || !demo::AddEffects(sound.toStdString(), error)) return Fail(error);
  qint64 soundMs = clock.restart();

  std::string espeak;
  const char* tones = std::getenv("POLMEA_DEMO_TONES");
  if (!(tones && std::string(tones) == "1"))
    espeak = QStandardPaths::findExecutable("espeak-ng").toStdString();
  demo::VoiceReport report;
  if (!demo::AddVoices(voice.toStdString(), voices.toStdString(), espeak, report, error)) return Fail(error);
  qint64 voiceMs = clock.restart();

  std::printf("polmea-demo-gen: %zu pictures (%lld ms), 16 tracks and 8 effects (%lld ms), %d voices by espeak-ng "
              "and %d as tone patterns (%lld ms)\n",
              catalog.Count(), static_cast<long long>(pictureMs), static_cast<long long>(soundMs), report.spoken,
              report.toned, static_cast<long long>(voiceMs));
  QFile stamp(work + "/generated.stamp");
  if (!stamp.open(QIODevice::WriteOnly)) return Fail("cannot write the stamp file");
  return 0;
}
