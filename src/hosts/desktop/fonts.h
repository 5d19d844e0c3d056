// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The faces the game's windows ask for, mapped to fonts a Linux system has.

#include <QFont>
#include <QString>

namespace polmea {

inline const QString kPGothic = QStringLiteral("ＭＳ Ｐゴシック");
inline const QString kGothic = QStringLiteral("ＭＳ ゴシック");

// The installed family that stands in for `face`; empty when none of its
// stand-ins is installed (the system's default font is used then).
QString FontFamilyFor(const QString& face);

// `face` at `pixelSize` pixels.
QFont GameFont(const QString& face, int pixelSize, bool bold = false);

}  // namespace polmea
