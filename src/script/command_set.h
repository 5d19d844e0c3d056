#pragma once
// The scene, wait, message, sound and game-wide commands: each hands its
// resolved parameters (CmdP1 .. CmdP6) to the subsystem that owns the work.

namespace polmea {

struct Game;

// Runs the command in CmdCode; codes without an action here do nothing.
// Whether the interpreter goes on afterwards is the command table's matter.
void RunCommand(Game& g);

}  // namespace polmea
