// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures the engine names: the text window and its mask, the parts and
// menu sheets, the menu backgrounds, the map and the album pages. Every piece
// sits at the place the engine copies it from.

#include <QLinearGradient>
#include <QRadialGradient>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "art.h"
#include "paint.h"

namespace demo {

namespace {

// ---- the text window (97) and its mask (98) --------------------------------

const QRect kPanel(6, 338, 574, 140);    // message text, wait cursor
// The place label: the engine copies the region 448,15 192x32 of the window
// onto the scene, so the plate and its shadow stay inside it with a margin
// and the region's outer pixels are left fully transparent.
const QRect kLabelRegion(448, 15, 192, 32);
const QRect kLabel(452, 18, 184, 27);    // place label plate
// The buttons' cells (their hit rows, x 584 to 640) and the button drawn in
// each, clear of the picture's right and bottom edges.
const QRect kButtonCells[3] = {{584, 402, 56, 24}, {584, 428, 56, 24}, {584, 454, 56, 24}};
const QPoint kButtonInCell(3, 2);
const QSize kButtonSize(49, 20);
QString ButtonText(int i) {
  const char* ja[3] = {"セーブ", "戻る", "スキップ"};
  const char* en[3] = {"Save", "Back", "Skip"};
  return Words(ja[i], en[i]);
}
QString BackText() { return Words("戻る", "Back"); }
constexpr int kButtonTextPixels = 10;
constexpr int kFillMask = 176;    // the panel lets the scene through a little
constexpr int kButtonMask = 232;

QRect ButtonIn(const QRect& cell) { return QRect(cell.topLeft() + kButtonInCell, kButtonSize); }

void WindowButton(QPainter& p, const QRect& r, const QString& label, bool lit, bool smooth = true) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, smooth);
  p.setPen(QPen(lit ? QColor(255, 230, 150) : kGold, 2));
  p.setBrush(lit ? kLitFill : QColor(36, 48, 104));
  p.drawRoundedRect(QRectF(r).adjusted(1, 1, -1, -1), 6, 6);
  Text(p, r, label, lit ? kLitInk : kInk, kButtonTextPixels);
  p.restore();
}

// Points of the window where picture and mask are both flat, so that a test
// can predict the blended screen exactly: [x, y, r, g, b, mask].
void ProbeWindow(Catalog& c, const QImage& pic, const QImage& mask) {
  auto flat = [&](const QImage& im, int x, int y) {
    QRgb v = im.pixel(x, y);
    for (int j = -1; j <= 1; ++j)
      for (int i = -1; i <= 1; ++i)
        if (im.pixel(x + i, y + j) != v) return false;
    return true;
  };
  auto excluded = [](int x, int y) {
    if (x >= 18 && x <= 527 && y >= 370) return true;              // text cells and their shadow
    if (x >= 540 && x <= 575 && y >= 444 && y <= 479) return true; // wait cursor
    if (x >= 476 && y >= 18 && y <= 46) return true;               // place name
    return false;
  };
  std::vector<Probe> border, fill, button;
  for (int y = 1; y < 479; ++y) {
    if (!(y >= 320 || (y >= 14 && y <= 48))) continue;
    for (int x = 1; x < 639; ++x) {
      if (excluded(x, y) || !flat(pic, x, y) || !flat(mask, x, y)) continue;
      int a = qRed(mask.pixel(x, y));
      if (a == 0) continue;
      QRgb v = pic.pixel(x, y);
      Probe pr{x, y, qRed(v), qGreen(v), qBlue(v), a};
      (a == 255 ? border : a == kFillMask ? fill : button).push_back(pr);
    }
  }
  auto take = [&](const std::vector<Probe>& from, size_t n) {
    for (size_t i = 0; i < n && !from.empty(); ++i) c.AddProbe(97, from[(i * from.size()) / n]);
  };
  take(border, 24);
  take(fill, 24);
  take(button, 6);
}

