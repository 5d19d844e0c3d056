// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/place_name.h"

#include "core/engine_flags.h"
#include "core/game.h"
#include "platform/text_draw.h"

namespace polmea {

namespace {

struct PlaceName {
  int32_t code;
  const char16_t* name;
};

// Codes 1..9 are the map's places; a code in the hundreds is a spot inside
// the place of its hundreds digit.
constexpr PlaceName kPlaceNames[] = {
    {1, u"自宅"},           {2, u"病院"},         {3, u"ヴェルダ邸"},   {4, u"大学"},
    {5, u"公園"},           {7, u"商店街"},       {8, u"駅"},           {9, u"住宅街"},
    {101, u"自室"},         {102, u"廊下"},       {103, u"自宅リビング"}, {104, u"ルッカの部屋"},
    {201, u"ゾランの病室"}, {202, u"ミレトの病室"}, {203, u"中庭"},       {204, u"廊下"},
    {205, u"屋上"},         {301, u"ペトラの部屋"}, {302, u"リビング"},   {303, u"玄関"},
    {401, u"構内"},         {402, u"教室"},       {501, u"公園内"},     {502, u"公園入口"},
    {503, u"噴水"},         {601, u"ネリスの部屋"}, {701, u"商店街"},     {801, u"駅"},
    {901, u"住宅街"},
};

constexpr Color kLabelWhite{255, 255, 255};

}  // namespace

std::u16string GetPlaceName(int32_t code) {
  for (const PlaceName& p : kPlaceNames)
    if (p.code == code) return p.name;
  return {};
}

void MakePlace(Game& g) {
  g.img.WindowImage.CopyRect(g.img.FrameImage, kPlaceLabel);
  // Shadow at (481, 23), name at (480, 22).
  DrawShadowedText(g.img.WindowImage, 480, 22, GetPlaceName(g.st.Flg(kFlgPlace)), kLabelWhite);
}

void MakePlace2(Game& g) {
  const int32_t code = g.st.Flg(kFlgPlace);
  if (code < 1 || code > 9) return;
  g.img.DispImage.CopyRect(g.img.SceneImage, kPlaceLabel);
  DrawShadowedText(g.img.DispImage, 480, 22, GetPlaceName(code), kLabelWhite);
}

}  // namespace polmea
