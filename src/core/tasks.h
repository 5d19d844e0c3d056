// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The numbers TaskNo takes: what the main tick runs. They are the game's own
// numbers (saves and the flag viewer show them), named here once. Each
// screen or wait declares its row (TaskRow below) beside its step function,
// in its own folder; the tick gathers the rows into one table.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/image.h"

namespace polmea {

inline constexpr int32_t kTaskInitGame = -1;  // the first tick after start-up
// The game idles here after the script reached a position outside the banks.
// No task runs under this number, so nothing more of the broken script is
// read; the popup menu still loads a game or quits, and an armed key skip
// still jumps to its label.
inline constexpr int32_t kTaskScriptStopped = -2;
inline constexpr int32_t kTaskScript = 0;           // the interpreter runs
inline constexpr int32_t kTaskRestore = 999;        // a loaded game rebuilds its scene
inline constexpr int32_t kTaskDissolve = 1510;      // the dissolve to NextImage, in eight steps
inline constexpr int32_t kTaskCrossFade = 1512;     // the cross-fade to NextImage
inline constexpr int32_t kTaskQuake = 1910;         // the screen shakes
inline constexpr int32_t kTaskTimedWait = 2511;     // a wait for time or a press
inline constexpr int32_t kTaskPressWait = 2512;     // a wait for a press
inline constexpr int32_t kTaskMusicWait = 2513;     // a wait for a music position
inline constexpr int32_t kTaskTypeMessage = 3010;   // the message types out
inline constexpr int32_t kTaskMessageWait = 3011;   // the message waits for the player
inline constexpr int32_t kTaskShowChoice = 3110;    // the choices appear
inline constexpr int32_t kTaskChoiceWait = 3111;    // the choices wait for a pick
inline constexpr int32_t kTaskShowTitle = 9010;
inline constexpr int32_t kTaskTitleWait = 9011;
inline constexpr int32_t kTaskShowExtras = 9012;
inline constexpr int32_t kTaskExtrasWait = 9013;
inline constexpr int32_t kTaskShowCharMenu = 9014;
inline constexpr int32_t kTaskCharMenuWait = 9015;
inline constexpr int32_t kTaskShowCgAlbum = 9016;
inline constexpr int32_t kTaskCgAlbumWait = 9017;
inline constexpr int32_t kTaskShowBgmAlbum = 9018;
inline constexpr int32_t kTaskBgmAlbumWait = 9019;
inline constexpr int32_t kTaskMapWait = 9110;       // the town map waits for a pick
inline constexpr int32_t kTaskFullViewWait = 10003; // a picture fills the screen until a press

// Every number a task runs under: the gathered rows must name each exactly
// once, so a screen added here without its row, or a row under a number not
// listed, does not compile.
inline constexpr int32_t kSteppedTasks[] = {
    kTaskInitGame,     kTaskScript,       kTaskRestore,      kTaskDissolve,      kTaskCrossFade,
    kTaskQuake,        kTaskTimedWait,    kTaskPressWait,    kTaskMusicWait,     kTaskTypeMessage,
    kTaskMessageWait,  kTaskShowChoice,   kTaskChoiceWait,   kTaskShowTitle,     kTaskTitleWait,
    kTaskShowExtras,   kTaskExtrasWait,   kTaskShowCharMenu, kTaskCharMenuWait,  kTaskShowCgAlbum,
    kTaskCgAlbumWait,  kTaskShowBgmAlbum, kTaskBgmAlbumWait, kTaskMapWait,       kTaskFullViewWait,
};

struct Game;

// One tick's step of a task.
using TaskStep = void (*)(Game&);
// The hit areas of a screen that react to the mouse at their centre just
// now: where the arrow keys and a gamepad may move the pointer.
using TaskAreas = std::vector<Rect> (*)(const Game&);

// What a task is: its number, its step, and how the rest of the game treats
// the player while it runs.
struct TaskRow {
  int32_t task = 0;
  const char* name = "";  // of the step, for the report of a step that failed
  TaskStep run = nullptr;
  // A left click on the picture is kept for the step to use; elsewhere it is
  // dropped, so that a click made while nothing waits for one does not
  // answer a later wait.
  bool keepsClicks = false;
  TaskAreas pointerAreas = nullptr;  // nullptr: the task takes no pointing
  // The player waits on a message or a choice: the game menu's rewind and
  // hide items and the log keys work.
  bool readingWait = false;
  // The game menu's save items may be offered (the save switch allowing).
  bool savesHere = false;
};

// The point an area is pointed at: its centre, kept on the picture.
inline void AreaPoint(const Rect& r, int& x, int& y) {
  x = std::clamp(r.x + r.w / 2, 0, Image::kScreenWidth - 1);
  y = std::clamp(r.y + r.h / 2, 0, Image::kScreenHeight - 1);
}

// The areas of `all` whose centre the screen's own mouse test says reacts,
// so that the pointer never comes to rest on something that does nothing.
template <typename Reacts>
std::vector<Rect> ReactingAreas(const std::vector<Rect>& all, Reacts reacts) {
  std::vector<Rect> out;
  for (const Rect& r : all) {
    int x = 0, y = 0;
    AreaPoint(r, x, y);
    if (reacts(x, y)) out.push_back(r);
  }
  return out;
}

}  // namespace polmea
