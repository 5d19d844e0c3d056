#pragma once
// The sixteen save slots Save01.dat .. Save16.dat.

#include <string>

namespace polmea {

struct Game;

// "Save01.dat" .. "Save16.dat".
std::string SaveFileName(int slot);
bool CheckSaveFile(const Game& g, int slot);
// Writes SaveRecord whole into the slot. Returns an error, empty on success.
std::string CreateSaveFile(Game& g, int slot);


}  // namespace polmea
