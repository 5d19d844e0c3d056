// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's own texts, compiled in: menu captions, dialog texts, slot
// captions, date labels, place names and the program's error texts. Each has
// a stable id, which is also its context in a translation pack's game.po
// ("menu N1", "caption empty-slot", "date 10/05", "place 203"). Other tables
// of texts the player meets (the names speech gives picture-only buttons)
// belong here as rows too, so that one template holds them all.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace polmea {

struct Game;

struct GameTextEntry {
  std::string id;
  std::u16string text;  // as the game has it
  std::string note;     // for the translator: where the player meets it
};

// Every text, in a fixed order (the template's order).
const std::vector<GameTextEntry>& GameTexts();

// The original text of `id`; empty for an id the table lacks.
std::u16string OriginalText(std::string_view id);
// The same in UTF-8, kept for the program's life; "" for an unknown id.
const char* OriginalTextUtf8(std::string_view id);

// The text of `id` as the player is shown it: the pack's translation when a
// pack is in use and translates it, the game's own otherwise.
std::u16string GameText(const Game& g, std::string_view id);
std::string GameTextUtf8(const Game& g, std::string_view id);

// Ids of the texts that depend on a number: "place 203"; "date 10/05" for
// story day 5, "date prologue" for a day outside the story's 43.
std::string PlaceTextId(int32_t code);
std::string DateTextId(int32_t day);

}  // namespace polmea