void AddWindow(Catalog& c) {
  QImage pic = NewImage(640, 480, QColor(0, 0, 0));
  QImage mask = NewImage(640, 480, QColor(0, 0, 0));
  // A soft shadow under the panels.
  {
    QImage glow(640, 480, QImage::Format_Grayscale8);
    glow.fill(0);
    QPainter g(&glow);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(130, 130, 130));
    g.drawRoundedRect(QRectF(kPanel).adjusted(-4, -4, 4, 4), 14, 14);
    for (const QRect& cell : kButtonCells) g.drawRoundedRect(QRectF(ButtonIn(cell)).adjusted(-1, -1, 1, 1), 7, 7);
    g.end();
    BoxBlur(glow, 3);
    // The label's shadow is a narrow one that fades out before the edge of
    // the region the engine copies: a wider one would end in a hard square.
    QImage labelGlow(640, 480, QImage::Format_Grayscale8);
    labelGlow.fill(0);
    QPainter l(&labelGlow);
    l.setRenderHint(QPainter::Antialiasing);
    l.setPen(Qt::NoPen);
    l.setBrush(QColor(110, 110, 110));
    l.drawRoundedRect(QRectF(kLabel).adjusted(0, 0, 1, 1), 10, 10);
    l.end();
    BoxBlur(labelGlow, 1);
    for (int y = kLabelRegion.top() - 4; y <= kLabelRegion.bottom() + 4; ++y)
      for (int x = kLabelRegion.left() - 4; x <= std::min(kLabelRegion.right() + 4, 639); ++x) {
        const bool ring = !QRect(kLabelRegion).adjusted(1, 1, -1, -1).contains(x, y);
        uchar& v = glow.scanLine(y)[x];
        v = ring ? 0 : std::max(v, labelGlow.constScanLine(y)[x]);
      }
    QPainter m(&mask);
    m.drawImage(0, 0, glow.convertToFormat(QImage::Format_RGB888));
  }
  QPainter p(&pic), m(&mask);
  p.setRenderHint(QPainter::Antialiasing);
  m.setRenderHint(QPainter::Antialiasing);
  auto panel = [&](const QRectF& r, double radius, QColor fill, int fillMask, int border) {
    p.setPen(QPen(kGold, border));
    p.setBrush(fill);
    p.drawRoundedRect(r, radius, radius);
    m.setPen(QPen(QColor(255, 255, 255), border));
    m.setBrush(QColor(fillMask, fillMask, fillMask));
    m.drawRoundedRect(r, radius, radius);
  };
  panel(QRectF(kPanel).adjusted(2, 2, -2, -2), 12, kNavy, kFillMask, 4);
  panel(QRectF(kLabel).adjusted(1, 1, -1, -1), 9, kNavy, kFillMask, 2);
  // Small gold diamond before the place name.
  QPolygonF diamond;
  diamond << QPointF(464, 23) << QPointF(471, 31) << QPointF(464, 39) << QPointF(457, 31);
  p.setPen(Qt::NoPen);
  p.setBrush(kGold);
  p.drawPolygon(diamond);
  m.setPen(Qt::NoPen);
  m.setBrush(QColor(255, 255, 255));
  m.drawPolygon(diamond);
  // The four choice rows above the band, shown only while a choice waits.
  for (int k = 0; k < 4; ++k) panel(QRectF(16, 193 + 32 * k, 608, 30), 8, kNavy, 160, 1);
  // The three buttons of the window.
  for (int i = 0; i < 3; ++i) {
    const QRect b = ButtonIn(kButtonCells[i]);
    WindowButton(p, b, ButtonText(i), false);
    m.setPen(QPen(QColor(255, 255, 255), 2));
    m.setBrush(QColor(kButtonMask, kButtonMask, kButtonMask));
    m.drawRoundedRect(QRectF(b).adjusted(1, 1, -1, -1), 6, 6);
  }
  p.end();
  m.end();
  c.Add(97, pic, Store::Bmp);
  c.Add(98, mask, Store::Bmp);
  ProbeWindow(c, pic, mask);
}

// ---- the parts sheet (85) ---------------------------------------------------

void Star(QPainter& p, QPointF centre, double outer, double inner, double turn, QColor colour) {
  QPolygonF star;
  for (int i = 0; i < 8; ++i) {
    double r = i % 2 ? inner : outer;
    double a = turn + i * std::numbers::pi / 4;
    star << centre + QPointF(r * std::sin(a), -r * std::cos(a));
  }
  p.setBrush(colour);
  p.drawPolygon(star);
}

