// Placeholder bodies until the text subsystem lands.
#include "core/game.h"
#include "text/message_display.h"
#include "text/message_log.h"

namespace polmea {

void MessageCommand(Game&, int32_t) {}
void DispMessage(Game&) {}
void WaitMessage(Game&) {}
void N1Click(Game&) {}
void N3Click(Game&) {}
void AddMsgLog(Game&, int32_t) {}
void ClearMsgLog(Game&) {}
void N2Click(Game&) {}
bool CanStepBack(const Game&) { return false; }

}  // namespace polmea
