// SPDX-License-Identifier: GPL-3.0-or-later
#include "flow/popup_menu.h"

#include "core/engine_flags.h"
#include "core/game.h"
#include "core/game_texts.h"
#include "flow/startup.h"
#include "flow/tick.h"
#include "graphics/display_mode.h"
#include "save/save_menus.h"
#include "save/system_file.h"
#include "sound/sound.h"
#include "text/message_display.h"
#include "text/message_log.h"

namespace polmea {

namespace {

// The slot of a save, load or title load item, 0 for any other item.
int SlotOf(MenuItem item, SlotMenu menu) {
  // Counts from the menu's first slot item, so the slot items of one menu must follow each other
  // in MenuItem. The item two after slot 1's gives 2 + 1 = 3; an item before the first or past
  // kSlotCount gives 0.
  const int slot = static_cast<int>(item) - static_cast<int>(SlotMenuItem(menu, 1)) + 1;
  return slot >= 1 && slot <= kSlotCount ? slot : 0;
}

void LoadItemClick(Game& g, int slot) {
  // The log belongs to the game being left; a slot that cannot be read
  // leaves the game, and so its log, as they were.
  if (LoadGame(g, slot)) ClearMsgLog(g);
}

// Pairs a checkbox of the dialog with its byte in the system record, so that one loop can fill the
// dialog and another can store it. An option missing from the table would be neither shown with
// its stored value nor saved.
struct OptionField {
  bool OptionSettings::*setting;
  uint8_t SystemRecord::*stored;
};
constexpr OptionField kOptionFields[] = {
    {&OptionSettings::MsgSpeedNormal, &SystemRecord::MsgSpeedNormal},
    {&OptionSettings::EffectOn, &SystemRecord::EffectOn},
    {&OptionSettings::VoiceOn, &SystemRecord::VoiceOn},
    {&OptionSettings::BgmOn, &SystemRecord::BgmOn},
    {&OptionSettings::FullScreenOn, &SystemRecord::FullScreenOn},
    {&OptionSettings::SeOn, &SystemRecord::SeOn},
};

}  // namespace

const char* MenuItemTextId(MenuItem item) {
  switch (item) {
    case MenuItem::Skip: return "menu N1";
    case MenuItem::Rewind: return "menu N2";
    case MenuItem::HideWindow: return "menu N3";
    case MenuItem::SaveMenu: return "menu N5";
    case MenuItem::LoadMenu: return "menu N6";
    case MenuItem::Options: return "menu N8";
    case MenuItem::ReturnToTitle: return "menu N10";
    case MenuItem::Quit: return "menu Exit1";
    default: return nullptr;
  }
}

const char* MenuItemCaption(MenuItem item) {
  if (const char* id = MenuItemTextId(item)) return OriginalTextUtf8(id);
  switch (item) {
    case MenuItem::Rule1:
    case MenuItem::Rule2:
    case MenuItem::Rule3: return "-";
    default: break;
  }
  // Static, because the pointers returned below must outlive the call. Both texts are made once,
  // the first time a caption gets this far.
  static const std::string quickSave = InitialSlotCaption(1), unread = InitialSlotCaption(2);
  for (SlotMenu menu : {SlotMenu::Save, SlotMenu::Load, SlotMenu::TitleLoad})
    if (int slot = SlotOf(item, menu)) return slot == 1 ? quickSave.c_str() : unread.c_str();
  return "";
}

void TranslateMenuCaptions(Game& g) {
  if (!g.translation) return;
  // Walks the enum by number, so the fixed items must lie between Skip and Quit. Items in that
  // span without a text id, such as the rules, are passed over.
  for (int i = static_cast<int>(MenuItem::Skip); i <= static_cast<int>(MenuItem::Quit); ++i) {
    const auto item = static_cast<MenuItem>(i);
    const char* id = MenuItemTextId(item);
    // A text the pack does not hold is left alone, so the item keeps the caption it already has.
    if (id && g.translation->texts.contains(std::string_view(id))) g.host.SetMenuItem(item, GameTextUtf8(g, id), true);
  }
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    // Slot 1 is the quick-save slot and has a caption of its own; the other slots share one. Each
    // caption goes to the slot's item in all three menus.
    const char* id = slot == 1 ? "caption quick-save" : "caption unread-slot";
    if (!g.translation->texts.contains(std::string_view(id))) continue;
    for (SlotMenu menu : {SlotMenu::Save, SlotMenu::Load, SlotMenu::TitleLoad})
      g.host.SetMenuItem(SlotMenuItem(menu, slot), GameTextUtf8(g, id), true);
  }
}