void AddPartsSheet(Catalog& c) {
  QImage im = NewImage(544, 96, QColor(40, 40, 48));
  QPainter p(&im);
  p.setRenderHint(QPainter::Antialiasing);
  // Antialiasing would blend the key colour into the pieces' edges, where
  // the engine draws it: transparent pieces are drawn with hard edges.
  auto keyed = [&](QRect r, auto draw) {
    p.fillRect(r, kKey);
    p.save();
    p.setClipRect(r);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    draw(r);
    p.restore();
  };
  // Cursor frames: a gold star that pulses between the two frames. The wait
  // cursor, the menus' mark and the map's pointer all use them.
  keyed(QRect(32, 0, 32, 32), [&](QRect r) {
    Star(p, QPointF(r.center()) + QPointF(0.5, 0.5), 14, 5, 0, QColor(190, 140, 40));
    Star(p, QPointF(r.center()) + QPointF(0.5, 0.5), 11, 4, 0, QColor(255, 222, 120));
  });
  keyed(QRect(64, 0, 32, 32), [&](QRect r) {
    Star(p, QPointF(r.center()) + QPointF(0.5, 0.5), 10, 4, std::numbers::pi / 8, QColor(190, 140, 40));
    Star(p, QPointF(r.center()) + QPointF(0.5, 0.5), 7, 3, std::numbers::pi / 8, QColor(255, 240, 170));
  });
  // Map markers: an open place, and the one under the mouse.
  keyed(QRect(128, 0, 16, 16), [&](QRect r) {
    p.setBrush(QColor(120, 20, 20));
    p.drawEllipse(r.adjusted(1, 1, -2, -2));
    p.setBrush(QColor(226, 64, 64));
    p.drawEllipse(r.adjusted(3, 3, -4, -4));
  });
  keyed(QRect(144, 0, 16, 16), [&](QRect r) {
    p.setBrush(QColor(140, 90, 10));
    p.drawEllipse(r.adjusted(0, 0, -1, -1));
    p.setBrush(QColor(255, 224, 80));
    p.drawEllipse(r.adjusted(2, 2, -3, -3));
  });
  // Album arrows, lit, drawn opaque.
  for (int k = 0; k < 2; ++k) {
    QRect r(128 + 32 * k, 16, 22, 38);
    Plate(p, r, "", Look::Lit, false);
    QPolygonF tri;
    if (k == 0)
      tri << QPointF(r.left() + 5, r.center().y() + 0.5) << QPointF(r.right() - 4, r.top() + 9)
          << QPointF(r.right() - 4, r.bottom() - 8);
    else
      tri << QPointF(r.right() - 4, r.center().y() + 0.5) << QPointF(r.left() + 5, r.top() + 9)
          << QPointF(r.left() + 5, r.bottom() - 8);
    p.setPen(Qt::NoPen);
    p.setBrush(kLitInk);
    p.drawPolygon(tri);
  }
  // Highlights of the window's three buttons, drawn over their cells: the
  // button where the window has it, the key colour around it.
  for (int i = 0; i < 3; ++i) {
    QRect r(64 * i, 64, 56, 24);
    p.fillRect(r, kKey);
    WindowButton(p, ButtonIn(r), ButtonText(i), true, false);
  }
  // Return button of the extras menu (transparent), and the opaque ones.
  p.fillRect(QRect(192, 0, 68, 40), kKey);
  Plate(p, QRect(192, 0, 68, 40), BackText(), Look::Lit, true, 18, false);
  Plate(p, QRect(192, 48, 68, 40), BackText(), Look::Lit, false);
  Plate(p, QRect(264, 0, 68, 40), BackText(), Look::Lit, false);
  Plate(p, QRect(464, 0, 68, 40), Words("再生", "Play"), Look::Lit, false);
  Plate(p, QRect(464, 48, 68, 40), Words("停止", "Stop"), Look::Lit, false);
  // Placeholder of a picture not seen yet.
  QRect ph(336, 0, 120, 88);
  Gradient(p, ph, QColor(70, 70, 82), QColor(44, 44, 54));
  p.setPen(QPen(QColor(110, 110, 124), 2));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(ph).adjusted(1, 1, -1, -1));
  Text(p, ph.adjusted(0, 6, 0, -26), "？", QColor(150, 150, 164), 36);
  Text(p, ph.adjusted(0, 56, 0, -6), "まだ見ていません", QColor(150, 150, 164), 12, false);
  p.end();
  c.Add(85, im, Store::Bmp);
}

