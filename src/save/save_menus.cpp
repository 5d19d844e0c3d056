// SPDX-License-Identifier: GPL-3.0-or-later
#include "save/save_menus.h"

#include <climits>
#include <string>

#include "core/engine_flags.h"
#include "core/game.h"
#include "core/notices.h"
#include "core/game_texts.h"
#include "core/tasks.h"
#include "graphics/effects.h"
#include "platform/utf.h"
#include "save/save_slots.h"
#include "save/slot_captions.h"
#include "save/system_file.h"

namespace polmea {

MenuItem SlotMenuItem(SlotMenu menu, int slot) {
  switch (menu) {
    case SlotMenu::Save: return SaveItem(slot);
    case SlotMenu::Load: return LoadItem(slot);
    case SlotMenu::TitleLoad: break;
  }
  return TitleLoadItem(slot);
}

std::string InitialSlotCaption(int slot) {
  return ToUtf8(OriginalText(slot == 1 ? "caption quick-save" : "caption unread-slot"));
}

void RefreshSlotCaptions(Game& g, SlotMenu menu) {
  // A slot file deleted while the game runs comes back holding the game; one
  // that cannot is said once a session, not at every opening.
  if (std::vector<std::string> unmade = CreateMissingSlots(g); !unmade.empty())
    ReportMessageOnce(g, ProgramMessage::SaveFilesNotMade, {FilesNotMade(unmade)});
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    std::string caption;
    bool loadable = false;
    if (!CheckSaveFile(g, slot)) {
      caption = GameTextUtf8(g, "caption empty-slot");
    } else if (std::string err = ReadSlotPreview(g, slot); !err.empty()) {
      caption = err;  // the item says what is wrong with the slot
    } else {
      caption = ToUtf8(PreviewSlotCaption(g, slot));
      loadable = menu == SlotMenu::TitleLoad || g.st.PreviewRecord.Flg[kFlgPlace - 1] != 0;
    }
    g.host.SetMenuItem(SlotMenuItem(menu, slot), caption, menu == SlotMenu::Save || loadable);
  }
}

bool SaveGame(Game& g, int slot) {
  if (std::string err = CreateSaveFile(g, slot); !err.empty()) {
    ReportMessage(g, ProgramMessage::GameNotSaved, {err});
    ++g.failedSaves;
    return false;
  }
  SaveSystemFile(g);
  RaiseNotice(g, Notice::SavedSlot, slot);
  return true;
}

bool LoadGame(Game& g, int slot) {
  if (std::string err = ReadSaveFile(g, slot); !err.empty()) {
    ReportMessage(g, ProgramMessage::GameNotLoaded, {err});
    return false;
  }
  // The interpreter steps forward before it fetches, so the command the game
  // was saved at runs again.
  int32_t& pos = g.st.Save.ScriptPos;
  if (pos != INT32_MIN) --pos;
  FadeOutDispImage(g, kTaskRestore);
  RaiseNotice(g, Notice::LoadedSlot, slot);
  return true;
}

}  // namespace polmea
