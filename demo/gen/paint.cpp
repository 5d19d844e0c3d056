// SPDX-License-Identifier: GPL-3.0-or-later
#include "paint.h"

#include <QLinearGradient>
#include <algorithm>
#include <vector>

namespace demo {

QImage NewImage(int w, int h, QColor fill) {
  QImage im(w, h, QImage::Format_RGB32);
  im.fill(fill);
  return im;
}

QFont Font(int pixels, bool bold) {
  // The game's own text face; the demo's captions match it.
  QFont f(QStringLiteral("IPAGothic"));
  f.setPixelSize(pixels);
  f.setBold(bold);
  f.setStyleStrategy(QFont::PreferAntialias);
  return f;
}

// The black copy goes first, one pixel down and right, so the ink lies over its own shadow.
// Painter state is restored for the caller.
void Text(QPainter& p, const QRect& r, const QString& s, QColor ink, int pixels, bool bold, int flags) {
  p.save();
  p.setFont(Font(pixels, bold));
  p.setPen(QColor(0, 0, 0));
  p.drawText(r.translated(1, 1), flags, s);
  p.setPen(ink);
  p.drawText(r, flags, s);
  p.restore();
}

// The look picks the colours only; the geometry stays the same, so a button does not shift when it
// changes state. Square plates are drawn without antialiasing, whatever smooth says.
void Plate(QPainter& p, const QRect& r, const QString& label, Look look, bool rounded, int pixels, bool smooth) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, rounded && smooth);
  QColor top, bottom, ink, edge;
  switch (look) {
    case Look::Normal:
      top = QColor(44, 58, 112);
      bottom = QColor(24, 32, 74);
      ink = kInk;
      edge = kGold;
      break;
    case Look::Lit:
      top = QColor(110, 150, 236);
      bottom = kLitFill;
      ink = kLitInk;
      edge = QColor(255, 230, 150);
      break;
    case Look::Locked:
      top = QColor(52, 52, 60);
      bottom = QColor(34, 34, 40);
      ink = QColor(120, 120, 130);
      edge = QColor(96, 96, 104);
      break;
  }
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  g.setColorAt(0, top);
  g.setColorAt(1, bottom);
  // The 2-pixel pen straddles the outline, so insetting by 1 keeps the border inside r.
  QRectF box = QRectF(r).adjusted(1, 1, -1, -1);
  p.setPen(QPen(edge, 2));
  p.setBrush(g);
  if (rounded)
    p.drawRoundedRect(box, 8, 8);
  else
    p.drawRect(box);
  Text(p, r, label, ink, pixels);
  p.restore();
}

void Gradient(QPainter& p, const QRect& r, QColor top, QColor bottom) {
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  g.setColorAt(0, top);
  g.setColorAt(1, bottom);
  p.fillRect(r, g);
}

// Blurs in place, rows first and then columns, with a running sum whose cost does not grow with
// the radius. The image must have one byte per pixel.
void BoxBlur(QImage& grey, int radius) {
  if (radius <= 0) return;
  const int w = grey.width(), h = grey.height();
  std::vector<int> line(static_cast<size_t>(std::max(w, h)));
  auto pass = [&](bool horizontal) {
    const int n = horizontal ? w : h, m = horizontal ? h : w;
    for (int j = 0; j < m; ++j) {
      auto at = [&](int i) -> uchar& {
        return horizontal ? grey.scanLine(j)[i] : grey.scanLine(i)[j];
      };
      // Original values are needed after their pixels have been overwritten, hence the copy.
      for (int i = 0; i < n; ++i) line[static_cast<size_t>(i)] = at(i);
      int sum = 0;
      // Beyond the ends the edge pixel is repeated, so borders do not darken.
      for (int i = -radius; i <= radius; ++i) sum += line[static_cast<size_t>(std::clamp(i, 0, n - 1))];
      for (int i = 0; i < n; ++i) {
        // Adding radius rounds to the nearest: with radius 1, a sum of 5 gives 6 / 3 = 2.
        at(i) = static_cast<uchar>((sum + radius) / (2 * radius + 1));
        sum += line[static_cast<size_t>(std::clamp(i + radius + 1, 0, n - 1))];
        sum -= line[static_cast<size_t>(std::clamp(i - radius, 0, n - 1))];
      }
    }
  };
  pass(true);
  pass(false);
}

QImage SoftMask(const QPainterPath& shape, QSize size, int soft) {
  QImage m(size, QImage::Format_Grayscale8);
  m.fill(0);
  {
    // The painter's block ends before the blur, so drawing is finished when the pixels are read.
    QPainter p(&m);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255));
    p.drawPath(shape);
  }
  BoxBlur(m, soft);
  return m;
}

// t runs from 0 for a to 1 for b. Channels are rounded: 10 to 20 at 0.25 gives 13. Alpha is not
// carried over.
QColor Mix(QColor a, QColor b, double t) {
  auto ch = [t](int x, int y) { return static_cast<int>(x + (y - x) * t + 0.5); };
  return QColor(ch(a.red(), b.red()), ch(a.green(), b.green()), ch(a.blue(), b.blue()));
}

}  // namespace demo
