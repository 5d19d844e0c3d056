// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/game_texts.h"

#include <algorithm>
#include <map>

#include "core/game.h"
#include "platform/utf.h"

namespace polmea {

namespace {

// Builds one table of the game's texts from constant rows and answers lookups in it by id.
// BuildTable joins the fixed rows, the date labels and the place names; GameTexts runs it once and
// keeps the result. OriginalText searches that table, OriginalTextUtf8 a UTF-8 map made from it,
// and GameText asks the translation pack first and falls back on OriginalText. PlaceTextId and
// DateTextId make the ids for the table's rows as well as for callers, so a lookup by number
// matches its row.
struct Row {
  const char* id;
  const char16_t* text;
  const char* note;
};

constexpr Row kFixedTexts[] = {
    {"menu N1", u"メッセージスキップ", "in-game menu item"},
    {"menu N2", u"テキストの巻き戻し", "in-game menu item"},
    {"menu N3", u"ウィンドウ消去", "in-game menu item"},
    {"menu N5", u"ＳＡＶＥ", "in-game menu item: the save submenu"},
    {"menu N6", u"ＬＯＡＤ", "in-game menu item: the load submenu"},
    {"menu N8", u"オプション", "in-game menu item: the options dialog"},
    {"menu N10", u"タイトルへ戻る", "in-game menu item"},
    {"menu Exit1", u"終了", "in-game menu item: quits the game"},
    {"caption quick-save", u"QuickSave", "save and load menus: slot 1 before its captions are read"},
    {"caption unread-slot", u"--未登録--", "save and load menus: slots 2 to 16 before their captions are read"},
    {"caption empty-slot", u"        未登録        ", "save and load menus: a slot with no game saved in it"},
    {"confirm quit", u"ポルメアを終了します。", "confirmation before the game quits"},
    {"confirm title", u"タイトルに戻ります。", "confirmation before returning to the title"},
    {"dialog confirm", u"確認", "title bar of the confirmation dialog"},
    {"dialog ok", u"ＯＫ", "confirmation dialog button"},
    {"dialog cancel", u"キャンセル", "confirmation dialog button"},
    {"options title", u"オプション", "title bar of the options dialog"},
    {"options GroupBox2", u"メッセージ速度", "options dialog: text speed"},
    {"options RB11", u"普通", "options dialog: text speed normal"},
    {"options RB12", u"速い", "options dialog: text speed fast"},
    {"options GroupBox3", u"画面演出", "options dialog: screen effects"},
    {"options GroupBox1", u"全画面表示", "options dialog: full screen"},
    {"options GroupBox4", u"ボイス", "options dialog: voices"},
    {"options GroupBox5", u"ＢＧＭ", "options dialog: music"},
    {"options GroupBox6", u"効果音", "options dialog: sound effects"},
    {"options on", u"あり", "options dialog: a setting on"},
    {"options off", u"なし", "options dialog: a setting off"},
    {"options cancel", u"ｷｬﾝｾﾙ", "options dialog button"},
    {"error call-nest", u"コールネストオーバー", "error: the script called too deep"},
    {"error bad-return", u"不正リターン", "error: the script returned with no call"},
};

// Codes 1..9 are the map's places; a code in the hundreds is a spot inside
// the place of its hundreds digit.
struct Place {
  // Goes into the id through PlaceTextId and also picks the note: from 10 up, code / 100 is the
  // place named there, so 203 gives place 2.
  int32_t code;
  const char16_t* name;
};
constexpr Place kPlaces[] = {
    {1, u"自宅"},           {2, u"病院"},         {3, u"ヴェルダ邸"},   {4, u"大学"},
    {5, u"公園"},           {7, u"商店街"},       {8, u"駅"},           {9, u"住宅街"},
    {101, u"自室"},         {102, u"廊下"},       {103, u"自宅リビング"}, {104, u"ルッカの部屋"},
    {201, u"ゾランの病室"}, {202, u"ミレトの病室"}, {203, u"中庭"},       {204, u"廊下"},
    {205, u"屋上"},         {301, u"ペトラの部屋"}, {302, u"リビング"},   {303, u"玄関"},
    {401, u"構内"},         {402, u"教室"},       {501, u"公園内"},     {502, u"公園入口"},
    {503, u"噴水"},         {601, u"ネリスの部屋"}, {701, u"商店街"},     {801, u"駅"},
    {901, u"住宅街"},
};

// The story runs from October 1st (day 1) to November 12th (day 43).
struct Month {
  // Both ends are included. The second range starts at 32 because October takes story days 1 to
  // 31; a day left between two ranges would get the prologue id.
  int32_t firstDay, lastDay;
  int month;
};
constexpr Month kMonths[] = {{1, 31, 10}, {32, 43, 11}};

constexpr char16_t kIdeographicSpace = u'\u3000';

// Right for 0 to 99 only: from 100 on, the first character is no longer a digit.
std::string TwoDigits(int n) { return {static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)}; }

std::vector<GameTextEntry> BuildTable() {
  std::vector<GameTextEntry> t;
  for (const Row& r : kFixedTexts) t.push_back({r.id, r.text, r.note});
  for (const Month& m : kMonths)
    for (int32_t day = m.firstDay; day <= m.lastDay; ++day) {
      // Day 35 falls in the second range: 35 - 32 + 1 = 4, so the date reads 11/04. DateTextId
      // must count the same way, or a row's id and label would disagree.
      const std::string date = std::to_string(m.month) + "/" + TwoDigits(day - m.firstDay + 1);
      std::u16string label = u" ";
      // A plain cast is enough to widen each character, since the date holds only ASCII digits and
      // a slash.
      for (char c : date) label += static_cast<char16_t>(c);
      label += kIdeographicSpace;
      t.push_back({DateTextId(day), label, "date label of a save slot (story day " + std::to_string(day) + ")"});
    }
  // Day 0 lies in no month range, so DateTextId returns the prologue id. Other days outside 1 to
  // 43 get that id too, so this one row serves them all.
  t.push_back({DateTextId(0), u"ﾌﾟﾛﾛｰｸﾞ", "date label of a save slot made before the story's first day"});
  for (const Place& p : kPlaces)
    t.push_back({PlaceTextId(p.code), p.name,
                 p.code < 10 ? "place on the town map, shown in the window's label"
                             : "spot inside place " + std::to_string(p.code / 100) + ", shown in the window's label"});
  return t;
}

}  // namespace

