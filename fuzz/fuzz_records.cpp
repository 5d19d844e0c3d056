// SPDX-License-Identifier: GPL-3.0-or-later
// The system file Save00.dat and a save slot: the system file read at
// start-up (a damaged one moved aside and replaced), the slot's record
// taken as a loaded game restores it: the scene redrawn from it, its banks
// loaded, and the script run on from its position and call stack.
// The input is the system file's bytes (its length in the first byte pair)
// and then the slot's.
#include <filesystem>

#include "core/game.h"
#include "core/tasks.h"
#include "fuzz_support.h"
#include "graphics/graphics.h"
#include "save/system_file.h"
#include "script/script_archive.h"

using namespace polmea;

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SilenceStreams();
  fuzz::DemoCopy();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path& folder = fuzz::DemoCopy();
  if (size < 2) return 0;
  const size_t systemSize = std::min<size_t>(size - 2, data[0] | size_t{data[1]} << 8);
  const uint8_t* system = data + 2;
  const uint8_t* slot = system + systemSize;
  const size_t slotSize = size - 2 - systemSize;
  std::error_code ec;
  fs::remove(folder / "Save00.dat.bad", ec);
  fuzz::WriteFile(folder / "Save00.dat", system, systemSize);

  fuzz::Session& session = fuzz::TheSession();
  Game& g = session.Fresh();
  if (fuzz::StartGame(g, folder)) {
    LoadSystemFileAtStart(g);
    std::vector<uint8_t> record(sizeof(SaveRecord), 0);
    std::copy(slot, slot + std::min(slotSize, record.size()), record.begin());
    FromBytes(record.data(), g.st.Save);
    RestoreGraphic(g);
    if (g.st.Save.Bank2Script != 0) ReadScript(g, g.st.Save.Bank2Script, 2);
    if (g.st.Save.Bank3Script != 0) ReadScript(g, g.st.Save.Bank3Script, 3);
    // The load lowers the position by one, so that the saved command runs again.
    g.st.Save.ScriptPos = static_cast<int32_t>(static_cast<uint32_t>(g.st.Save.ScriptPos) - 1u);
    g.st.TaskNo = kTaskScript;
    fuzz::RunTicks(g, session.host, 60, {});
  }
  return 0;
}
