// Placeholder bodies until the interpreter lands.
#include "script/interpreter.h"

#include "core/game.h"

namespace polmea {

void TaskScript(Game&) {}
void SetReturnAddr(Game&) {}
void ClearReturnAddr(Game&) {}

}  // namespace polmea
