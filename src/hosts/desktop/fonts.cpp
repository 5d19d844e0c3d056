// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/desktop/fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace polmea {

namespace {

// Linux has no alias for these Windows faces; IPA's fonts are metric
// compatible with them, the others are the closest common Japanese faces.
QStringList StandIns(const QString& face) {
  if (face == kPGothic || face == QLatin1String("MS PGothic"))
    return {"IPAPGothic", "VL PGothic", "Noto Sans CJK JP"};
  if (face == kGothic || face == QLatin1String("MS Gothic"))
    return {"IPAGothic", "VL Gothic", "Noto Sans CJK JP"};
  return {face};
}

}  // namespace

QString FontFamilyFor(const QString& face) {
  const QStringList installed = QFontDatabase::families();
  for (const QString& family : StandIns(face))
    if (installed.contains(family, Qt::CaseInsensitive)) return family;
  return {};
}

QFont GameFont(const QString& face, int pixelSize, bool bold) {
  QFont font;
  if (QString family = FontFamilyFor(face); !family.isEmpty()) font.setFamily(family);
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  return font;
}

}  // namespace polmea
