#include "save/save_slots.h"

#include "core/game.h"
#include "platform/files.h"

namespace polmea {

std::string SaveFileName(int slot) { return (slot <= 9 ? "Save0" : "Save") + std::to_string(slot) + ".dat"; }

bool CheckSaveFile(const Game& g, int slot) { return FindGameFile(g.st.ExeDir, SaveFileName(slot)).has_value(); }

std::string CreateSaveFile(Game& g, int slot) {
  auto bytes = ToBytes(g.st.Save);
  std::string err = WriteFileAtomic(GamePath(g, SaveFileName(slot)), bytes.data(), bytes.size());
  return err.empty() ? err : SaveFileName(slot) + ": " + err;
}

}  // namespace polmea
