// SPDX-License-Identifier: GPL-3.0-or-later
// The album's pictures 851 to 1070: two event pictures that the story shows,
// and one picture for every other slot of the album, each of its row's person.

#include <QLinearGradient>
#include <array>
#include <cmath>

#include "art.h"
#include "paint.h"

namespace demo {

namespace {

struct Group {
  int row, first, last;
};
// The album table of the engine: character row and its run of picture numbers.
constexpr std::array<Group, 8> kGroups{{{1, 885, 907},
                                        {2, 910, 953},
                                        {3, 955, 978},
                                        {4, 980, 996},
                                        {5, 1000, 1015},
                                        {6, 1020, 1038},
                                        {7, 851, 882},
                                        {8, 1040, 1070}}};

void DrawPerson(QPainter& p, const QImage& person, double cx, double bottom, double scale) {
  QRectF target(cx - 120 * scale, bottom - 400 * scale, 240 * scale, 400 * scale);
  p.save();
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawImage(target, person);
  p.restore();
}

void Rainbow(QPainter& p, QPointF centre, double radius, int alpha, double width) {
  const QColor bands[] = {{230, 80, 80}, {240, 160, 70}, {240, 220, 90}, {110, 200, 110}, {90, 150, 230}, {150, 100, 200}};
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(Qt::NoBrush);
  for (int i = 0; i < 6; ++i) {
    QColor c = bands[i];
    c.setAlpha(alpha);
    p.setPen(QPen(c, width));
    double r = radius - i * width;
    p.drawArc(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), 20 * 16, 140 * 16);
  }
  p.restore();
}

// The fountain comes back to life: the event picture of the story.
QImage FountainEvent() {
  QImage im = NewImage(640, 480, QColor(0, 0, 0));
  QPainter p(&im);
  PaintFountain(p, Sky::Day, true);
  Rainbow(p, QPointF(320, 300), 250, 110, 9);
  DrawPerson(p, PaintPerson(PersonOfRow(1), Face::Smile), 150, 520, 0.95);
  DrawPerson(p, PaintPerson(PersonOfRow(2), Face::Surprised), 500, 520, 0.95);
  return im;
}

// Sora's drawing of the same moment, pencil on paper.
QImage SketchEvent() {
  QImage im = NewImage(640, 480, QColor(244, 238, 222));
  QPainter p(&im);
  p.setRenderHint(QPainter::Antialiasing);
  // Spiral binding.
  p.setPen(QPen(QColor(120, 120, 130), 3));
  for (int x = 40; x < 620; x += 30) p.drawEllipse(QRect(x, 6, 12, 18));
  QPen pencil(QColor(90, 90, 96), 2);
  p.setPen(pencil);
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QPointF(320, 380), 200, 50);
  p.drawEllipse(QPointF(320, 378), 178, 40);
  p.drawLine(QPointF(306, 380), QPointF(306, 300));
  p.drawLine(QPointF(334, 380), QPointF(334, 300));
  p.drawEllipse(QPointF(320, 298), 64, 14);
  for (int k = -3; k <= 3; ++k) {
    QPainterPath arc;
    arc.moveTo(320, 120);
    arc.quadTo(320 + k * 56, 110, 320 + k * 60, 296 + std::abs(k) * 10);
    p.drawPath(arc);
  }
  p.drawLine(QPointF(320, 296), QPointF(320, 70));
  Rainbow(p, QPointF(320, 330), 230, 150, 4);
  // Three small figures at the rim, the way a quick sketch has them.
  for (int i = 0; i < 3; ++i) {
    double x = 220 + i * 100;
    p.setPen(pencil);
    p.drawEllipse(QPointF(x, 418), 10, 11);
    p.drawLine(QPointF(x, 429), QPointF(x, 462));
    p.drawLine(QPointF(x, 440), QPointF(x - 12, 452));
    p.drawLine(QPointF(x, 440), QPointF(x + 12, 452));
  }
  Text(p, QRect(480, 440, 140, 30), "Sora", QColor(90, 90, 96), 20, false, Qt::AlignRight | Qt::AlignVCenter);
  return im;
}

// One album picture of a row's person, on one of the town's places.
QImage Portrait(int number, int row, int index) {
  QImage im = NewImage(640, 480, QColor(0, 0, 0));
  QPainter p(&im);
  switch (index % 5) {
    case 0: PaintFountain(p, index % 2 ? Sky::Evening : Sky::Day, true); break;
    case 1: PaintStation(p); break;
    case 2: PaintRoom(p); break;
    case 3: PaintStreet(p, index % 3 ? Sky::Evening : Sky::Night); break;
    case 4: PaintParkGate(p); break;
  }
  static QImage people[8][3];
  Face face = static_cast<Face>(index % 3);
  QImage& who = people[row - 1][index % 3];
  if (who.isNull()) who = PaintPerson(PersonOfRow(row), face);
  double cx = 200 + (number * 53) % 240;
  DrawPerson(p, who, cx, 520, 1.0 + (index % 4) * 0.06);
  QRect caption(440, 436, 190, 34);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(20, 28, 70, 170));
  p.drawRoundedRect(caption, 8, 8);
  Text(p, caption, QString("No.%1  %2").arg(number).arg(PersonOfRow(row).shortName), kInk, 18);
  return im;
}

}  // namespace

std::map<int, QImage> AddAlbumPictures(Catalog& c) {
  std::map<int, QImage> thumbs;
  for (const Group& g : kGroups) {
    for (int n = g.first; n <= g.last; ++n) {
      QImage im;
      bool event = n == 885 || n == 910;
      if (n == 885)
        im = FountainEvent();
      else if (n == 910)
        im = SketchEvent();
      else
        im = Portrait(n, g.row, n - g.first);
      // The two event pictures are probed for the test of the story; the rest
      // only need to be there.
      QImage back = c.Add(n, im, Store::Jpeg, event ? 90 : 70, event);
      if (event) c.ProbeFlat(n, back, 12, 3, 3, [](int x, int y) { return y < 314 && !(x >= 440 && y < 54); });
      thumbs[n] = im.scaled(120, 88, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
  }
  return thumbs;
}

}  // namespace demo
