// SPDX-License-Identifier: GPL-3.0-or-later
#include "save/restore.h"

#include <string>
#include <vector>

#include "core/engine_flags.h"
#include "core/game.h"
#include "core/tasks.h"
#include "graphics/effects.h"
#include "graphics/graphics.h"
#include "script/script_archive.h"
#include "sound/sound.h"

namespace polmea {

namespace {

bool InArchive(const GameState& s, int64_t picture) {
  if (picture < 0 || picture >= kGraphicCount) return false;
  const int16_t kind = s.GraphicIndex[static_cast<size_t>(picture)].kind;
  return kind == kGraphicBitmap || kind == kGraphicJpeg;
}

// Pictures the scene of the record names but the archive does not hold.
void MissingPictures(const GameState& s, std::vector<std::string>& lost) {
  const SaveRecord& r = s.Save;
  // Wide enough for the mask after the largest number a record can hold.
  struct Named {
    int64_t picture;
    const char* what;
  };
  auto mask = [](int32_t picture) { return picture != 0 ? int64_t{picture} + 1 : 0; };
  const Named pictures[] = {
      {r.BgPicture, "the background"},
      {r.Char1Picture, "character 1"},
      {mask(r.Char1Picture), "the mask of character 1"},
      {r.Char2Picture, "character 2"},
      {mask(r.Char2Picture), "the mask of character 2"},
  };
  for (const Named& p : pictures)
    if (p.picture != 0 && !InArchive(s, p.picture))
      lost.push_back("picture " + std::to_string(p.picture) + " (" + p.what + ") is not in the picture archive");
}

}  // namespace

void RestoreGame(Game& g) {
  GameState& s = g.st;
  SaveRecord& r = s.Save;
  std::vector<std::string> lost;

  MissingPictures(s, lost);
  RestoreGraphic(g);
  PlayBGM(g, s.Flg(kFlgMusicTrack), s.Flg(kFlgMusicLoop), s.Flg(kFlgMusicRewind));
  // Bank 1 always holds script 1; a bank saved as 0 keeps what this run has.
  // A script that cannot be loaded is reported by ReadScript itself.
  if (r.Bank2Script != 0) ReadScript(g, r.Bank2Script, 2);
  if (r.Bank3Script != 0) ReadScript(g, r.Bank3Script, 3);
  g.host.SetCursorVisible(r.CursorOn != 0);
  g.host.SetPopupAttached(r.PopupMenuOn != 0);
  g.host.SetCloseEnabled(r.PopupMenuOn != 0);
  for (int channel = 1; channel <= 3; ++channel)
    if (s.Flg(FlgEffectLoop(channel)) == 1) PlaySE(g, channel, s.Flg(FlgEffectNumber(channel)), 1);

  // The script resumes at ScriptPos + 1. A record from elsewhere can hold any
  // number; the story then starts again from its beginning rather than not
  // at all.
  const int64_t resume = int64_t{r.ScriptPos} + 1;
  if (resume < 0 || resume >= kScriptPositions) {
    lost.push_back("the script position " + std::to_string(resume) +
                   " lies outside the script, so the story starts again from its beginning");
    r.ScriptPos = -1;
  }

  StartDissolve(g, 0, kTaskScript);
  if (!lost.empty()) {
    std::string text = "The saved game could not be rebuilt in full: ";
    for (size_t i = 0; i < lost.size(); ++i) text += (i ? "; " : "") + lost[i];
    Report(g, text + ".");
  }
}

}  // namespace polmea