// ---- menus ------------------------------------------------------------------

QString TitleItem(int i) {
  const char* ja[4] = {"はじめから", "つづきから", "おまけ", "終了"};
  const char* en[4] = {"New Game", "Continue", "Extras", "Quit"};
  return Words(ja[i], en[i]);
}
QString ExtrasItem(int i) {
  const char* ja[2] = {"CGアルバム", "音楽鑑賞"};
  const char* en[2] = {"Pictures", "Music"};
  return Words(ja[i], en[i]);
}
QString NameOf(int row) { return InEnglish() ? PersonOfRow(row).englishName : PersonOfRow(row).name; }

void TitleArt(QPainter& p) {
  PaintFountain(p, Sky::Evening, true);
  p.fillRect(QRect(0, 0, 640, 480), QColor(20, 16, 40, 70));
  QLinearGradient shade(0, 0, 400, 0);
  shade.setColorAt(0, QColor(16, 20, 50, 190));
  shade.setColorAt(1, QColor(16, 20, 50, 0));
  p.fillRect(QRect(0, 40, 400, 130), shade);
  Text(p, QRect(36, 50, 400, 70), Words("はじまりの噴水", "The Fountain Begins"), kGold, InEnglish() ? 40 : 50, true, Qt::AlignLeft | Qt::AlignVCenter);
  Text(p, QRect(40, 118, 400, 30), Words("polmea デモ", "a polmea demo"), kInk, 20, true, Qt::AlignLeft | Qt::AlignVCenter);
}

