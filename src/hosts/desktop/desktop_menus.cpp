// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop host's menus and dialogs: the game menu with its save and
// load submenus, the title's load menu, message boxes, the confirmations,
// the options and settings dialogs, the history window and the flag viewer.

#include <QAction>
#include <QMenu>
#include <QMessageBox>
#include <iostream>

#include "hosts/desktop/confirm_dialog.h"
#include "hosts/desktop/desktop_host.h"
#include "hosts/desktop/flag_viewer.h"
#include "hosts/desktop/history_window.h"
#include "hosts/desktop/program_texts.h"
#include "hosts/desktop/settings_dialog.h"
#include "hosts/desktop/main_window.h"
#include "hosts/desktop/options_dialog.h"

namespace polmea {

namespace {

// Menu captions are shown as they stand: an '&' is not an accelerator. A TAB
// stays: what follows it (a slot's time) is the menu's right-aligned column.
QString MenuText(const std::string& caption) { return QString::fromStdString(caption).replace('&', "&&"); }

QString FirstCaption(MenuItem item) { return QString::fromUtf8(FirstMenuCaption(item)); }

// The title's load menu opens at the same place of the picture every time.
constexpr int kTitleLoadMenuX = 320;
constexpr int kTitleLoadMenuY = 120;

// The options dialog's reply as the events language writes it.
std::string OptionsLine(const OptionSettings& s) {
  auto v = [](bool on) { return on ? "=1" : "=0"; };
  return std::string("options MsgSpeedNormal") + v(s.MsgSpeedNormal) + " EffectOn" + v(s.EffectOn) +
         " FullScreenOn" + v(s.FullScreenOn) + " VoiceOn" + v(s.VoiceOn) + " BgmOn" + v(s.BgmOn) + " SeOn" +
         v(s.SeOn) + " ok";
}

}  // namespace

QAction* DesktopHost::AddItem(QMenu* menu, MenuItem item, const QString& caption) {
  QAction* a = menu->addAction(caption);
  a->setData(static_cast<int>(item));
  a->setObjectName(QString::fromStdString(MenuItemName(item)));
  actions_[item] = a;
  return a;
}

void DesktopHost::BuildMenus() {
  gameMenu_ = new QMenu(window_.get());
  gameMenu_->setObjectName("GameMenu");
  for (MenuItem item : {MenuItem::Skip, MenuItem::Rewind, MenuItem::HideWindow})
    AddItem(gameMenu_, item, FirstCaption(item));
  actions_[MenuItem::Rule1] = gameMenu_->addSeparator();
  // The save and load submenus: opening one runs its parent's handler,
  // which writes the slot captions just before they show.
  struct Sub {
    MenuItem parent;
    MenuItem (*slot)(int);
  };
  for (Sub sub : {Sub{MenuItem::SaveMenu, SaveItem}, Sub{MenuItem::LoadMenu, LoadItem}}) {
    QMenu* menu = gameMenu_->addMenu(FirstCaption(sub.parent));
    menu->setObjectName(QString::fromStdString(MenuItemName(sub.parent)));
    actions_[sub.parent] = menu->menuAction();
    AddSlotItems(menu, sub.slot);
    MenuItem parent = sub.parent;
    QObject::connect(menu, &QMenu::aboutToShow, menu, [this, parent] {
      clock_->SubmenuOpened(parent);
      Choose(parent);
    });
  }
  actions_[MenuItem::Rule2] = gameMenu_->addSeparator();
  AddItem(gameMenu_, MenuItem::Options, FirstCaption(MenuItem::Options));
  actions_[MenuItem::Rule3] = gameMenu_->addSeparator();
  AddItem(gameMenu_, MenuItem::ReturnToTitle, FirstCaption(MenuItem::ReturnToTitle));
  AddItem(gameMenu_, MenuItem::Quit, FirstCaption(MenuItem::Quit));

  titleLoadMenu_ = new QMenu(window_.get());
  titleLoadMenu_->setObjectName("TitleLoadMenu");
  AddSlotItems(titleLoadMenu_, TitleLoadItem);

  // Self-voicing says an item as the mouse, the keys or a pad reach it.
  for (QMenu* menu : window_->findChildren<QMenu*>())
    QObject::connect(menu, &QMenu::hovered, menu, [this](QAction* a) {
      if (a->isSeparator()) return;
      QString words = a->text().remove(QLatin1Char('&'));
      if (!a->isEnabled()) words += QStringLiteral("、使えません");
      session_.SpeakItem(words.toStdString());
    });
}

void DesktopHost::AddSlotItems(QMenu* menu, MenuItem (*slotItem)(int)) {
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    AddItem(menu, slotItem(slot), FirstCaption(slotItem(slot)));
    // The quick-save slot stands apart from the other fifteen.
    if (slot == 1) menu->addSeparator();
  }
}

QAction* DesktopHost::Action(MenuItem item) const {
  auto it = actions_.find(item);
  return it == actions_.end() ? nullptr : it->second;
}

QAction* DesktopHost::OpenMenu(QMenu* menu, QPoint global) {
  Blocked blocked(*this);
  ScalePopup(menu);
  QAction* chosen = menu->exec(global);
  return chosen && chosen->data().isValid() ? chosen : nullptr;
}

