// Placeholder bodies until the graphics subsystem lands.
#include "graphics/graphics.h"

#include "core/game.h"
#include "graphics/display_mode.h"
#include "graphics/effects.h"

namespace polmea {

Image* LayerImage(Game&, int32_t) { return nullptr; }
void ReadGraphic(Game&, int32_t, int32_t, int32_t, int32_t) {}
void InitImage(Game&) {}
void ClearImage(Game&, int32_t) {}
void DrawMakeImage(Game&) {}
void RestoreGraphic(Game&) {}
void DispEffect_01(Game&) {}
void DispEffect_02(Game&) {}
void QuakeEffect(Game&) {}
void FadeOutDispImage(Game&, int32_t) {}
int32_t DisplaySetting(Game&, int32_t, int32_t, int32_t) { return -1; }
void FullScreen(Game&) {}
void DisplaySettingUndo(Game&) {}

}  // namespace polmea
