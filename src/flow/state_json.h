// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's state as one JSON object: what a headless run's `state` event
// writes, and what the window writes at the end of a recorded play, so that
// the two can be compared field by field.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/host.h"

namespace polmea {

struct Game;

// What only the host knows.
struct HostState {
  uint64_t ticks = 0;
  uint32_t timeMs = 0;
  bool popupAttached = false;
  bool cursorVisible = true;
  bool closeEnabled = true;
  bool fullscreen = false;
  // Caption and enabled state of a menu item, as last set.
  std::function<void(MenuItem, std::string&, bool&)> menuItem;
  std::vector<std::string> messageBoxes;
  std::vector<std::string> notices;
  std::vector<std::string> spoken;
};

// Every item of the game menu and of the three slot menus, in menu order.
std::vector<MenuItem> AllMenuItems();

std::string StateJson(Game& g, const HostState& host);

// A whole decimal number of an events line ("12", "-3"); false for
// anything else, a number out of range included.
bool ParseInt(const std::string& s, long long& v);

// `s` (UTF-8) as a JSON string literal, quotes included.
std::string JsonString(const std::string& s);

// An events file's `expect WHAT OP V` line, its words from "expect" on:
// empty when it holds, otherwise what is wrong.
std::string CheckExpectation(const Game& g, const std::vector<std::string>& words);

}  // namespace polmea