void AddMenus(Catalog& c) {
  // 80: the title screen; 81: the same with the menu.
  QImage title = NewImage(640, 480, QColor(0, 0, 0));
  {
    QPainter p(&title);
    TitleArt(p);
  }
  c.Add(80, title, Store::Jpeg, 90, false);
  QImage menu = title;
  {
    QPainter p(&menu);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(12, 16, 40, 150));
    p.drawRoundedRect(QRect(386, 146, 222, 188), 12, 12);
    for (int i = 0; i < 4; ++i) Plate(p, QRect(427, 156 + 42 * i, 168, 42), TitleItem(i), Look::Normal, false, 20);
    Text(p, QRect(0, 446, 630, 24), Words("polmea デモ版", "polmea demo edition"), QColor(220, 210, 230), 14, false, Qt::AlignRight);
  }
  c.Add(81, menu, Store::Jpeg, 92, false);

  // 82: the extras menu.
  QImage extras = NewImage(640, 480, QColor(0, 0, 0));
  {
    QPainter p(&extras);
    Gradient(p, QRect(0, 0, 640, 480), QColor(30, 40, 90), QColor(80, 60, 120));
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 7; ++i) {
      p.setBrush(QColor(255, 255, 255, 18 + i * 4));
      p.drawEllipse(QPointF(140 + i * 20, 260 - i * 14), 110 - i * 12, 110 - i * 12);
    }
    Text(p, QRect(40, 40, 560, 60), Words("おまけ", "Extras"), kGold, 40, true, Qt::AlignLeft | Qt::AlignVCenter);
    Text(p, QRect(44, 100, 360, 30), Words("見た絵と聴いた曲が、ここに集まります", "The pictures you have seen and the music you have heard"), kInk, 16, false,
         Qt::AlignLeft | Qt::AlignVCenter);
    for (int i = 0; i < 2; ++i) Plate(p, QRect(428, 173 + 48 * i, 168, 40), ExtrasItem(i), Look::Normal, true, 20);
    Plate(p, QRect(461, 404, 68, 40), BackText(), Look::Normal, true);
  }
  c.Add(82, extras, Store::Jpeg, 92, false);

  // 83: the character menu; locked rows show no name.
  QImage chars = NewImage(640, 480, QColor(0, 0, 0));
  {
    QPainter p(&chars);
    Gradient(p, QRect(0, 0, 640, 480), QColor(40, 30, 70), QColor(90, 60, 100));
    Text(p, QRect(40, 40, 330, 60), Words("キャラクター", "Characters"), kGold, 36, true, Qt::AlignLeft | Qt::AlignVCenter);
    Text(p, QRect(44, 100, 330, 60), Words("アルバムを見る人を\n選んでください", "Whose album would\nyou like to see?"), kInk, 18, false,
         Qt::AlignLeft | Qt::AlignTop);
    for (int k = 0; k < 8; ++k) Plate(p, QRect(422, 67 + 40 * k, 168, 32), "？？？", Look::Locked, false);
    Plate(p, QRect(469, 404, 68, 40), BackText(), Look::Normal, false);
  }
  c.Add(83, chars, Store::Jpeg, 92, false);

  // 84: the music album, bare: plates appear as tracks are heard.
  QImage music = NewImage(640, 480, QColor(0, 0, 0));
  {
    QPainter p(&music);
    Gradient(p, QRect(0, 0, 640, 480), QColor(20, 40, 70), QColor(50, 80, 110));
    Text(p, QRect(40, 16, 560, 60), Words("音楽鑑賞", "Music"), kGold, 32, true, Qt::AlignLeft | Qt::AlignVCenter);
    p.setPen(QPen(QColor(110, 130, 170), 1, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    for (int k = 0; k < 16; ++k) {
      int r = k % 8;
      p.drawRect(QRect(k < 8 ? 60 : 356, 84 + 40 * r, 223, 31));
    }
    p.setPen(QPen(kGold, 2));
    p.drawRect(QRect(42, 417, 251, 35));
    Text(p, QRect(42, 417, 252, 36), "♪", QColor(120, 130, 160), 20);
    Plate(p, QRect(374, 416, 68, 40), Words("再生", "Play"), Look::Normal, false);
    Plate(p, QRect(458, 416, 68, 40), Words("停止", "Stop"), Look::Normal, false);
    Plate(p, QRect(542, 416, 68, 40), BackText(), Look::Normal, false);
  }
  c.Add(84, music, Store::Jpeg, 92, false);

  // 86: the menu sheet.
  QImage sheet = NewImage(520, 408, QColor(40, 40, 48));
  {
    QPainter p(&sheet);
    for (int i = 0; i < 4; ++i) Plate(p, QRect(0, 96 + 42 * i, 168, 42), TitleItem(i), Look::Lit, false, 20);
    for (int i = 0; i < 2; ++i) {
      QRect r(0, 272 + 48 * i, 168, 40);
      p.fillRect(r, kKey);
      Plate(p, r, ExtrasItem(i), Look::Lit, true, 20, false);
    }
    for (int k = 0; k < 8; ++k) {
      const QString name = NameOf(k + 1);
      Plate(p, QRect(176, 96 + 40 * k, 168, 32), name, Look::Lit, false);
      Plate(p, QRect(352, 96 + 40 * k, 168, 32), name, Look::Normal, false);
    }
  }
  c.Add(86, sheet, Store::Bmp);

  // 87 and 88: the music album sheets, plates and title plates.
  for (int s = 0; s < 2; ++s) {
    QImage m = NewImage(508, 476, QColor(40, 40, 48));
    QPainter p(&m);
    for (int k = 1; k <= 16; ++k) {
      int r = (k - 1) % 8;
      QRect plate(k <= 8 ? 0 : 224, 40 * r, 224, 32);
      Plate(p, plate, QString("%1  %2").arg(k, 2, 10, QChar('0')).arg(TrackTitle(k)), s ? Look::Lit : Look::Normal,
            false, 15);
    }
    // Title plates: tracks 1-4 and 9-12 on 87, 5-8 and 13-16 on 88.
    for (int k = 1; k <= 16; ++k) {
      bool onThis = ((k - 1) / 4) % 2 == s;
      if (!onThis) continue;
      int col = k >= 9 ? 256 : 0;
      int row = (k - 1) % 4;
      QRect r(col, 320 + 40 * row, 252, 36);
      Gradient(p, r, QColor(30, 30, 60), QColor(16, 16, 40));
      p.setPen(QPen(kGold, 2));
      p.setBrush(Qt::NoBrush);
      p.drawRect(QRectF(r).adjusted(1, 1, -1, -1));
      Text(p, r, QString("♪ %1").arg(TrackTitle(k)), kGold, 18);
    }
    p.end();
    c.Add(87 + s, m, Store::Bmp);
  }
}

// ---- the town map (91 to 93) ------------------------------------------------

struct Place {
  int n;
  const char* name;
  const char* englishName;
  QRect hit;
  QColor colour;
};
const Place kPlaces[8] = {
    {1, "自宅", "Home", {455, 200, 48, 48}, {236, 150, 120}},      {2, "病院", "Hospital", {31, 239, 48, 48}, {236, 236, 240}},
    {3, "ヴェルダ邸", "Verda House", {216, 96, 48, 48}, {190, 150, 210}}, {4, "大学", "University", {70, 56, 49, 48}, {200, 170, 120}},
    {5, "公園", "Park", {191, 289, 48, 48}, {110, 190, 110}},      {7, "商店街", "Shops", {330, 272, 48, 48}, {240, 190, 90}},
    {8, "駅", "Station", {294, 222, 49, 48}, {150, 170, 200}},        {9, "住宅街", "Houses", {472, 87, 49, 48}, {210, 200, 160}},
};

void AddMap(Catalog& c, int number, Sky sky) {
  QImage im = NewImage(640, 480, QColor(0, 0, 0));
  QPainter p(&im);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(QRect(0, 0, 640, 480), QColor(170, 206, 140));
  // River and roads.
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(110, 170, 220), 26, Qt::SolidLine, Qt::RoundCap));
  QPainterPath river;
  river.moveTo(-20, 190);
  river.cubicTo(160, 160, 300, 210, 420, 170);
  river.cubicTo(520, 140, 600, 170, 660, 150);
  p.drawPath(river);
  p.setPen(QPen(QColor(236, 228, 206), 12, Qt::SolidLine, Qt::RoundCap));
  auto centre = [](int n) {
    for (const Place& pl : kPlaces)
      if (pl.n == n) return QPointF(pl.hit.center()) + QPointF(0.5, 0.5);
    return QPointF();
  };
  const int roads[][2] = {{8, 1}, {8, 7}, {8, 5}, {8, 3}, {3, 4}, {4, 2}, {5, 2}, {1, 9}, {3, 9}, {7, 1}};
  for (const auto& r : roads) p.drawLine(centre(r[0]), centre(r[1]));
  // Places: a building with its name under it.
  for (const Place& pl : kPlaces) {
    QRectF b = QRectF(pl.hit).adjusted(4, 10, -4, -2);
    p.setPen(QPen(QColor(80, 70, 60), 2));
    p.setBrush(pl.colour);
    p.drawRect(b);
    QPolygonF roof;
    roof << QPointF(b.left() - 4, b.top()) << QPointF(b.center().x(), pl.hit.top() - 2)
         << QPointF(b.right() + 4, b.top());
    p.setBrush(pl.colour.darker(140));
    p.drawPolygon(roof);
    QRect tag(pl.hit.center().x() - 48, pl.hit.bottom() + 2, 96, 18);
    Text(p, tag, Words(pl.name, pl.englishName), QColor(40, 40, 40), InEnglish() ? 11 : 13, true);
  }
  // Title and the plate for the place names.
  Text(p, QRect(16, 8, 300, 36), Words("ひだまり町", "Hidamari Town"), QColor(60, 70, 50), 26, true, Qt::AlignLeft | Qt::AlignVCenter);
  p.setPen(QPen(kGold, 2));
  p.setBrush(kNavy);
  p.drawRoundedRect(QRectF(449, 16, 189, 29), 9, 9);
  // Compass.
  p.setPen(QPen(QColor(60, 60, 60), 2));
  p.drawLine(QPointF(600, 440), QPointF(600, 400));
  Text(p, QRect(588, 376, 24, 22), "N", QColor(60, 60, 60), 16);
  if (sky != Sky::Day) {
    p.setPen(Qt::NoPen);
    p.fillRect(QRect(0, 0, 640, 480), sky == Sky::Evening ? QColor(255, 140, 60, 60) : QColor(10, 20, 70, 130));
  }
  p.end();
  c.Add(number, im, Store::Jpeg, 90, false);
}

