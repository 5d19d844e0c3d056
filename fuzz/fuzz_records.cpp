// SPDX-License-Identifier: GPL-3.0-or-later
// The system file Save00.dat and a save slot: the system file read at
// start-up (a damaged one moved aside and replaced), then the slot loaded as
// the player loads it, from the title's load menu or from the game menu's
// LOAD: the menu reads every slot for its captions, the load reads the slot,
// fades to black and restores it (task 999), and the script runs on from its
// position and call stack.
// The input is the system file's bytes (its length in the first byte pair,
// the menu in the low bit of its first byte) and then the slot's.
#include <filesystem>

#include "core/game.h"
#include "core/tasks.h"
#include "flow/popup_menu.h"
#include "fuzz_support.h"
#include "save/save_menus.h"
#include "save/save_slots.h"
#include "save/system_file.h"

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
  const bool fromTitle = (data[0] & 1) != 0;
  const size_t systemSize = std::min<size_t>(size - 2, (data[0] >> 1) | size_t{data[1]} << 7);
  const uint8_t* system = data + 2;
  const uint8_t* slot = system + systemSize;
  const size_t slotSize = size - 2 - systemSize;
  std::error_code ec;
  fs::remove(folder / "Save00.dat.bad", ec);
  fuzz::WriteFile(folder / "Save00.dat", system, systemSize);
  constexpr int kSlot = 4;
  fuzz::WriteFile(folder / SaveFileName(kSlot), slot, slotSize);

  fuzz::Session& session = fuzz::TheSession();
  Game& g = session.Fresh();
  if (!fuzz::StartGame(g, folder)) return 0;
  (void)LoadSystemFileAtStart(g);
  fuzz::RunTicks(g, session.host, 2, {});  // InitGame, then the script's first command
  const SlotMenu menu = fromTitle ? SlotMenu::TitleLoad : SlotMenu::Load;
  RefreshSlotCaptions(g, menu);
  if (!MenuItemClick(g, SlotMenuItem(menu, kSlot))) return 0;
  // The fade to black, the restore and a while of the story after it.
  for (int t = 0; t < 400 && g.st.TaskNo != kTaskRestore; ++t) fuzz::RunTicks(g, session.host, 1, {});
  fuzz::RunTicks(g, session.host, 60, {});
  return 0;
}
