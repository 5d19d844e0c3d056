// SPDX-License-Identifier: GPL-3.0-or-later
// The story's pictures: people, places, and the album's pictures.

#include <QLinearGradient>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

#include "art.h"
#include "paint.h"

namespace demo {

namespace {

// Deterministic numbers for scattering clouds, leaves and stars.
struct Dice {
  uint32_t s;
  explicit Dice(uint32_t seed) : s(seed * 2654435761u + 12345u) {}
  uint32_t Next() {
    // The product wraps modulo 2^32 because the state is unsigned, so every run yields the same
    // sequence. The lowest bits of such a generator repeat after very few steps, which is why the
    // next line drops eight of them.
    s = s * 1664525u + 1013904223u;
    return s >> 8;
  }
  // Both ends are included: In(5, 15) takes the remainder by 11, giving 0 to 10, and adds 5. The
  // caller must keep hi at or above lo, since hi equal to lo - 1 would divide by zero.
  int In(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<uint32_t>(hi - lo + 1)); }
};

// The order in which a call's arguments are worked out is the compiler's
// choice, so no call takes two throws of the dice: each is thrown in a
// statement of its own, last argument first, as the pictures were first drawn.
QColor Shade(Dice& d, int redLo, int redHi, int lo, int hi) {
  // Blue is thrown first, then green, then red in the return. Swapping these lines would recolour
  // the books and flowers, because each throw moves the shared dice on.
  const int blue = d.In(lo, hi);
  const int green = d.In(lo, hi);
  return QColor(d.In(redLo, redHi), green, blue);
}

// The order matters: PersonOfRow turns a row number into an index here, and its mask of 7 relies
// on there being exactly eight entries.
const Person kPeople[8] = {
    {"柚木 ミナ", "ミナ", "Mina Yuzuki", QColor(122, 74, 52), QColor(236, 150, 170), QColor(118, 66, 40), QColor(206, 52, 70),
     Person::Ponytail, Person::Ribbon},
    {"白石 ソラ", "ソラ", "Sora Shiraishi", QColor(46, 52, 78), QColor(112, 176, 196), QColor(70, 96, 140), QColor(150, 40, 52),
     Person::Bob, Person::Beret},
    {"森野 カエデ", "カエデ", "Kaede Morino", QColor(168, 88, 40), QColor(120, 150, 90), QColor(120, 80, 30), QColor(230, 190, 80),
     Person::Long, Person::None},
    {"高瀬 ハルト", "ハルト", "Haruto Takase", QColor(40, 40, 46), QColor(70, 90, 140), QColor(60, 60, 70), QColor(200, 200, 210),
     Person::Short, Person::Glasses},
    {"朝倉 ユウ", "ユウ", "Yu Asakura", QColor(92, 60, 44), QColor(240, 190, 90), QColor(100, 70, 40), QColor(90, 140, 200),
     Person::Short, Person::None},
    {"水島 シオリ", "シオリ", "Shiori Mizushima", QColor(30, 30, 40), QColor(150, 120, 180), QColor(60, 50, 90), QColor(240, 220, 120),
     Person::Long, Person::Glasses},
    {"七瀬 ナナミ", "ナナミ", "Nanami Nanase", QColor(200, 150, 90), QColor(230, 120, 90), QColor(150, 90, 40), QColor(120, 200, 160),
     Person::Ponytail, Person::None},
    {"風間 ツバサ", "ツバサ", "Tsubasa Kazama", QColor(80, 50, 40), QColor(90, 150, 110), QColor(90, 60, 40), QColor(240, 120, 60),
     Person::Bob, Person::Ribbon},
};

const QColor kSkin(255, 226, 206);
const QColor kEyeWhite(248, 248, 244);
const QColor kShine(252, 252, 250);

// Draws one eye centred on c. Pen and brush are left changed, so the caller has to set its own
// again before it goes on drawing.
void Eye(QPainter& p, QPointF c, const Person& who, Face face) {
  if (face == Face::Smile) {
    // Closed, happy eyes.
    p.setPen(QPen(who.hair.darker(160), 3.5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. This arc
    // runs from 20 to 160 degrees, the upper part of the ellipse, so the closed eye bulges
    // upwards.
    p.drawArc(QRectF(c.x() - 10, c.y() - 4, 20, 14), 20 * 16, 140 * 16);
    return;
  }
  // Surprise widens the white from 10 by 12 to 11.5 by 13.8 while the iris below shrinks from 8 to
  // 6, so a ring of white shows all round it.
  double grow = face == Face::Surprised ? 1.15 : 1.0;
  p.setPen(QPen(who.hair.darker(180), 2));
  p.setBrush(kEyeWhite);
  p.drawEllipse(c, 10 * grow, 12 * grow);
  p.setPen(Qt::NoPen);
  p.setBrush(who.eyes);
  double iris = face == Face::Surprised ? 6 : 8;
  p.drawEllipse(c + QPointF(0, 1.5), iris, iris * 1.2);
  p.setBrush(who.eyes.darker(220));
  p.drawEllipse(c + QPointF(0, 2), iris * 0.45, iris * 0.55);
  p.setBrush(kShine);
  p.drawEllipse(c + QPointF(-3, -3), 2.6, 2.6);
  // Upper lash line.
  p.setPen(QPen(who.hair.darker(200), 3, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  // The box starts at the top of the white, 12 * grow above the centre, and scales with it, so the
  // lash stays on the lid when the eye is opened wide.
  p.drawArc(QRectF(c.x() - 11 * grow, c.y() - 12 * grow, 22 * grow, 22 * grow), 30 * 16, 120 * 16);
}

}  // namespace

// Rows count from 1 and wrap round after eight: row 1 gives entry 0, row 8 entry 7 and row 9 entry
// 0 again. Row 0 gives the last entry, so no row reads outside the table.
const Person& PersonOfRow(int row) { return kPeople[(row - 1) & 7]; }

// Paints a figure of 240 by 400 from back to front, so the order of the blocks decides what hides
// what: hair behind the head, neck, body, face, fringe, eyes, accessories. What stays unpainted
// remains transparent, and AddCharacter makes its mask from that.
QImage PaintPerson(const Person& who, Face face) {
  QImage im(240, 400, QImage::Format_ARGB32_Premultiplied);
  im.fill(Qt::transparent);
  QPainter p(&im);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  const QColor hair = who.hair, hairLit = who.hair.lighter(135);

  // Hair behind the head.
  p.setBrush(hair);
  // This layer is painted first so that the face and the body cover its middle. The long style
  // reaches down to y 336, but from the shoulders on the body lies over it, so it shows beside the
  // neck and head.
  switch (who.hairStyle) {
    case Person::Long:
      p.drawEllipse(QRectF(54, 38, 132, 132));
      p.drawRoundedRect(QRectF(56, 100, 128, 236), 40, 40);
      break;
    case Person::Ponytail: {
      p.drawEllipse(QRectF(60, 40, 120, 126));
      QPainterPath tail;
      tail.moveTo(160, 70);
      tail.cubicTo(230, 80, 220, 200, 196, 270);
      tail.cubicTo(186, 220, 184, 150, 150, 100);
      tail.closeSubpath();
      p.drawPath(tail);
      break;
    }
    case Person::Bob:
      p.drawEllipse(QRectF(56, 42, 128, 124));
      p.drawRoundedRect(QRectF(58, 100, 124, 86), 26, 26);
      break;
    case Person::Short:
      p.drawEllipse(QRectF(64, 44, 112, 104));
      break;
  }

  // Body and neck.
  QPainterPath body;
  // The outline runs down to y 400, the lower edge of the image, so the figure is cut off there
  // and has no hem of its own.
  body.moveTo(38, 400);
  body.lineTo(46, 262);
  body.quadTo(52, 204, 98, 192);
  body.lineTo(142, 192);
  body.quadTo(188, 204, 194, 262);
  body.lineTo(202, 400);
  body.closeSubpath();
  p.setBrush(kSkin);
  // The neck overlaps its neighbours: the body, painted next, covers it from y 192, and the face
  // reaches down to y 172. Shortening it could open a transparent gap between head and collar.
  p.drawRect(QRectF(106, 150, 28, 50));
  p.setBrush(who.clothes);
  p.drawPath(body);
  // Folds and the opening of the jacket.
  p.setPen(QPen(who.clothes.darker(125), 3));
  p.drawLine(QPointF(120, 240), QPointF(120, 400));
  p.drawLine(QPointF(66, 300), QPointF(70, 400));
  p.drawLine(QPointF(174, 300), QPointF(170, 400));
  p.setPen(Qt::NoPen);
  // Collar.
  QPolygonF collar;
  collar << QPointF(96, 192) << QPointF(120, 240) << QPointF(144, 192);
  p.setBrush(QColor(244, 242, 236));
  p.drawPolygon(collar);
  p.setBrush(who.accent);
  p.drawEllipse(QRectF(112, 226, 16, 12));

  // Face.
  p.setBrush(kSkin);
  p.drawEllipse(QRectF(70, 56, 100, 116));
  // Cheeks.
  p.setBrush(QColor(255, 160, 160, 80));
  p.drawEllipse(QRectF(80, 134, 20, 11));
  p.drawEllipse(QRectF(140, 134, 20, 11));

  // Fringe and side locks.
  QPainterPath fringe;
  // The curve goes over the crown from one temple to the other, and the lines come back as a
  // zigzag. Points with the larger y, such as 106 and 100, are the tips of the strands; those with
  // the smaller y are the gaps between them.
  fringe.moveTo(64, 118);
  fringe.cubicTo(60, 34, 180, 34, 176, 118);
  fringe.lineTo(164, 92);
  fringe.lineTo(152, 106);
  fringe.lineTo(140, 84);
  fringe.lineTo(126, 100);
  fringe.lineTo(112, 82);
  fringe.lineTo(98, 102);
  fringe.lineTo(86, 86);
  fringe.lineTo(76, 108);
  fringe.closeSubpath();
  p.setBrush(hair);
  p.drawPath(fringe);
  // Short hair has no side locks. With a bob they end at y 178, just above the end of the back
  // hair at 186; with the other styles they go on to 192, where the shoulders begin.
  if (who.hairStyle != Person::Short) {
    p.drawRoundedRect(QRectF(62, 96, 14, who.hairStyle == Person::Bob ? 82 : 96), 7, 7);
    p.drawRoundedRect(QRectF(164, 96, 14, who.hairStyle == Person::Bob ? 82 : 96), 7, 7);
  }
  p.setPen(QPen(hairLit, 3, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  p.drawArc(QRectF(78, 50, 84, 50), 40 * 16, 100 * 16);
  p.setPen(Qt::NoPen);

  // Eyes, brows, mouth.
  Eye(p, QPointF(98, 124), who, face);
  Eye(p, QPointF(142, 124), who, face);
  p.setPen(QPen(hair.darker(130), 2.5, Qt::SolidLine, Qt::RoundCap));
  // y grows downwards, so a negative lift raises the brows. They have to move because the widened
  // eye reaches up to about y 110, closer to their usual place at 102 to 104.
  double lift = face == Face::Surprised ? -6 : 0;
  p.drawLine(QPointF(88, 104 + lift), QPointF(106, 102 + lift));
  p.drawLine(QPointF(134, 102 + lift), QPointF(152, 104 + lift));
  p.setPen(QPen(QColor(170, 80, 80), 2.5, Qt::SolidLine, Qt::RoundCap));
  switch (face) {
    case Face::Calm:
      p.setBrush(Qt::NoBrush);
      // From 200 degrees over a span of 140 the arc covers the lower side of the ellipse, which
      // turns the corners of the mouth slightly up.
      p.drawArc(QRectF(110, 144, 20, 10), 200 * 16, 140 * 16);
      break;
    case Face::Smile: {
      QPainterPath m;
      m.moveTo(106, 148);
      m.quadTo(120, 166, 134, 148);
      m.closeSubpath();
      p.setBrush(QColor(200, 90, 100));
      p.drawPath(m);
      break;
    }
    case Face::Surprised:
      p.setBrush(QColor(200, 90, 100));
      p.drawEllipse(QRectF(114, 146, 12, 14));
      break;
  }
  p.setPen(Qt::NoPen);

  // Accessories.
  switch (who.extra) {
    case Person::Beret: {
      p.setBrush(who.accent);
      // The cap is drawn around its own origin and tilted 12 degrees anticlockwise; save and
      // restore keep the shift and the turn from reaching later drawing.
      p.save();
      p.translate(112, 50);
      p.rotate(-12);
      p.drawEllipse(QRectF(-62, -20, 124, 40));
      p.drawRect(QRectF(-4, -28, 8, 10));
      p.restore();
      break;
    }
    case Person::Ribbon: {
      p.setBrush(who.accent);
      QPolygonF a, b;
      a << QPointF(150, 56) << QPointF(132, 40) << QPointF(134, 70);
      b << QPointF(150, 56) << QPointF(170, 40) << QPointF(168, 70);
      p.drawPolygon(a);
      p.drawPolygon(b);
      p.drawEllipse(QPointF(150, 56), 6, 6);
      break;
    }
    case Person::Glasses:
      p.setPen(QPen(QColor(60, 50, 50), 2.5));
      p.setBrush(Qt::NoBrush);
      // The lenses are centred on (98, 124) and (142, 124), the points at which the eyes are
      // drawn. If the eyes move, these frames and the bridge between them must move too.
      p.drawRoundedRect(QRectF(84, 112, 28, 24), 6, 6);
      p.drawRoundedRect(QRectF(128, 112, 28, 24), 6, 6);
      p.drawLine(QPointF(112, 122), QPointF(128, 122));
      break;
    case Person::None:
      break;
  }
  return im;
}

namespace {

// Fills the full picture width down to the horizon and scatters stars or clouds from the seed, so
// one seed gives one fixed sky. The painter's state is restored at the end, so a caller wanting
// antialiasing must switch it on itself. At night the horizon must be at least 20, or the range
// for the stars' height turns empty.
void PaintSky(QPainter& p, Sky sky, int horizon, uint32_t seed) {
  QColor top, bottom;
  switch (sky) {
    case Sky::Morning: top = QColor(150, 196, 240); bottom = QColor(236, 236, 230); break;
    case Sky::Day: top = QColor(96, 160, 232); bottom = QColor(196, 224, 248); break;
    case Sky::Evening: top = QColor(120, 92, 150); bottom = QColor(252, 176, 112); break;
    case Sky::Night: top = QColor(10, 14, 40); bottom = QColor(40, 50, 96); break;
  }
  Gradient(p, QRect(0, 0, 640, horizon), top, bottom);
  Dice d(seed);
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  if (sky == Sky::Night) {
    for (int i = 0; i < 90; ++i) {
      p.setBrush(QColor(250, 246, 210, d.In(120, 240)));
      // The dice give whole numbers, so 5 to 15 divided by ten makes radii from 0.5 to 1.5 pixels.
      double r = d.In(5, 15) / 10.0;
      const int y = d.In(0, horizon - 20);
      p.drawEllipse(QPointF(d.In(0, 639), y), r, r);
    }
    p.setBrush(QColor(250, 240, 200));
    p.drawEllipse(QPointF(520, 70), 22, 22);
  } else {
    QColor cloud = sky == Sky::Evening ? QColor(255, 200, 170, 150) : QColor(250, 250, 250, 170);
    p.setBrush(cloud);
    for (int i = 0; i < 5; ++i) {
      // Two throws in one declaration are fine here: declarators are worked out from left to
      // right, unlike the arguments of a call, so cx gets its throw before cy.
      int cx = d.In(20, 620), cy = d.In(20, std::max(30, horizon / 2));
      // Four puffs sit at -33, -11, 11 and 33 from the centre, every second one 6 pixels lower.
      // Being 52 wide they overlap, and as the colour is translucent the cloud is denser in the
      // middle.
      for (int k = 0; k < 4; ++k) p.drawEllipse(QPointF(cx + k * 22 - 33, cy + (k % 2) * 6), 26, 16);
    }
  }
  p.restore();
}

// The base is the foot of the trunk, and every measure is a share of size. With size 100 the trunk
// is 16 wide and 60 high, and the crown reaches from 45 to 125 above the foot, so it overlaps the
// trunk and the tree is a quarter taller than its size.
void PaintTree(QPainter& p, QPointF base, double size, QColor leaf) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(110, 80, 60));
  p.drawRect(QRectF(base.x() - size * 0.08, base.y() - size * 0.6, size * 0.16, size * 0.6));
  p.setBrush(leaf);
  p.drawEllipse(QPointF(base.x(), base.y() - size * 0.85), size * 0.45, size * 0.4);
  p.setBrush(leaf.lighter(115));
  p.drawEllipse(QPointF(base.x() - size * 0.2, base.y() - size * 0.95), size * 0.25, size * 0.22);
  p.restore();
}

}  // namespace

void PaintRoom(QPainter& p) {
  // Wall and wainscot, flat so that they read as a room and probe well.
  p.fillRect(QRect(0, 0, 640, 300), QColor(238, 226, 204));
  p.fillRect(QRect(0, 300, 640, 60), QColor(214, 194, 164));
  p.fillRect(QRect(0, 296, 640, 4), QColor(170, 140, 110));
  // Floor planks.
  p.fillRect(QRect(0, 360, 640, 120), QColor(182, 140, 100));
  p.setPen(QPen(QColor(150, 112, 78), 2));
  for (int y = 380; y < 480; y += 24) p.drawLine(0, y, 640, y);
  // Window with the morning sky.
  QRect win(360, 50, 230, 200);
  // The sky is painted in picture coordinates at full width, and the clip lets only the window's
  // part through. The clip must be gone before the frame is drawn, since half of its 8 pixel pen
  // lies outside the rectangle.
  p.save();
  p.setClipRect(win);
  PaintSky(p, Sky::Morning, 250, 7);
  PaintTree(p, QPointF(420, 260), 90, QColor(110, 170, 100));
  p.restore();
  p.setPen(QPen(QColor(246, 240, 226), 8));
  p.setBrush(Qt::NoBrush);
  p.drawRect(win);
  p.drawLine(win.center().x(), win.top(), win.center().x(), win.bottom());
  // Curtains.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(170, 204, 172));
  p.drawRect(QRect(334, 40, 40, 230));
  p.drawRect(QRect(576, 40, 40, 230));
  p.setPen(QPen(QColor(140, 176, 146), 2));
  for (int x : {344, 356, 588, 600}) p.drawLine(x, 44, x, 268);
  // Morning light on the floor.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 248, 220, 60));
  QPolygonF ray;
  // The light starts at the lower edge of the window and widens towards the lower left. It comes
  // before the bed because the two overlap near the bed's right end, where the bed should stay
  // opaque.
  ray << QPointF(366, 250) << QPointF(586, 250) << QPointF(520, 480) << QPointF(200, 480);
  p.drawPolygon(ray);
  // Bed.
  p.setBrush(QColor(120, 90, 70));
  p.drawRect(QRect(10, 300, 290, 90));
  p.setBrush(QColor(150, 182, 222));
  p.drawRoundedRect(QRect(16, 282, 280, 80), 14, 14);
  p.setBrush(QColor(244, 240, 232));
  p.drawRoundedRect(QRect(24, 262, 90, 40), 12, 12);
  // Shelf with books.
  p.setBrush(QColor(150, 110, 80));
  p.drawRect(QRect(40, 110, 170, 10));
  // Each book takes four throws, three for its colour and one for its height. An extra throw in
  // the loop would change the books that follow. They stand on y 110, the top of the board, so the
  // height is subtracted.
  Dice d(3);
  for (int x = 48; x < 200; x += 16) {
    p.setBrush(Shade(d, 80, 220, 80, 200));
    int h = d.In(40, 60);
    p.drawRect(QRect(x, 110 - h, 13, h));
  }
  // Calendar.
  p.setBrush(QColor(246, 244, 236));
  p.drawRect(QRect(240, 90, 64, 80));
  p.setBrush(QColor(210, 80, 80));
  p.drawRect(QRect(240, 90, 64, 18));
  Text(p, QRect(240, 108, 64, 62), "日", QColor(200, 60, 60), 34);
}

void PaintStation(QPainter& p) {
  PaintSky(p, Sky::Day, 330, 11);
  // Distant town.
  p.setPen(Qt::NoPen);
  Dice d(5);
  // The blocks stand on y 330, the horizon given to the sky and the top of the plaza painted
  // later, so no strip is left open between them.
  for (int x = 0; x < 640; x += 40) {
    p.setBrush(QColor(170, 190, 210));
    int h = d.In(40, 110);
    p.drawRect(QRect(x, 330 - h, 36, h));
  }
  // Station building: a flat facade, roof, sign and clock.
  p.setBrush(QColor(226, 214, 192));
  p.drawRect(QRect(110, 120, 420, 210));
  p.setBrush(QColor(150, 80, 70));
  QPolygonF roof;
  roof << QPointF(90, 124) << QPointF(150, 70) << QPointF(490, 70) << QPointF(550, 124);
  p.drawPolygon(roof);
  p.setBrush(kNavy);
  p.drawRect(QRect(240, 136, 160, 40));
  Text(p, QRect(240, 136, 160, 40), "ひだまり駅", kInk, 24);
  // Antialiasing is switched on only from the clock onwards and stays on for the rest of the
  // scene, while the facade and roof above keep hard edges.
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(QColor(246, 242, 230));
  p.setPen(QPen(QColor(80, 60, 50), 3));
  p.drawEllipse(QPointF(470, 156), 20, 20);
  p.drawLine(QPointF(470, 156), QPointF(470, 142));
  p.drawLine(QPointF(470, 156), QPointF(480, 160));
  p.setPen(Qt::NoPen);
  // Entrance.
  p.setBrush(QColor(90, 120, 150));
  p.drawRect(QRect(200, 220, 240, 110));
  p.setBrush(QColor(120, 150, 180));
  // Four panes start at 206, 266, 326 and 386; the last ends at 436, just inside the entrance,
  // which ends at 440.
  for (int x = 206; x < 440; x += 60) p.drawRect(QRect(x, 226, 50, 100));
  p.setBrush(QColor(200, 190, 170));
  for (int x : {130, 170, 460, 500}) p.drawRect(QRect(x, 190, 14, 140));
  // Plaza and roundabout.
  p.setBrush(QColor(200, 196, 186));
  p.drawRect(QRect(0, 330, 640, 150));
  p.setBrush(QColor(120, 180, 110));
  p.drawEllipse(QPointF(320, 420), 150, 36);
  p.setBrush(QColor(230, 120, 130));
  for (int i = 0; i < 12; ++i) p.drawEllipse(QPointF(200 + i * 22, 418 + (i % 2) * 6), 5, 5);
  PaintTree(p, QPointF(50, 360), 130, QColor(90, 160, 90));
  PaintTree(p, QPointF(600, 370), 140, QColor(80, 150, 86));
  // Bus stop.
  p.setBrush(QColor(70, 70, 80));
  p.drawRect(QRect(560, 250, 6, 110));
  p.setBrush(QColor(60, 120, 200));
  p.drawEllipse(QPointF(563, 250), 16, 16);
}

void PaintParkGate(QPainter& p) {
  PaintSky(p, Sky::Day, 260, 21);
  p.setPen(Qt::NoPen);
  // Grass, flat, and the trees of the park behind the gate.
  p.fillRect(QRect(0, 250, 640, 230), QColor(128, 188, 100));
  // The variation comes from the index, not from dice: three foot heights, two sizes and three
  // greens. Every foot lies between y 262 and 274, below the top of the grass at 250, so the trees
  // stand on it.
  for (int i = 0; i < 12; ++i) PaintTree(p, QPointF(20 + i * 56, 262 + (i % 3) * 6), 110 + (i % 2) * 30,
                                      QColor(70, 140 + (i % 3) * 10, 80));
  // Path.
  p.setBrush(QColor(212, 192, 150));
  QPolygonF path;
  // The path is 80 wide at the gate and 400 at the lower edge, which gives the depth. It is
  // painted over the trees so that they do not stand in the way.
  path << QPointF(280, 270) << QPointF(360, 270) << QPointF(520, 480) << QPointF(120, 480);
  p.drawPolygon(path);
  // Gate pillars and arch sign.
  p.setBrush(QColor(190, 184, 172));
  p.drawRect(QRect(190, 170, 44, 160));
  p.drawRect(QRect(406, 170, 44, 160));
  p.setBrush(QColor(120, 90, 70));
  p.drawRect(QRect(180, 140, 280, 40));
  Text(p, QRect(180, 140, 280, 40), "ひだまり公園", kInk, 24);
  // Lamps and flower beds.
  for (int x : {100, 540}) {
    p.setBrush(QColor(60, 60, 70));
    p.drawRect(QRect(x, 220, 6, 140));
    p.setBrush(QColor(250, 236, 180));
    p.drawEllipse(QPointF(x + 3, 216), 10, 12);
  }
  Dice d(9);
  for (int i = 0; i < 40; ++i) {
    p.setBrush(Shade(d, 200, 250, 100, 200));
    // Even flowers fall into the left bed, x 10 to 150, and odd ones are moved by 470 into the
    // right one, x 480 to 620, leaving the middle free.
    const int y = d.In(380, 470);
    p.drawEllipse(QPointF(d.In(10, 150) + (i % 2) * 470, y), 5, 5);
  }
}

// One scene serves two pictures: the story's fountain stands dry, and the memory has the same
// place with its water playing. The water flag adds the jets and spray and changes nothing else,
// so the two match. Evening and night alter the colours below the sky; morning and day share one
// set.
void PaintFountain(QPainter& p, Sky sky, bool water) {
  PaintSky(p, sky, 230, 31);
  p.setPen(Qt::NoPen);
  const bool dark = sky == Sky::Night;
  const bool dusk = sky == Sky::Evening;
  QColor tint = dark ? QColor(60, 70, 100) : dusk ? QColor(232, 196, 170) : QColor(216, 206, 190);
  for (int i = 0; i < 13; ++i)
    PaintTree(p, QPointF(i * 52, 240 + (i % 2) * 8), 120, dark ? QColor(30, 50, 50) : QColor(80, 150, 90));
  // Plaza, flat.
  p.fillRect(QRect(0, 236, 640, 244), tint);
  p.setPen(QPen(tint.darker(112), 1));
  for (int y = 260; y < 480; y += 30) p.drawLine(0, y, 640, y);
  p.setPen(Qt::NoPen);
  p.setRenderHint(QPainter::Antialiasing);
  // Basin: stone ring, water, centre column and upper bowl.
  QColor stone = dark ? QColor(110, 110, 130) : QColor(182, 178, 172);
  // The darker ellipse lies 10 pixels lower than the rim and shows beneath it as the basin's outer
  // wall. The water is 20 narrower on each side than the rim, which leaves the stone ring visible.
  p.setBrush(stone.darker(115));
  p.drawEllipse(QPointF(320, 372), 214, 62);
  p.setBrush(stone);
  p.drawEllipse(QPointF(320, 362), 210, 58);
  p.setBrush(dark ? QColor(50, 80, 120) : QColor(110, 170, 210));
  p.drawEllipse(QPointF(320, 360), 190, 46);
  p.setBrush(stone);
  p.drawRect(QRectF(306, 270, 28, 90));
  p.drawEllipse(QPointF(320, 272), 70, 16);
  p.setBrush(stone.darker(110));
  p.drawRect(QRectF(314, 236, 12, 36));
  if (water) {
    QColor jet(214, 236, 250, 200);
    p.setBrush(jet);
    QPainterPath column;
    column.moveTo(312, 240);
    column.cubicTo(300, 150, 310, 60, 320, 40);
    column.cubicTo(330, 60, 340, 150, 328, 240);
    column.closeSubpath();
    p.drawPath(column);
    p.setPen(QPen(jet, 5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Six arcs leave the top of the column, three to each side, and the outer ones end lower: k =
    // 1 ends at (382, 282), k = 3 at (506, 306). Zero is skipped because the column already stands
    // there.
    for (int k = -3; k <= 3; ++k) {
      if (k == 0) continue;
      QPainterPath arc;
      arc.moveTo(320, 90);
      arc.quadTo(320 + k * 60, 80, 320 + k * 62, 270 + std::abs(k) * 12);
      p.drawPath(arc);
    }
    p.setPen(Qt::NoPen);
    Dice d(41);
    p.setBrush(QColor(240, 248, 255, 210));
    for (int i = 0; i < 60; ++i) {
      const int y = d.In(60, 350);
      p.drawEllipse(QPointF(d.In(130, 510), y), 2.5, 2.5);
    }
  }
  // Benches.
  p.setBrush(QColor(140, 100, 70));
  p.drawRect(QRect(30, 330, 90, 12));
  p.drawRect(QRect(520, 330, 90, 12));
  p.setBrush(QColor(90, 70, 60));
  for (int x : {36, 108, 526, 598}) p.drawRect(QRect(x, 342, 6, 24));
}

void PaintStreet(QPainter& p, Sky sky) {
  PaintSky(p, sky, 320, 51);
  p.setPen(Qt::NoPen);
  p.setRenderHint(QPainter::Antialiasing);
  if (sky == Sky::Evening) {
    // The glow fades to full transparency at radius 90, the radius of the ellipse it fills, so no
    // rim shows. It is painted before the houses and the road, which hide its lower part.
    QRadialGradient sun(QPointF(470, 300), 90);
    sun.setColorAt(0, QColor(255, 236, 180));
    sun.setColorAt(0.4, QColor(255, 200, 130, 200));
    sun.setColorAt(1, QColor(255, 180, 120, 0));
    p.setBrush(sun);
    p.drawEllipse(QPointF(470, 300), 90, 90);
  }
  // Houses, flat silhouettes with lit windows.
  Dice d(13);
  QColor house = sky == Sky::Evening ? QColor(78, 56, 86) : QColor(50, 50, 70);
  // The row starts at -20 so that the left edge cuts through a house. Walls are 86 to 104 wide on
  // a step of 110, which always leaves a gap between neighbours.
  for (int x = -20; x < 660; x += 110) {
    int h = d.In(110, 170), w = d.In(86, 104);
    p.setBrush(house);
    p.drawRect(QRect(x, 330 - h, w, h));
    QPolygonF roof;
    roof << QPointF(x - 8, 330 - h) << QPointF(x + w / 2.0, 330 - h - 36) << QPointF(x + w + 8, 330 - h);
    p.drawPolygon(roof);
    p.setBrush(QColor(255, 220, 140));
    // Each of the two windows is lit when the dice give 1 or 2 out of 0 to 2, so about two in
    // three shine. The second ends 76 pixels from the wall's left side and fits even the narrowest
    // house.
    for (int k = 0; k < 2; ++k)
      if (d.In(0, 2)) p.drawRect(QRect(x + 14 + k * 40, 330 - h + 24, 22, 18));
  }
  // Road, pavement, poles and wires.
  p.setBrush(QColor(96, 84, 96));
  p.drawRect(QRect(0, 330, 640, 150));
  p.setBrush(QColor(150, 130, 130));
  p.drawRect(QRect(0, 330, 640, 20));
  p.setBrush(QColor(230, 220, 200));
  for (int x = 20; x < 640; x += 90) p.drawRect(QRect(x, 410, 50, 6));
  p.setBrush(QColor(50, 40, 50));
  for (int x : {90, 410}) p.drawRect(QRect(x, 110, 8, 230));
  p.setPen(QPen(QColor(50, 40, 50), 1.5));
  p.setBrush(Qt::NoBrush);
  for (int k = 0; k < 3; ++k) {
    QPainterPath wire;
    wire.moveTo(-10, 130 + k * 10);
    wire.quadTo(250, 170 + k * 10, 650, 122 + k * 10);
    p.drawPath(wire);
  }
}

namespace {

// Story pictures and their probes. Backgrounds keep the band and the place
// label free of probes: the window covers them in play.
bool OpenArea(int x, int y) { return y < 314 && !(x >= 440 && y < 54); }

void AddBackground(Catalog& c, int number, Store store, void (*paint)(QPainter&)) {
  // The painter lives in a block of its own so that it has finished with the image before the
  // catalog converts and saves it.
  QImage im = NewImage(640, 480, QColor(0, 0, 0));
  {
    QPainter p(&im);
    paint(p);
  }
  QImage back = c.Add(number, im, store, 92);
  // JPEG changes colours slightly, so its probes may vary by 2 per channel, while the lossless
  // formats must match exactly. Sixteen points are wanted, and with fewer than eight the program
  // stops, so a new background needs enough flat colour inside OpenArea.
  c.ProbeFlat(number, back, 16, 3, store == Store::Jpeg ? 2 : 0, OpenArea);
}

// Writes two pictures, the figure under number and its mask under number + 1, so the next number
// must be left free by the caller. The store has to be lossless, because the probes below allow no
// colour difference.
void AddCharacter(Catalog& c, int number, const Person& who, Face face, Store store) {
  QImage drawn = PaintPerson(who, face);
  // The picture carries the hair colour where the figure ends, so that the
  // soft edge of the mask fades into the figure's own colour.
  QImage pic = NewImage(drawn.width(), drawn.height(), who.hair);
  {
    QPainter p(&pic);
    p.drawImage(0, 0, drawn);
  }
  QImage a8 = drawn.convertToFormat(QImage::Format_Alpha8);
  QImage alpha(a8.size(), QImage::Format_Grayscale8);
  // The opacity bytes are copied as grey values, so opaque becomes white (255) and transparent
  // black (0). The copy goes row by row because the rows of a QImage may be padded at their ends.
  for (int y = 0; y < a8.height(); ++y) std::memcpy(alpha.scanLine(y), a8.constScanLine(y), static_cast<size_t>(a8.width()));
  // The soft edge: the figure fades out over about six pixels.
  BoxBlur(alpha, 2);
  BoxBlur(alpha, 1);
  QImage mask = alpha.convertToFormat(QImage::Format_RGB888);
  QImage back = c.Add(number, pic, store);
  c.Add(number + 1, mask, Store::Bmp);
  // True when the 9 by 9 square around the point is fully opaque in the blurred mask. The bounds
  // are tested first, so no pixel outside the image is read. This keeps probes off the soft edge,
  // where the background shines through.
  auto solid = [&](int x, int y) {
    for (int j = y - 4; j <= y + 4; ++j)
      for (int i = x - 4; i <= x + 4; ++i)
        if (i < 0 || j < 0 || i >= alpha.width() || j >= alpha.height() || alpha.constScanLine(j)[i] != 255)
          return false;
    return true;
  };
  // Only where the game shows the figure: above the window band when the
  // figure stands at y 80.
  c.ProbeFlat(number, back, 10, 2, 0, [&](int x, int y) { return y < 230 && solid(x, y); });
}

void PaintEndCard(QPainter& p) {
  // The two colours differ by at most 52 per channel over the whole picture, a change slow enough
  // for ProbeFlat to accept places in the gradient within its slack of 2.
  Gradient(p, QRect(0, 0, 640, 480), QColor(16, 22, 58), QColor(40, 54, 110));
  p.setRenderHint(QPainter::Antialiasing);
  Dice d(77);
  p.setPen(Qt::NoPen);
  for (int i = 0; i < 60; ++i) {
    p.setBrush(QColor(250, 240, 200, d.In(60, 200)));
    const int y = d.In(0, 479);
    p.drawEllipse(QPointF(d.In(0, 639), y), 1.4, 1.4);
  }
  Text(p, QRect(0, 150, 640, 80), Words("おわり", "The End"), kGold, 56);
  Text(p, QRect(0, 240, 640, 40), Words("はじまりの噴水 ― polmea デモ", "The Fountain Begins ― a polmea demo"), kInk, 22);
  Text(p, QRect(0, 400, 640, 30), Words("クリックすると、はじめにもどります", "Click to return to the beginning"),
       QColor(180, 190, 220), 16, false);
}

// The summer three years ago, as the one who tells the story remembers it:
// the fountain in full play and Mina and Sora, younger, laughing at its rim,
// in faded warm colours, a little soft, melting into cream at the edges.
void AddMemory(Catalog& c, int number) {
  QImage im = NewImage(640, 480, QColor(0, 0, 0));
  {
    QPainter p(&im);
    PaintFountain(p, Sky::Day, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const double scale = 0.72;
    // Each pair holds a person's row and the middle of the figure. At 0.72 a figure measures 172.8
    // by 288, and both stand with their lower edge at y 474.
    for (auto [row, cx] : {std::pair{1, 196.0}, std::pair{2, 446.0}}) {
      QRectF at(cx - 120 * scale, 474 - 400 * scale, 240 * scale, 400 * scale);
      p.drawImage(at, PaintPerson(PersonOfRow(row), Face::Smile));
    }
  }
  // Halving the picture and enlarging it again is a cheap blur. It must be made before the loop
  // below, which overwrites the sharp picture row by row.
  QImage soft = im.scaled(320, 240, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                    .scaled(640, 480, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  const QColor cream(250, 238, 214);
  for (int y = 0; y < 480; ++y) {
    // Reading rows as QRgb requires both images to hold 32 bits per pixel; with another format the
    // loop would run across pixel borders.
    auto* line = reinterpret_cast<QRgb*>(im.scanLine(y));
    const auto* blur = reinterpret_cast<const QRgb*>(soft.constScanLine(y));
    for (int x = 0; x < 640; ++x) {
      QColor sharp(line[x]), dream(blur[x]);
      QColor v = Mix(sharp, dream, 0.5);
      const double lum = 0.30 * v.red() + 0.59 * v.green() + 0.11 * v.blue();
      // Red and green can pass 255 and are capped: pure white gives about 291 and 256. Blue
      // reaches 199 at most and needs no cap.
      QColor sepia(std::min(255, static_cast<int>(lum * 1.05 + 24)), std::min(255, static_cast<int>(lum * 0.95 + 14)),
                   static_cast<int>(lum * 0.76 + 6));
      v = Mix(Mix(v, sepia, 0.62), cream, 0.22);
      // Distance is measured in half pictures, so the middle of a side is about 1 and a corner
      // about 1.41. Up to 0.72 nothing changes. At the middle of a side t is 0.56 and the smooth
      // curve gives about 0.59 cream; in the corners t is capped at 1, which is pure cream.
      const double dx = (x - 319.5) / 320.0, dy = (y - 239.5) / 240.0;
      const double d = std::sqrt(dx * dx + dy * dy);
      const double t = std::clamp((d - 0.72) / 0.5, 0.0, 1.0);
      line[x] = Mix(v, cream, t * t * (3 - 2 * t)).rgb();
    }
  }
  QImage back = c.Add(number, im, Store::Jpeg, 92);
  // These are the probe settings AddBackground uses for a JPEG. They are repeated here because the
  // picture is reworked after painting, which AddBackground has no step for.
  c.ProbeFlat(number, back, 16, 3, 2, OpenArea);
}

}  // namespace

void AddEndCard(Catalog& c) { AddBackground(c, 205, Store::Jpeg, PaintEndCard); }

// Every character call takes two numbers, so 100 also fills 101, and 112 also fills 113. Keep new
// numbers clear of those: a second picture under a used number replaces the entry in the catalog
// but adds to the old probes.
void AddStoryPictures(Catalog& c) {
  AddCharacter(c, 100, PersonOfRow(1), Face::Calm, Store::Png);
  AddCharacter(c, 102, PersonOfRow(1), Face::Smile, Store::Png);
  AddCharacter(c, 110, PersonOfRow(2), Face::Calm, Store::Bmp);
  AddCharacter(c, 112, PersonOfRow(2), Face::Surprised, Store::Bmp);
  AddBackground(c, 200, Store::Bmp, PaintRoom);
  AddBackground(c, 201, Store::Jpeg, PaintStation);
  AddBackground(c, 202, Store::Jpeg, PaintParkGate);
  AddBackground(c, 203, Store::Jpeg, [](QPainter& p) { PaintFountain(p, Sky::Day, false); });
  AddBackground(c, 204, Store::Jpeg, [](QPainter& p) { PaintStreet(p, Sky::Evening); });
  AddEndCard(c);
  AddMemory(c, 206);
}

}  // namespace demo
