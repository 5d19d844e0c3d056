// Placeholder bodies until the sound subsystem lands.
#include "sound/sound.h"

#include "core/game.h"

namespace polmea {

void DXSound1Initialize(Game&) {}
void PlayBGM(Game&, int32_t, int32_t, int32_t) {}
void PlaySE(Game&, int32_t, int32_t, int32_t) {}
void PlayVOICE(Game&, int32_t) {}
void SoundTimerTimer(Game&) {}
void BgmFadeOut(Game&) {}
void StartBgmFadeOut(Game&, int32_t) {}
bool BgmPlaying(const Game&) { return false; }
int32_t BgmPositionTenths(const Game&) { return 0; }
SoundReport ReportSound(const Game&) { return {}; }

}  // namespace polmea
