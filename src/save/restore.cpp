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
void MissingPictures(const Game& g, std::vector<std::string>& lost) {
  const SaveRecord& r = g.st.Save;
  // Wide enough for the mask after the largest number a record can hold.
  struct Named {
    int64_t picture;
    ProgramMessage what;
    const char* character;
  };
  auto mask = [](int32_t picture) { return picture != 0 ? int64_t{picture} + 1 : 0; };
  const Named pictures[] = {
      {r.BgPicture, ProgramMessage::LostBackground, ""},
      {r.Char1Picture, ProgramMessage::LostCharacter, "1"},
      {mask(r.Char1Picture), ProgramMessage::LostCharacterMask, "1"},
      {r.Char2Picture, ProgramMessage::LostCharacter, "2"},
      {mask(r.Char2Picture), ProgramMessage::LostCharacterMask, "2"},
  };
  for (const Named& p : pictures)
    if (p.picture != 0 && !InArchive(g.st, p.picture))
      lost.push_back(ProgramText(g, p.what, {std::to_string(p.picture), p.character}));
}

}  // namespace

void RestoreGame(Game& g) {
  GameState& s = g.st;
  SaveRecord& r = s.Save;
  std::vector<std::string> lost;

  MissingPictures(g, lost);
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
    lost.push_back(ProgramText(g, ProgramMessage::LostScriptPosition, {std::to_string(resume)}));
    r.ScriptPos = -1;
  }

  StartDissolve(g, 0, kTaskScript);
  if (!lost.empty()) {
    std::string text;
    for (size_t i = 0; i < lost.size(); ++i) text += (i ? "; " : "") + lost[i];
    ReportMessage(g, ProgramMessage::SavedGameRebuiltInPart, {text});
  }
}

}  // namespace polmea