// ---- album pages (30 to 61) -------------------------------------------------

struct AlbumRow {
  int first, count;
};
constexpr std::array<AlbumRow, 8> kAlbum{{{885, 23}, {910, 44}, {955, 24}, {980, 17},
                                          {1000, 16}, {1020, 19}, {851, 32}, {1040, 31}}};

void AddAlbumPages(Catalog& c, const std::map<int, QImage>& thumbs) {
  for (int row = 1; row <= 8; ++row) {
    const AlbumRow& a = kAlbum[static_cast<size_t>(row - 1)];
    int pages = (a.count + 15) / 16;
    for (int page = 1; page <= pages; ++page) {
      QImage im = NewImage(640, 480, QColor(0, 0, 0));
      QPainter p(&im);
      Gradient(p, QRect(0, 0, 640, 480), QColor(36, 30, 60), QColor(70, 50, 90));
      Text(p, QRect(62, 6, 516, 32),
           QString("CGアルバム　%1　%2 / %3").arg(PersonOfRow(row).name).arg(page).arg(pages), kGold, 18);
      for (int s = 0; s < 16; ++s) {
        QRect slot(62 + 132 * (s % 4), 41 + 100 * (s / 4), 120, 88);
        int j = 16 * (page - 1) + s;  // 0-based entry
        p.setPen(QPen(QColor(120, 110, 150), 1));
        p.setBrush(QColor(24, 20, 40));
        p.drawRect(slot.adjusted(-3, -3, 2, 2));
        if (j < a.count) p.drawImage(slot.topLeft(), thumbs.at(a.first + j));
      }
      Plate(p, QRect(18, 218, 22, 38), "◀", Look::Normal, false, 12);
      Plate(p, QRect(604, 218, 22, 38), "▶", Look::Normal, false, 12);
      Plate(p, QRect(286, 435, 68, 40), BackText(), Look::Normal, false);
      p.end();
      c.Add(29 + 4 * (row - 1) + page, im, Store::Jpeg, 82, false);
    }
  }
}

}  // namespace

