// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Drawing helpers shared by every picture of the demo: fonts, plates and
// buttons in one house style, soft masks, and the colour key that the engine
// leaves out when it draws a piece of a sheet transparently.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRect>
#include <QString>

namespace demo {

// Pieces drawn transparently lose every pixel of their bottom-left colour;
// this one appears nowhere else on the sheets.
inline const QColor kKey(255, 0, 255);

// House colours. The message text is the only pure white on the screen, so a
// test can find it; nothing here is pure white.
inline const QColor kGold(232, 196, 112);
inline const QColor kNavy(20, 28, 70);
inline const QColor kInk(236, 236, 220);
inline const QColor kLitFill(70, 104, 190);
inline const QColor kLitInk(255, 248, 190);

QImage NewImage(int w, int h, QColor fill);
QFont Font(int pixels, bool bold = true);

// Text centred in a rectangle, with the one-pixel black shadow the game uses.
void Text(QPainter& p, const QRect& r, const QString& s, QColor ink, int pixels, bool bold = true,
          int flags = Qt::AlignCenter);

enum class Look { Normal, Lit, Locked };
// A plate with a label: the menus' buttons. `rounded` corners leave the
// painter's background showing, which is what transparent pieces want; those
// are drawn without `smooth` edges, so that no pixel mixes in the key colour.
void Plate(QPainter& p, const QRect& r, const QString& label, Look look, bool rounded, int pixels = 18,
           bool smooth = true);

// Vertical gradient over the whole rectangle.
void Gradient(QPainter& p, const QRect& r, QColor top, QColor bottom);

// A grey mask of the shape: 255 inside, 0 outside, blurred by `soft` pixels so
// that the blend fades in over the edge.
QImage SoftMask(const QPainterPath& shape, QSize size, int soft);
void BoxBlur(QImage& grey, int radius);

// Colour of a simple linear blend, t in 0..1.
QColor Mix(QColor a, QColor b, double t);

}  // namespace demo
