// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The short notices the game side raises, in one table: a stable id (what
// a translation is keyed by, and what tests may name) and the Japanese text
// the game is played in. "%1" stands for a number (a slot, a volume). It
// lives this low because a save raises its notice wherever it is made,
// the message window's quick-save button included.

#include <array>
#include <string>
#include <string_view>

#include "core/enum_rows.h"

namespace polmea {

struct Game;

enum class Notice {
  SavedSlot,
  LoadedSlot,
  SkipReadOnlyOn,
  SkipReadOnlyOff,
  AutoForwardOn,
  AutoForwardOff,
  VolumeMusic,
  VolumeEffects,
  VolumeVoices,
  VolumeAll,
};

struct NoticeRow {
  Notice notice;
  std::string_view id;    // stable, ASCII
  std::string_view text;  // UTF-8; %1 is the number
};

inline constexpr std::array kNoticeRows = {
    NoticeRow{Notice::SavedSlot, "saved-slot", "スロット%1にセーブしました"},
    NoticeRow{Notice::LoadedSlot, "loaded-slot", "スロット%1をロードしました"},
    NoticeRow{Notice::SkipReadOnlyOn, "skip-read-only-on", "既読スキップ オン"},
    NoticeRow{Notice::SkipReadOnlyOff, "skip-read-only-off", "既読スキップ オフ"},
    NoticeRow{Notice::AutoForwardOn, "autoforward-on", "オート オン"},
    NoticeRow{Notice::AutoForwardOff, "autoforward-off", "オート オフ"},
    NoticeRow{Notice::VolumeMusic, "volume-music", "ＢＧＭ音量 %1"},
    NoticeRow{Notice::VolumeEffects, "volume-effects", "効果音音量 %1"},
    NoticeRow{Notice::VolumeVoices, "volume-voices", "ボイス音量 %1"},
    NoticeRow{Notice::VolumeAll, "volume-all", "全体音量 %1"},
};

static_assert(RowsInEnumOrder<&NoticeRow::notice>(kNoticeRows), "a notice's row stands at its enum's place");

const NoticeRow& NoticeOf(Notice n);
// The text with %1 replaced by `number`.
std::string NoticeText(Notice n, int number = 0);
// Shown by the host over the picture for a few seconds.
void RaiseNotice(Game& g, Notice n, int number = 0);

}  // namespace polmea
