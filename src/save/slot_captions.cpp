// SPDX-License-Identifier: GPL-3.0-or-later
#include "save/slot_captions.h"

#include "core/engine_flags.h"
#include "core/game.h"
#include "map/place_name.h"
#include "save/save_slots.h"

namespace polmea {

namespace {

struct Month {
  int32_t firstDay, lastDay;  // story days
  char16_t digit;             // the month's second digit: October, November
};
constexpr Month kMonths[] = {{1, 31, u'0'}, {32, 43, u'1'}};

constexpr char16_t kIdeographicSpace = u'\u3000';

}  // namespace

std::u16string DateLabel(int32_t day) {
  for (const Month& m : kMonths) {
    if (day < m.firstDay || day > m.lastDay) continue;
    const int32_t d = day - m.firstDay + 1;
    std::u16string label = u" 1";
    label += m.digit;
    label += u'/';
    label += static_cast<char16_t>(u'0' + d / 10);
    label += static_cast<char16_t>(u'0' + d % 10);
    label += kIdeographicSpace;
    return label;
  }
  return u"ﾌﾟﾛﾛｰｸﾞ";
}

std::u16string SlotCaption(const SaveRecord& record, const std::string& fileTime) {
  const int16_t place = record.Flg[kFlgPlace - 1];
  if (place == 0) return kEmptySlotCaption;
  std::u16string caption = DateLabel(record.Flg[kFlgDay - 1]);
  caption += kIdeographicSpace;
  caption += GetPlaceName(place);
  caption += u'\t';
  for (char c : fileTime) caption += static_cast<char16_t>(static_cast<unsigned char>(c));
  return caption;
}

std::u16string PreviewSlotCaption(const Game& g, int slot) {
  return SlotCaption(g.st.PreviewRecord, GetSaveFileTime(g, slot));
}

}  // namespace polmea
