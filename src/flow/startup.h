// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Start-up and shutdown of the game.

#include <string>

#include "core/tasks.h"

namespace polmea {

struct Game;

// Start-up, as the main window opens: indexes, system file, slots, bank 1,
// pictures, album tables, then the tick is switched on with TaskNo -1. `gameDir` is the
// game folder; `saveDir`, when given, the folder for the saves instead of the
// game folder. Returns false when a file the game cannot start without is
// missing or short; that is reported, and the tick stays off.
bool StartGame(Game& g, const std::string& gameDir, const std::string& saveDir = {});

// The first tick: the flag viewer and full screen as the files ask, then the
// script from its first command.
void InitGame(Game& g);
inline constexpr TaskRow kStartTasks[] = {{.task = kTaskInitGame, .name = "InitGame", .run = InitGame}};

// The file whose presence in the game folder shows the flag viewer: a build
// setting (POLMEA_DEBUG_MARKER), "polmea-debug.txt" by default.
const char* DebugMarkerName();

// Asks the player whether to quit; true when the window may close.
bool ConfirmClose(Game& g);
// Writes the system file and restores the display mode.
void CloseGame(Game& g);
// The popup item "終了": asks the main window to close.
void QuitItemClick(Game& g);
// The popup item "タイトルへ戻る": after the player confirms, the game goes
// on after label 1 (when the banks have one) with every sound stopped.
void ReturnToTitleItemClick(Game& g);
// Its two halves: the question (true for yes) and the return itself.
bool ConfirmReturnToTitle(Game& g);
void ReturnToTitle(Game& g);

void CloseMenuOff(Game& g);
void CloseMenuOn(Game& g);

// The mount point of the first mounted CD or DVD file system in a mounts
// table (the text of /proc/mounts), with a trailing '/'; empty if none.
std::string CdRootFromMounts(const std::string& mounts);

}  // namespace polmea