QAction* DesktopHost::RightClick(QPoint global) {
  bool opens = false;
  Guarded("DispImageMouseDown", [&] { opens = session_.RightClick(shown_.popupAttached); });
  return opens ? OpenMenu(gameMenu_, global) : nullptr;
}

void DesktopHost::Choose(MenuItem item) {
  if (!ConfirmChoice(item)) return;
  // The window offers no separator to click, so every item it delivers does
  // something.
  Guarded("menu", [&] { session_.Choose(item); });
}

bool DesktopHost::ConfirmChoice(MenuItem item) {
  // A recording replays headless, where nothing asks: it records the choice
  // as made.
  if (!session_.Settings().confirm || Recording()) return true;
  const int n = static_cast<int>(item);
  QString question;
  if (n >= static_cast<int>(SaveItem(1)) && n <= static_cast<int>(SaveItem(kSlotCount))) {
    const int slot = n - static_cast<int>(SaveItem(1)) + 1;
    if (session_.SlotUsed(slot)) question = Texts::tr("Overwrite slot %1?").arg(slot);
  } else if (n >= static_cast<int>(LoadItem(1)) && n <= static_cast<int>(LoadItem(kSlotCount))) {
    // From the title's own load menu nothing is lost.
    const int slot = n - static_cast<int>(LoadItem(1)) + 1;
    if (session_.SlotUsed(slot)) question = Texts::tr("Load slot %1? The game in progress is lost.").arg(slot);
  }
  if (question.isEmpty()) return true;
  Blocked blocked(*this);
  ScalePopup(programQuery_);
  return programQuery_->Ask(question);
}

void DesktopHost::OpenSettings() {
  if (closed_) return;
  Blocked blocked(*this);
  ScalePopup(settings_);
  settings_->Edit(session_.Settings());
}

void DesktopHost::OpenHistory() {
  if (closed_) return;
  clock_->PlayerAction("history open", [this] {
    bool open = false;
    Guarded("history", [&] { open = session_.OpenHistory(); });
    if (open) ShowHistory();
  });
}

void DesktopHost::ShowHistory() {
  {
    Blocked blocked(*this);
    ScalePopup(history_);
    history_->Show(session_.History());
  }
  // However the window was left (the wheel down past its newest line,
  // Escape, a right click, Close), the game is back where it was.
  clock_->Reply("history close");
  Guarded("history", [&] { session_.CloseHistory(); });
}

void DesktopHost::SetMenuItem(MenuItem item, const std::string& caption, bool enabled) {
  shown_.SetMenuItem(item, caption, enabled);
  if (QAction* a = Action(item)) {
    a->setText(MenuText(caption));
    a->setEnabled(enabled);
  }
}

void DesktopHost::SetMenuItemEnabled(MenuItem item, bool enabled) {
  shown_.SetMenuItemEnabled(item, enabled);
  if (QAction* a = Action(item)) a->setEnabled(enabled);
}

void DesktopHost::ShowTitleLoadMenu() {
  Guarded("TitleLoadMenuOpening", [&] { session_.TitleLoadMenuOpening(); });
  QAction* chosen = OpenMenu(titleLoadMenu_, window_->PictureToGlobal(kTitleLoadMenuX, kTitleLoadMenuY));
  clock_->Reply(chosen ? "menu " + MenuItemName(static_cast<MenuItem>(chosen->data().toInt())) : "dismiss");
  if (chosen) Choose(static_cast<MenuItem>(chosen->data().toInt()));
}

void DesktopHost::MessageBox(const std::string& text) {
  Blocked blocked(*this);
  // What goes wrong is said on standard error as well: a game that cannot
  // start may never show its window.
  std::cerr << "polmea: " << text << "\n";
  shown_.messageBoxes.push_back(text);
  session_.SpeakItem(text);
  QMessageBox box(QMessageBox::NoIcon, QStringLiteral("ポルメア"), QString::fromStdString(text), QMessageBox::Ok,
                  window_.get());
  ScalePopup(&box);
  box.exec();
}

std::string DesktopHost::ProgramText(const ProgramMessageRow& row, const std::vector<std::string>& args) {
  // A recorded play is replayed headless to the same end state, its message
  // boxes among it: while recording they stay in English.
  if (Recording()) return FillProgramMessage(row.text, args);
  return FillProgramMessage(QCoreApplication::translate(kProgramMessagesContext, row.text).toStdString(), args);
}

bool DesktopHost::Confirm(const std::string& question) {
  Blocked blocked(*this);
  ScalePopup(query_);
  session_.SpeakItem(question);
  const bool ok = query_->Ask(QString::fromStdString(question));
  clock_->Reply(ok ? "answer ok" : "answer cancel");
  return ok;
}

bool DesktopHost::EditOptions(OptionSettings& settings) {
  Blocked blocked(*this);
  ScalePopup(options_);
  const bool ok = options_->Edit(settings);
  clock_->Reply(ok ? OptionsLine(settings) : "options cancel");
  return ok;
}

void DesktopHost::ShowFlagViewer(bool visible) {
  if (visible) flagViewer_->move(0, 0);
  flagViewer_->setVisible(visible);
}

void DesktopHost::SetDebugLabel(int label, const std::string& text) { flagViewer_->SetLabel(label, text); }

}  // namespace polmea
