// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/host.h"

namespace polmea {

namespace {

// Translates menu items to their short names and back. Single items go through a table of pairs,
// while slot items are computed from a range's first value and its letter. MenuItemByName checks a
// slot name by passing its result through MenuItemName, so the two must stay each other's inverse.
struct NamedItem {
  MenuItem item;
  const char* name;
};

constexpr NamedItem kGameMenuNames[] = {
    {MenuItem::Skip, "N1"},     {MenuItem::Rewind, "N2"},        {MenuItem::HideWindow, "N3"},
    {MenuItem::Rule1, "N4"},    {MenuItem::SaveMenu, "N5"},      {MenuItem::LoadMenu, "N6"},
    {MenuItem::Rule2, "N7"},    {MenuItem::Options, "N8"},       {MenuItem::Rule3, "N9"},
    {MenuItem::ReturnToTitle, "N10"}, {MenuItem::Quit, "Exit1"},
};

struct SlotRange {
  MenuItem first;
  char letter;
};
constexpr SlotRange kSlotRanges[] = {
    {MenuItem::SaveSlot1, 'S'}, {MenuItem::LoadSlot1, 'L'}, {MenuItem::TitleLoadSlot1, 'T'}};

}  // namespace

std::string MenuItemName(MenuItem item) {
  for (const NamedItem& n : kGameMenuNames)
    if (n.item == item) return n.name;
  for (const SlotRange& r : kSlotRanges) {
    // Item 203 gives 103 against SaveSlot1, out of range, then 203 - 201 + 1 = 3 against
    // LoadSlot1, hence "L3".
    const int slot = static_cast<int>(item) - static_cast<int>(r.first) + 1;
    if (slot >= 1 && slot <= kSlotCount) return r.letter + std::to_string(slot);
  }
  return "";
}

bool MenuItemByName(const std::string& name, MenuItem& item) {
  for (const NamedItem& n : kGameMenuNames)
    if (name == n.name) {
      item = n.item;
      return true;
    }
  for (const SlotRange& r : kSlotRanges) {
    // One letter and one or two digits, so slot cannot pass 99; the length test also guards
    // name[0] against an empty name.
    if (name.size() < 2 || name.size() > 3 || name[0] != r.letter) continue;
    int slot = 0;
    for (size_t i = 1; i < name.size(); ++i) {
      if (name[i] < '0' || name[i] > '9') return false;
      slot = slot * 10 + (name[i] - '0');
    }
    // "S01" is no name; only the plain number is.
    if (slot < 1 || slot > kSlotCount || MenuItemName(static_cast<MenuItem>(static_cast<int>(r.first) + slot - 1)) != name)
      return false;
    item = static_cast<MenuItem>(static_cast<int>(r.first) + slot - 1);
    return true;
  }
  return false;
}

}  // namespace polmea
