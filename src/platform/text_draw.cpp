// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text_draw.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>

#include "platform/font_config.h"
#include "platform/half_width.h"

namespace polmea {

namespace {

constexpr int kPixelSize = 20;
// The cell the typewriter reveal uncovers per character.
constexpr qreal kCellAdvance = 21;

// Fonts need a GUI application. The programs make one; a test program or
// tool that reaches text drawing without one gets an off-screen one here, so
// that drawing a message never takes the process down.
std::unique_ptr<QGuiApplication>& OwnApplication() {
  static std::unique_ptr<QGuiApplication> app;
  return app;
}

void DropOwnApplication() { OwnApplication().reset(); }

void EnsureGuiApplication() {
  if (QCoreApplication::instance()) return;
  static int argc = 1;
  static char name[] = "polmea";
  static char* argv[] = {name, nullptr};
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  OwnApplication() = std::make_unique<QGuiApplication>(argc, argv);
}

// Built on first use and destroyed with the application object, through
// the routines its destructor runs: a font must not outlive its font cache,
// and one that is never destroyed hides real leaks from the leak checker. A
// later application (a test program may make several) builds it anew.
QFont* gameFont = nullptr;

void DropGameFont() {
  delete gameFont;
  gameFont = nullptr;
}

// An application made here goes at exit before Qt's font cache, which the
// first use of a font brought into being: the other way round the cache
// outlives its own clean-up and is lost. Called after that first use.
void DropOwnApplicationFirst() {
  static const bool dropAtExit = OwnApplication() && std::atexit(DropOwnApplication) == 0;
  (void)dropAtExit;
}

// The face the game asks for, which is all that chooses the face: the letter
// spacing added to it takes a glyph of the face loaded and rendered, which
// the start's font check does not need (the first text drawn pays for it).
QFont RequestedGameFont() {
  EnsureGuiApplication();
  const QStringList substitutes = {"IPAGothic", "VL Gothic", "Noto Sans CJK JP"};
  QFont::insertSubstitutions(QStringLiteral("ＭＳ ゴシック"), substitutes);
  QFont::insertSubstitutions(QStringLiteral("MS Gothic"), substitutes);
  QFont f(QStringLiteral("ＭＳ ゴシック"));
  f.setPixelSize(kPixelSize);
  f.setBold(true);
  f.setKerning(false);
  // Full hinting widens the synthesised bold of IPAGothic by a pixel;
  // vertical hinting keeps its 20-pixel advance and crisp rows.
  f.setHintingPreference(QFont::PreferVerticalHinting);
  return f;
}

const QFont& GameFont() {
  if (gameFont) return *gameFont;
  QFont f = RequestedGameFont();
  // A full-width character must fill one reveal cell: with IPAGothic this
  // is one pixel of letter spacing; a fallback face of another width gets
  // what makes up the difference.
  qreal advance = QFontMetricsF(f).horizontalAdvance(QChar(0x3042));
  f.setLetterSpacing(QFont::AbsoluteSpacing, kCellAdvance - advance);
  gameFont = new QFont(f);
  qAddPostRoutine(DropGameFont);
  DropOwnApplicationFirst();
  return *gameFont;
}

int Ascent() {
  static const int ascent = qRound(QFontMetricsF(GameFont()).ascent());
  return ascent;
}

// The Latin fonts of half-width layout by family, dropped with the game's
// font and for the same reason.
struct LatinFont {
  QFont font;
  int baseline = 0;  // from the top of the cell
};
std::map<std::string, LatinFont>* latinFonts = nullptr;

void DropLatinFonts() {
  delete latinFonts;
  latinFonts = nullptr;
}

// The widest printable ASCII letter in `f`.
qreal WidestLetter(const QFont& f) {
  QFontMetricsF m(f);
  qreal widest = 0;
  for (char16_t c = 0x21; c < 0x7F; ++c) widest = std::max(widest, m.horizontalAdvance(QChar(c)));
  return widest;
}

const LatinFont& LatinFontOf(const std::string& family) {
  const QFont& game = GameFont();
  if (!latinFonts) {
    latinFonts = new std::map<std::string, LatinFont>;
    qAddPostRoutine(DropLatinFonts);
  }
  auto it = latinFonts->find(family);
  if (it != latinFonts->end()) return it->second;
  QFont f = family.empty() ? game : QFont(QString::fromStdString(family));
  f.setBold(true);
  f.setKerning(false);
  f.setHintingPreference(QFont::PreferVerticalHinting);
  f.setLetterSpacing(QFont::AbsoluteSpacing, 0);
  // A letter may not reach into the next half cell, the narrower of two,
  // nor, with its accent or descender and its shadow, out of its line.
  constexpr qreal kHalfCell = kCellPixels / 2;
  const QString tallest = QStringLiteral("ÉÅÇÑÀgjpqy|");
  auto fits = [&] {
    const QRectF ink = QFontMetricsF(f).tightBoundingRect(tallest);
    return WidestLetter(f) <= kHalfCell && ink.height() + 1 <= kCellPixels;
  };
  int size = kPixelSize;
  for (f.setPixelSize(size); size > 8 && !fits(); f.setPixelSize(--size)) {
  }
  const QRectF ink = QFontMetricsF(f).tightBoundingRect(tallest);
  const int above = static_cast<int>(std::ceil(-ink.top())), below = static_cast<int>(std::ceil(ink.bottom()));
  const int baseline = std::clamp(Ascent(), above, std::max(above, kCellPixels - 1 - below));
  return latinFonts->emplace(family, LatinFont{f, baseline}).first->second;
}

QString ToQString(const std::u16string& text) {
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

// The QImage wraps the game buffer's own rows: Format_BGR888 has exactly its
// layout, so nothing is copied in or out.
class Canvas {
 public:
  explicit Canvas(Image& image)
      : image_(image.Data(), image.Width(), image.Height(), image.Stride(), QImage::Format_BGR888), painter_(&image_) {
    painter_.setBackgroundMode(Qt::TransparentMode);
    painter_.setBrush(Qt::NoBrush);
    painter_.setFont(GameFont());
  }
  // (x, y) is the top of the character cell, as the game places text; Qt
  // draws from the baseline.
  void Text(int x, int y, const QString& text, Color colour) {
    painter_.setPen(QColor(colour.r, colour.g, colour.b));
    painter_.drawText(QPoint(x, y + Ascent()), text);
  }
  // Half-width layout: each character in its half cell.
  void HalfWidth(int x, int y, const std::u16string& text, Color colour, const LatinFont& latin) {
    painter_.setPen(QColor(colour.r, colour.g, colour.b));
    for (const PlacedChar& c : PlaceOnHalfCells(text)) {
      const int cx = x + HalfCellOffset(c.column);
      if (c.wide) {
        painter_.setFont(GameFont());
        painter_.drawText(QPoint(cx, y + Ascent()), ToQString(c.text));
      } else {
        painter_.setFont(latin.font);
        painter_.drawText(QPoint(cx, y + latin.baseline), ToQString(c.text));
      }
    }
  }

 private:
  QImage image_;
  QPainter painter_;
};

}  // namespace

void DrawGameText(Image& image, int x, int y, const std::u16string& text, Color colour) {
  if (text.empty()) return;
  Canvas(image).Text(x, y, ToQString(text), colour);
}

void DrawShadowedText(Image& image, int x, int y, const std::u16string& text, Color colour) {
  if (text.empty()) return;
  Canvas canvas(image);
  QString q = ToQString(text);
  canvas.Text(x + 1, y + 1, q, kBlack);
  canvas.Text(x, y, q, colour);
}

void DrawHalfWidthText(Image& image, int x, int y, const std::u16string& text, Color colour,
                       const std::string& latinFamily) {
  if (text.empty()) return;
  const LatinFont& latin = LatinFontOf(latinFamily);
  Canvas(image).HalfWidth(x, y, text, colour, latin);
}

void DrawShadowedHalfWidthText(Image& image, int x, int y, const std::u16string& text, Color colour,
                               const std::string& latinFamily) {
  if (text.empty()) return;
  const LatinFont& latin = LatinFontOf(latinFamily);
  Canvas canvas(image);
  canvas.HalfWidth(x + 1, y + 1, text, kBlack, latin);
  canvas.HalfWidth(x, y, text, colour, latin);
}

std::string GameTextFamily() {
  // Letter spacing takes no part in the choice of face.
  const std::string family = QFontInfo(RequestedGameFont()).family().toStdString();
  DropOwnApplicationFirst();
  return family;
}

std::optional<std::string> GameFontStandIn() {
  const std::string family = GameTextFamily();
  // fontconfig names a family in the locale's language where the font has
  // such a name (IPAGothic is "IPAゴシック" under ja_JP), so the face in use
  // is compared with what each wanted family resolves to, not with its name.
  const QString used = QString::fromStdString(family);
  for (const char* meant : {"IPAGothic", "VL Gothic", "Noto Sans CJK JP"}) {
    const QString name = QString::fromLatin1(meant);
    if (used == name || (QFontDatabase::hasFamily(name) && QFontInfo(QFont(name)).family() == used))
      return std::nullopt;
  }
  return family;
}

int GameTextAdvance(const std::u16string& text) {
  return QFontMetrics(GameFont()).horizontalAdvance(ToQString(text));
}

}  // namespace polmea

namespace polmea {

bool LoadFontConfiguration() {
  FcConfig* config = ReadFontConfiguration();
  if (!config) return false;
  const bool current = FcConfigSetCurrent(config);
  // fontconfig 2.14.1 takes a reference of its own to the current
  // configuration (older ones may take over the caller's); where that is not
  // known, the one configuration of the process is simply kept.
  constexpr int kKnownReferencingVersion = 21401;
  if (!current || FcGetVersion() >= kKnownReferencingVersion) FcConfigDestroy(config);
  return current;
}

bool FontFamilyInstalled(const std::string& family) {
  return QFontDatabase::hasFamily(QString::fromStdString(family));
}

}  // namespace polmea
