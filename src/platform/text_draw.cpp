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
#include <cstdlib>
#include <memory>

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

const QFont& GameFont() {
  if (gameFont) return *gameFont;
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
  // A full-width character must fill one reveal cell: with IPAGothic this
  // is one pixel of letter spacing; a fallback face of another width gets
  // what makes up the difference.
  qreal advance = QFontMetricsF(f).horizontalAdvance(QChar(0x3042));
  f.setLetterSpacing(QFont::AbsoluteSpacing, kCellAdvance - advance);
  gameFont = new QFont(f);
  qAddPostRoutine(DropGameFont);
  // An application made here goes at exit before Qt's font cache, which the
  // lines above brought into being: the other way round the cache outlives
  // its own clean-up and is lost.
  static const bool dropAtExit = OwnApplication() && std::atexit(DropOwnApplication) == 0;
  (void)dropAtExit;
  return *gameFont;
}

int Ascent() {
  static const int ascent = qRound(QFontMetricsF(GameFont()).ascent());
  return ascent;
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

std::string GameTextFamily() { return QFontInfo(GameFont()).family().toStdString(); }

std::string GameFontProblem() {
  const std::string family = GameTextFamily();
  for (const char* meant : {"IPAGothic", "VL Gothic", "Noto Sans CJK JP"})
    if (family == meant) return {};
  const std::string wanted = "the game's font IPAGothic (Debian package fonts-ipafont-gothic)";
  if (family.empty()) return "No font could be read, nor " + wanted + ": messages show no letters.";
  return "Without " + wanted + ", messages are drawn in " + family + "; their letters may not fit the window.";
}

int GameTextAdvance(const std::u16string& text) {
  return QFontMetrics(GameFont()).horizontalAdvance(ToQString(text));
}

}  // namespace polmea

namespace polmea {

bool FontFamilyInstalled(const std::string& family) {
  return QFontDatabase::hasFamily(QString::fromStdString(family));
}

}  // namespace polmea
