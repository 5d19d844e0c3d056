// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The numbers TaskNo takes: what the main tick runs. They are the game's own
// numbers (saves and the flag viewer show them), named here once.

#include <cstdint>

namespace polmea {

inline constexpr int32_t kTaskInitGame = -1;  // the first tick after start-up
// The game idles here after the script reached a position outside the banks.
// No task runs under this number, so nothing more of the broken script is
// read; the popup menu still loads a game or quits, and an armed key skip
// still jumps to its label.
inline constexpr int32_t kTaskScriptStopped = -2;
inline constexpr int32_t kTaskScript = 0;           // the interpreter runs
inline constexpr int32_t kTaskRestore = 999;        // a loaded game rebuilds its scene
inline constexpr int32_t kTaskDissolve = 1510;      // the 16-step dissolve to MakeImage
inline constexpr int32_t kTaskCrossFade = 1512;     // the cross-fade to MakeImage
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

}  // namespace polmea
