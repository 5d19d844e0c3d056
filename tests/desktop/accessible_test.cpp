// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader finds in the window and the dialogs.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QWidget>

#include "hosts/desktop/accessible_screen.h"
#include "hosts/desktop/confirm_dialog.h"
#include "hosts/desktop/options_dialog.h"
#include "ui_support.h"

namespace polmea {
namespace {

// The window's children after its own widgets, by their description.
std::map<QString, std::vector<QString>> Items(QWidget& window) {
  // Keyed by description, with the names in the order of the children, so the rows of a choice can
  // be compared as a list.
  std::map<QString, std::vector<QString>> items;
  QAccessibleInterface* w = QAccessible::queryAccessibleInterface(&window);
  // Without an accessible interface the loop does not run, and the map stays empty.
  for (int i = 0; w && i < w->childCount(); ++i) {
    QAccessibleInterface* c = w->child(i);
    // A child that has a QObject behind it is a real widget; the screen's words are children
    // without one. Those marked invisible are left out.
    if (c && !c->object() && !c->state().invisible) items[c->text(QAccessible::Description)].push_back(c->text(QAccessible::Name));
  }
  return items;
}

TEST(AccessibleScreen, TheWindowShowsTheScreensWordsAsTheyChange) {
  QWidget window;
  AccessibleScreen screen(window);
  const QString message = QStringLiteral("メッセージ"), row = QStringLiteral("選択肢"),
                pointed = QStringLiteral("ポインタの下");
  screen.Show({"ミナ、おはよう", {}, ""});
  // Looking up a description that is not there adds an empty list, so the checks for empty also
  // hold when no such child exists.
  auto items = Items(window);
  EXPECT_EQ(items[message], std::vector<QString>{QStringLiteral("ミナ、おはよう")});
  EXPECT_TRUE(items[row].empty()) << "no rows without a choice";
  EXPECT_TRUE(items[pointed].empty());
  screen.Show({"ミナ、おはよう", {"はい", "いいえ"}, "いいえ"});
  // The map is a snapshot, so it has to be taken again after each Show.
  items = Items(window);
  EXPECT_EQ(items[row], (std::vector<QString>{QStringLiteral("はい"), QStringLiteral("いいえ")}));
  EXPECT_EQ(items[pointed], std::vector<QString>{QStringLiteral("いいえ")});
  EXPECT_EQ(QAccessible::queryAccessibleInterface(&window)->focusChild()->text(QAccessible::Name),
            QStringLiteral("いいえ"))
      << "the thing under the pointer holds the focus";
  // The same children are used again: what the former screen said must be gone, not left standing
  // beside the new words.
  screen.Show({"", {}, "はじめから"});
  items = Items(window);
  EXPECT_TRUE(items[message].empty() && items[row].empty()) << "the title shows no message and no rows";
  EXPECT_EQ(items[pointed], std::vector<QString>{QStringLiteral("はじめから")});
}

TEST(AccessibleScreen, EveryButtonOfTheDialogsSaysWhatItDoes) {
  OptionsDialog options;
  ConfirmDialog confirm;
  // The casts give both dialogs one type, which the list in the loop needs.
  for (QWidget* dialog : {static_cast<QWidget*>(&options), static_cast<QWidget*>(&confirm)}) {
    for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>()) {
      QAccessibleInterface* a = QAccessible::queryAccessibleInterface(b);
      ASSERT_TRUE(a);
      EXPECT_FALSE(a->text(QAccessible::Name).isEmpty()) << b->objectName().toStdString();
    }
  }
  // An option's two buttons are told apart by what they switch.
  QStringList names;
  // Only the options dialog is gathered here, since names need to differ within one dialog, not
  // between the two.
  for (QAbstractButton* b : options.findChildren<QAbstractButton*>())
    names << QAccessible::queryAccessibleInterface(b)->text(QAccessible::Name);
  EXPECT_TRUE(names.contains(QStringLiteral("全画面表示 ON"))) << names.join(",").toStdString();
  // removeDuplicates changes the list and gives the number of names it took out, so 0 means that
  // they all differ.
  EXPECT_EQ(names.removeDuplicates(), 0) << "two buttons with one name";
}

}  // namespace
}  // namespace polmea
