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

std::u16string GetFileInfoW(const Game& g, int slot) {
  return SlotCaption(g.st.PreviewRecord, GetSaveFileTime(g, slot));
}

std::string ToUtf8(const std::u16string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    uint32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00u);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;  // a lone surrogate
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

}  // namespace polmea