void GameMenuOpening(Game& g) {
  GameState& s = g.st;
  s.MsgWaitTicks = 0;
  s.RewindRequest = 0;
  const TaskRow& task = CurrentTask(s);
  // CanStepBack is asked only while the task waits for the reader; elsewhere the item is off
  // whatever the log holds.
  g.host.SetMenuItemEnabled(MenuItem::Rewind, task.readingWait && CanStepBack(g));
  g.host.SetMenuItemEnabled(MenuItem::HideWindow, task.readingWait);
  // Two conditions must hold: the running task permits saving and the script has not forbidden it.
  // Loading depends on the script's switch alone.
  g.host.SetMenuItemEnabled(MenuItem::SaveMenu, task.savesHere && s.Save.SaveAllowed);
  g.host.SetMenuItemEnabled(MenuItem::LoadMenu, s.Save.LoadAllowed != 0);
}

void TitleLoadMenuOpening(Game& g) { RefreshSlotCaptions(g, SlotMenu::TitleLoad); }

void OptionsItemClick(Game& g) {
  SystemRecord& sys = g.st.System;
  // The main tick stays off while the dialog is up. It is started again at the end whether or not
  // the choices were accepted, so a return added in between would leave the game standing still.
  g.host.SetTimer(Timer::MainTick, false);
  OptionSettings chosen;
  for (const OptionField& f : kOptionFields) chosen.*f.setting = sys.*f.stored != 0;
  if (g.host.EditOptions(chosen)) {
    // Kept before the loop overwrites the record, since the music and screen steps below act on
    // the difference.
    const uint8_t wasFullScreen = sys.FullScreenOn;
    const uint8_t wasBgm = sys.BgmOn;
    bool changed = false;
    for (const OptionField& f : kOptionFields) {
      const uint8_t v = chosen.*f.setting ? 1 : 0;
      // Compared as on or off, so a stored 2 with the option still on is no change, although the
      // byte is rewritten as 1.
      changed = changed || (v != 0) != (sys.*f.stored != 0);
      sys.*f.stored = v;
    }
    if (sys.BgmOn != wasBgm) {
      // Switched on: the track the script last started plays from its
      // beginning (nothing when it has ended meanwhile).
      if (sys.BgmOn)
        PlayBGM(g, g.st.Flg(kFlgMusicTrack), g.st.Flg(kFlgMusicLoop), 1);
      else
        g.mixer.StopMusic();
    }
    if (sys.FullScreenOn != wasFullScreen) {
      if (sys.FullScreenOn)
        FullScreen(g);
      else
        DisplaySettingUndo(g);
    }
    // One write after all six are stored; accepting the dialog with nothing altered does not touch
    // the file.
    if (changed) SaveSystemFile(g);
  }
  g.host.SetTimer(Timer::MainTick, true);
}

// The result tells whether the item was one with a handler, not whether its action succeeded: a
// load that fails still gives true. The fixed items are tried first, then the save slots, then
// both load menus, which share one handler. Opening the save or load submenu only refreshes its
// captions.
bool MenuItemClick(Game& g, MenuItem item) {
  switch (item) {
    case MenuItem::Skip: SkipItemClick(g); return true;
    case MenuItem::Rewind: RewindItemClick(g); return true;
    case MenuItem::HideWindow: HideWindowItemClick(g); return true;
    case MenuItem::SaveMenu: RefreshSlotCaptions(g, SlotMenu::Save); return true;
    case MenuItem::LoadMenu: RefreshSlotCaptions(g, SlotMenu::Load); return true;
    case MenuItem::Options: OptionsItemClick(g); return true;
    case MenuItem::ReturnToTitle: ReturnToTitleItemClick(g); return true;
    case MenuItem::Quit: QuitItemClick(g); return true;
    default: break;
  }
  if (int slot = SlotOf(item, SlotMenu::Save)) {
    SaveGame(g, slot);
    return true;
  }
  for (SlotMenu menu : {SlotMenu::Load, SlotMenu::TitleLoad})
    if (int slot = SlotOf(item, menu)) {
      LoadItemClick(g, slot);
      return true;
    }
  return false;
}

}  // namespace polmea
