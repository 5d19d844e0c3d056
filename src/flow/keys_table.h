// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every key and gamepad button of the program and what it does, in one
// table: `polmea --help` prints it, `polmea --help-keys` writes it as the
// README's table (scripts/readme_keys.sh), and tests/e2e/keys_list.sh holds
// the README to it. A key added to the window or the pad is a row here.

#include <array>
#include <string>
#include <string_view>

namespace polmea {

struct KeyRow {
  std::string_view keyboard;  // empty: the pad only
  std::string_view pad;       // empty: the keyboard only
  std::string_view does;
};

inline constexpr std::array kKeyRows = {
    KeyRow{"arrow keys", "d-pad, left stick pushed over",
           "the pointer to the next thing to click that way (message buttons, choices, map places, menu buttons, "
           "album pages and arrows, music plates)"},
    KeyRow{"", "left stick leaned", "moves the pointer freely"},
    KeyRow{"Return", "A", "Return; A also clicks where the pointer is"},
    KeyRow{"Space", "X", "hides the message window"},
    KeyRow{"Ctrl (held)", "right shoulder (held)", "skips"},
    KeyRow{"Esc, Menu", "B, Start",
           "the game's menu, where a right-click would open it; B backs out of an open menu or dialog"},
    KeyRow{"Page Up, wheel up", "Y",
           "one message back through the log, as \"テキストの巻き戻し\" does; past the oldest message it holds "
           "(or where the game menu is off), the history opens"},
    KeyRow{"Page Down, wheel down", "",
           "back to the newest message; in the history, past its newest line, back to the game"},
    KeyRow{"H", "left shoulder",
           "the history: the log's messages with their speakers; a click on one plays its voice; Esc or a "
           "right-click closes it"},
    KeyRow{"A", "", "auto-forward on or off: a message read whole goes on by itself"},
    KeyRow{"F5", "", "quick save into slot 1, where the message window's save button could be pressed"},
    KeyRow{"F9", "", "loads slot 1, where the game's load menu could (asks first during play)"},
    KeyRow{"F1", "Back", "the program's settings: text speed, auto-forward, volumes, skip read text only, "
                         "confirmations"},
    KeyRow{"V", "", "self-voicing on or off, kept for the user"},
    KeyRow{"R", "", "self-voicing says the last thing it said again"},
    KeyRow{"F12", "", "the picture as a 640x480 PNG in your pictures folder; a notice says where"},
    KeyRow{"Alt+S", "", "\"skip read text only\" on or off"},
    KeyRow{"Alt+Enter, F11", "", "full screen on or off, as the options dialog switches it"},
    KeyRow{"Alt+1, Alt+2, Alt+3", "", "the window at one, two or three times the picture"},
};

// The rows as the text of `polmea --help`, and as the README's Markdown table.
std::string KeysHelp();
std::string KeysMarkdown();

}  // namespace polmea