const std::vector<GameTextEntry>& GameTexts() {
  // Filled on the first call and not changed afterwards, so references to the table and its
  // entries stay valid.
  static const std::vector<GameTextEntry> table = BuildTable();
  return table;
}

std::u16string OriginalText(std::string_view id) {
  const auto& t = GameTexts();
  auto it = std::find_if(t.begin(), t.end(), [&](const GameTextEntry& e) { return e.id == id; });
  return it == t.end() ? std::u16string() : it->text;
}

const char* OriginalTextUtf8(std::string_view id) {
  // The transparent comparator std::less<> lets find take the string_view without making a
  // std::string. The map is const once built, which keeps the c_str() pointers handed out below
  // valid.
  static const std::map<std::string, std::string, std::less<>> utf8 = [] {
    std::map<std::string, std::string, std::less<>> m;
    for (const GameTextEntry& e : GameTexts()) m[e.id] = ToUtf8(e.text);
    return m;
  }();
  auto it = utf8.find(id);
  return it == utf8.end() ? "" : it->second.c_str();
}

std::u16string GameText(const Game& g, std::string_view id) {
  if (g.translation)
    if (auto it = g.translation->texts.find(id); it != g.translation->texts.end()) return it->second;
  return OriginalText(id);
}

std::string GameTextUtf8(const Game& g, std::string_view id) { return ToUtf8(GameText(g, id)); }

std::string PlaceTextId(int32_t code) { return "place " + std::to_string(code); }

std::string DateTextId(int32_t day) {
  for (const Month& m : kMonths)
    if (day >= m.firstDay && day <= m.lastDay)
      return "date " + std::to_string(m.month) + "/" + TwoDigits(day - m.firstDay + 1);
  return "date prologue";
}

}  // namespace polmea