QString TrackTitle(int track) {
  static const char* english[16] = {"The Fountain Begins", "Morning Light", "Station Square", "Side by Side",
                                    "Murmurs", "Song of the Water", "Sunset Street", "Mina's Theme",
                                    "A Quiet Afternoon", "Sora's Theme", "A Secret Promise", "After the Rain",
                                    "Counting Stars", "Box of Memories", "Epilogue", "A Little Extra"};
  if (InEnglish()) return english[(track - 1) & 15];
  static const char* titles[16] = {"はじまりの噴水", "朝のひかり",   "駅前ロータリー", "ふたりの歩幅",
                                   "ざわめき",       "水のうた",     "夕焼け通り",     "ミナのテーマ",
                                   "おだやかな午後", "ソラのテーマ", "ひみつの約束",   "雨あがり",
                                   "星をかぞえて",   "思い出の箱",   "エピローグ",     "おまけの小品"};
  return titles[(track - 1) & 15];
}

namespace {
bool english = false;
}  // namespace

void SetEnglish(bool on) { english = on; }
bool InEnglish() { return english; }

void AddWordedPictures(Catalog& c) {
  AddWindow(c);
  AddPartsSheet(c);
  AddMenus(c);
  AddMap(c, 91, Sky::Day);
  AddMap(c, 92, Sky::Evening);
  AddMap(c, 93, Sky::Night);
  AddEndCard(c);
}

void AddEnginePictures(Catalog& c, const std::map<int, QImage>& thumbnails) {
  AddWindow(c);
  AddPartsSheet(c);
  AddMenus(c);
  AddMap(c, 91, Sky::Day);
  AddMap(c, 92, Sky::Evening);
  AddMap(c, 93, Sky::Night);
  AddAlbumPages(c, thumbnails);
}

}  // namespace demo
