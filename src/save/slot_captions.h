// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The captions that describe a slot in the save and load menus.

#include <cstdint>
#include <string>

#include "core/game_texts.h"

namespace polmea {

struct Game;
struct SaveRecord;

// The caption of a slot with no place yet: eight spaces, "未登録", eight spaces.
inline const std::u16string kEmptySlotCaption = OriginalText("caption empty-slot");

// The date label of story day `day` (flag 130): " 10/01　" .. " 10/31　",
// " 11/01　" .. " 11/12　", and "ﾌﾟﾛﾛｰｸﾞ" for any other day.
std::u16string DateLabel(int32_t day);

// The caption of a record written at `fileTime`: the empty-slot caption when
// it has no place (flag 11 is 0), otherwise the date label, an ideographic
// space, the place name, a TAB and the time.
// With `g`, in the translation pack's words when one is in use.
std::u16string SlotCaption(const SaveRecord& record, const std::string& fileTime, const Game* g = nullptr);

// The caption of slot `slot` from PreviewRecord, which ReadSlotPreview has
// just filled from that slot.
std::u16string PreviewSlotCaption(const Game& g, int slot);

}  // namespace polmea
