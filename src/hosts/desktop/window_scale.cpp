// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/desktop/window_scale.h"

#include <QLayout>
#include <QMenu>
#include <QVariant>

namespace polmea {

namespace {

constexpr const char* kGeometry = "polmeaDesignGeometry";
constexpr const char* kFixed = "polmeaDesignFixedSize";
constexpr const char* kFontPx = "polmeaDesignFontPixels";
constexpr const char* kFontPt = "polmeaDesignFontPoints";

// The design of a widget, taken the first time it is scaled, before any
// widget of its window has changed (a child's font comes from its parent).
void Remember(QWidget* w, bool top) {
  if (!w->property(kFontPx).isValid() && !w->property(kFontPt).isValid()) {
    const QFont f = w->font();
    if (f.pixelSize() > 0)
      w->setProperty(kFontPx, f.pixelSize());
    else
      w->setProperty(kFontPt, f.pointSizeF());
  }
  if (top && !w->property(kFixed).isValid())
    w->setProperty(kFixed, w->minimumSize() == w->maximumSize() ? QVariant(w->minimumSize()) : QVariant(QSize()));
  if (!top && !w->property(kGeometry).isValid()) w->setProperty(kGeometry, w->geometry());
}

void ScaleFont(QWidget* w, int factor) {
  QFont f = w->font();
  if (w->property(kFontPx).isValid())
    f.setPixelSize(w->property(kFontPx).toInt() * factor);
  else if (w->property(kFontPt).toDouble() > 0)
    f.setPointSizeF(w->property(kFontPt).toDouble() * factor);
  w->setFont(f);
}

void ScaleOne(QWidget* w, int factor, bool top) {
  ScaleFont(w, factor);
  if (top) {
    // A window of a fixed design size keeps it, scaled; others size
    // themselves from their fonts and layouts.
    const QSize fixed = w->property(kFixed).toSize();
    if (fixed.isValid() && !fixed.isEmpty()) w->setFixedSize(fixed * factor);
    return;
  }
  // A widget placed by hand (no layout manages it) is placed again.
  QWidget* parent = w->parentWidget();
  if (parent && !parent->layout() && !qobject_cast<QMenu*>(w)) {
    const QRect g = w->property(kGeometry).toRect();
    w->setGeometry(g.x() * factor, g.y() * factor, g.width() * factor, g.height() * factor);
  }
}

}  // namespace

void ScaleWindow(QWidget* window, int factor) {
  if (!window) return;
  factor = factor < 1 ? 1 : factor;
  const QList<QWidget*> children = window->findChildren<QWidget*>();
  // Submenus are windows of their own, scaled as such.
  Remember(window, true);
  for (QWidget* child : children) Remember(child, child->isWindow());
  ScaleOne(window, factor, true);
  for (QWidget* child : children) ScaleOne(child, factor, child->isWindow());
}

}  // namespace polmea
