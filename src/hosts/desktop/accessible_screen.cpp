// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/desktop/accessible_screen.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace polmea {

namespace {

// Presents the words of the game's screen to Qt's accessibility layer as text items under the main
// window. While an AccessibleScreen exists, its factory answers Qt's request for the window's
// interface with one that lists the real child widgets first and the items after them. The items
// hold just an index and read their text through g_screen at each query, so nothing has to be
// copied into them. New words are stored before the events about them go out, so a client that
// reacts to an event by asking for the name gets the new one.
AccessibleScreen* g_screen = nullptr;  // the one screen the factory serves

constexpr int kMessageItem = 0;
constexpr int kFirstRowItem = 1;
// With four choice rows kItems is 6, so the message is item 0, the rows are 1 to 4 and this is 5.
constexpr int kPointedItem = AccessibleScreen::kItems - 1;

// One item of the screen: a piece of text with a role and no widget of its
// own. Its parent is the main window's interface.
class ScreenItem final : public QAccessibleInterface {
 public:
  explicit ScreenItem(int index) : index_(index) {}
  bool isValid() const override { return g_screen != nullptr; }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return g_screen ? g_screen->Window().windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override {
    return g_screen ? QAccessible::queryAccessibleInterface(&g_screen->Window()) : nullptr;
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* focusChild() const override { return nullptr; }
  QString text(QAccessible::Text t) const override {
    // What the item is, for a reader that tells a message from a choice.
    if (t == QAccessible::Description)
      return index_ == kMessageItem   ? QStringLiteral("メッセージ")
             : index_ == kPointedItem ? QStringLiteral("ポインタの下")
                                      : QStringLiteral("選択肢");
    if (!g_screen || (t != QAccessible::Name && t != QAccessible::Value)) return {};
    return QString::fromStdString(g_screen->ItemText(index_));
  }
  void setText(QAccessible::Text, const QString&) override {}
  // The items have no place of their own on the screen, so each reports the whole window in global
  // coordinates.
  QRect rect() const override {
    return g_screen ? QRect(g_screen->Window().mapToGlobal(QPoint(0, 0)), g_screen->Window().size()) : QRect();
  }
  QAccessible::Role role() const override {
    if (index_ == kMessageItem) return QAccessible::StaticText;
    if (index_ == kPointedItem) return QAccessible::StaticText;
    return QAccessible::ListItem;
  }
  QAccessible::State state() const override {
    QAccessible::State s;
    s.readOnly = true;
    // An empty row or message is no part of the screen just now.
    s.invisible = !g_screen || g_screen->ItemText(index_).empty();
    // The pointed item alone can hold the focus, and it does so just while it has text, in step
    // with ScreenWindow::focusChild.
    s.focusable = index_ == kPointedItem;
    s.focused = index_ == kPointedItem && !s.invisible;
    return s;
  }

 private:
  int index_;
};

// The main window's interface: its widgets' children, then the items.
class ScreenWindow final : public QAccessibleWidget {
 public:
  explicit ScreenWindow(QWidget* w) : QAccessibleWidget(w, QAccessible::Window) {
    for (int i = 0; i < AccessibleScreen::kItems; ++i) {
      items_[static_cast<size_t>(i)] = new ScreenItem(i);
      // Registering gives the item the id that the destructor looks it up by and hands its
      // ownership to Qt's interface cache. It must therefore be removed through that cache and not
      // with a plain delete.
      QAccessible::registerAccessibleInterface(items_[static_cast<size_t>(i)]);
    }
  }
  ~ScreenWindow() override {
    for (ScreenItem* item : items_) QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(item));
  }
  int childCount() const override { return QAccessibleWidget::childCount() + AccessibleScreen::kItems; }
  // Widgets come first, then the items: with two child widgets, child(2) is the message, child(7)
  // the pointed item and child(8) null. indexOfChild and childCount must keep to the same
  // numbering.
  QAccessibleInterface* child(int i) const override {
    const int own = QAccessibleWidget::childCount();
    if (i < own) return QAccessibleWidget::child(i);
    return i - own < AccessibleScreen::kItems ? items_[static_cast<size_t>(i - own)] : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* c) const override {
    // The items are searched here first because the base class knows only the widgets.
    for (int i = 0; i < AccessibleScreen::kItems; ++i)
      if (items_[static_cast<size_t>(i)] == c) return QAccessibleWidget::childCount() + i;
    return QAccessibleWidget::indexOfChild(c);
  }
  QAccessibleInterface* focusChild() const override {
    return g_screen && !g_screen->ItemText(kPointedItem).empty() ? items_[kPointedItem]
                                                                 : QAccessibleWidget::focusChild();
  }
  ScreenItem* Item(int i) const { return items_[static_cast<size_t>(i)]; }

 private:
  std::array<ScreenItem*, AccessibleScreen::kItems> items_{};
};

// Qt may ask for an interface for other objects too; null leaves those to its other factories.
QAccessibleInterface* Factory(const QString&, QObject* object) {
  if (g_screen && object == &g_screen->Window()) return new ScreenWindow(&g_screen->Window());
  return nullptr;
}

}  // namespace

AccessibleScreen::AccessibleScreen(QWidget& window) : window_(window) {
  // Set before the factory is installed, since Factory compares against it; the destructor undoes
  // the two in the opposite order.
  g_screen = this;
  QAccessible::installFactory(Factory);
}

AccessibleScreen::~AccessibleScreen() {
  QAccessible::removeFactory(Factory);
  g_screen = nullptr;
}

bool AccessibleScreen::Active() { return QAccessible::isActive(); }

// `item` must lie in 0 to kItems - 1, as it is not checked. The text is kept even while no client
// listens, so one that connects later still reads the current words.
void AccessibleScreen::Set(int item, const std::string& text, bool focus) {
  std::string& held = texts_[static_cast<size_t>(item)];
  if (held == text) return;
  // True when the item appears or vanishes, as from "" to "Yes", but not from "Yes" to "No", where
  // the name alone changes.
  const bool shown = held.empty() != text.empty();
  held = text;
  if (!QAccessible::isActive()) return;
  // The query builds the ScreenWindow through Factory if there is none yet. If the window has
  // another kind of interface, the cast gives null and no event is sent, though the text stays
  // stored.
  auto* win = dynamic_cast<ScreenWindow*>(QAccessible::queryAccessibleInterface(&window_));
  if (!win) return;
  QAccessibleInterface* iface = win->Item(item);
  QAccessibleEvent name(iface, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&name);
  if (shown) {
    QAccessible::State changed;
    // In a state change event a set flag means that this state changed, not that it is now on, so
    // it is true both for showing and for hiding.
    changed.invisible = true;
    QAccessibleStateChangeEvent state(iface, changed);
    QAccessible::updateAccessibility(&state);
  }
  if (focus && !text.empty()) {
    QAccessibleEvent f(iface, QAccessible::Focus);
    QAccessible::updateAccessibility(&f);
  }
}

void AccessibleScreen::Show(const ScreenWords& words) {
  Set(kMessageItem, words.message, false);
  // Rows past the end of the choices are emptied and so turn invisible: two choices fill items 1
  // and 2 and clear 3 and 4. Choices after the fourth are not shown.
  for (int k = 0; k < kChoiceRows; ++k)
    Set(kFirstRowItem + k, k < static_cast<int>(words.choices.size()) ? words.choices[static_cast<size_t>(k)] : "",
        false);
  Set(kPointedItem, words.pointed, true);
}

}  // namespace polmea
