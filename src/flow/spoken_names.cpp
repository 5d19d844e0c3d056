// SPDX-License-Identifier: GPL-3.0-or-later
#include "flow/spoken_names.h"

#include <array>

namespace polmea {

namespace {

// Keeps the spoken texts by id and fills their fields. SpokenName searches the rows and puts the
// caller's values in place of the braces, while SpokenNameRows hands out a view of the same static
// table. The ids are checked for duplicates at compile time.
constexpr std::array kRows = {
    SpokenNameRow{"title.new", "はじめから"},
    SpokenNameRow{"title.load", "つづきから"},
    SpokenNameRow{"title.extras", "おまけ"},
    SpokenNameRow{"title.quit", "終了"},
    SpokenNameRow{"extras.characters", "CGアルバム"},
    SpokenNameRow{"extras.music", "音楽鑑賞"},
    SpokenNameRow{"extras.back", "タイトルへ戻る"},
    SpokenNameRow{"characters.row", "キャラクター{n}"},
    SpokenNameRow{"characters.locked", "キャラクター{n}、まだ開いていない"},
    SpokenNameRow{"characters.back", "戻る"},
    SpokenNameRow{"album.page", "{page}ページ目、全{pages}ページ"},
    SpokenNameRow{"album.seen", "{n}枚目、全{count}枚中、見た"},
    SpokenNameRow{"album.unseen", "{n}枚目、全{count}枚中、まだ見ていない"},
    SpokenNameRow{"album.empty", "{n}枚目、空き"},
    SpokenNameRow{"album.back", "戻る"},
    SpokenNameRow{"album.previous", "前のページ"},
    SpokenNameRow{"album.next", "次のページ"},
    SpokenNameRow{"music.track", "{n}曲目"},
    SpokenNameRow{"music.unheard", "{n}曲目、まだ聞いていない"},
    SpokenNameRow{"music.replay", "もう一度"},
    SpokenNameRow{"music.stop", "止める"},
    SpokenNameRow{"music.back", "戻る"},
    SpokenNameRow{"map.closed", "{place}、選べません"},
    SpokenNameRow{"window.save", "セーブ"},
    SpokenNameRow{"window.back", "戻る"},
    SpokenNameRow{"window.skip", "スキップ"},
    SpokenNameRow{"choice.rows", "選択肢、{rows}"},
    SpokenNameRow{"voicing.on", "読み上げ、オン"},
    SpokenNameRow{"voicing.off", "読み上げ、オフ"},
};

// Compares each pair once. SpokenName's search runs on after a match, so of two rows with one id
// the later would win.
constexpr bool IdsUnique() {
  for (size_t i = 0; i < kRows.size(); ++i)
    for (size_t j = i + 1; j < kRows.size(); ++j)
      if (kRows[i].id == kRows[j].id) return false;
  return true;
}
static_assert(IdsUnique(), "a spoken name's id is in the table twice");

}  // namespace

std::span<const SpokenNameRow> SpokenNameRows() { return kRows; }

// With page "2" and pages "3", "album.page" gives "2ページ目、全3ページ".
std::string SpokenName(std::string_view id, const std::vector<std::pair<std::string_view, std::string>>& values) {
  std::string_view text = id;
  for (const SpokenNameRow& r : kRows)
    if (r.id == id) text = r.text;
  std::string out;
  for (size_t i = 0; i < text.size();) {
    const size_t close = text[i] == '{' ? text.find('}', i) : std::string_view::npos;
    bool filled = false;
    if (close != std::string_view::npos) {
      const std::string_view field = text.substr(i + 1, close - i - 1);
      for (const auto& [name, value] : values)
        if (name == field) {
          // The value goes straight to the output and is not scanned again, so braces inside it
          // stay as they are.
          out += value;
          filled = true;
        }
    }
    if (filled) {
      i = close + 1;
    } else {
      // A field without a value keeps its braces and is copied byte by byte. That suits UTF-8,
      // where no byte of a longer character equals '{'.
      out += text[i];
      ++i;
    }
  }
  return out;
}

}  // namespace polmea
