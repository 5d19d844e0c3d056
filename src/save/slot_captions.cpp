// SPDX-License-Identifier: GPL-3.0-or-later
#include "save/slot_captions.h"

#include "core/engine_flags.h"
#include "core/game.h"
#include "map/place_name.h"
#include "save/save_slots.h"

namespace polmea {

namespace {

constexpr char16_t kIdeographicSpace = u'\u3000';

}  // namespace

std::u16string DateLabel(int32_t day) { return OriginalText(DateTextId(day)); }

std::u16string SlotCaption(const SaveRecord& record, const std::string& fileTime, const Game* g) {
  auto text = [g](const std::string& id) { return g ? GameText(*g, id) : OriginalText(id); };
  // Flags are numbered from 1 but stored from index 0, so flag 11 is Flg[10]. It decides alone
  // whether the slot counts as empty; the day is not looked at.
  const int16_t place = record.Flg[kFlgPlace - 1];
  if (place == 0) return text("caption empty-slot");
  std::u16string caption = text(DateTextId(record.Flg[kFlgDay - 1]));
  caption += kIdeographicSpace;
  caption += text(PlaceTextId(place));
  caption += u'\t';
  // Widened through unsigned char, since a negative char would be sign-extended: byte 0xE9 becomes
  // U+00E9, not U+FFE9.
  for (char c : fileTime) caption += static_cast<char16_t>(static_cast<unsigned char>(c));
  return caption;
}

std::u16string PreviewSlotCaption(const Game& g, int slot) {
  return SlotCaption(g.st.PreviewRecord, GetSaveFileTime(g, slot), &g);
}

}  // namespace polmea
