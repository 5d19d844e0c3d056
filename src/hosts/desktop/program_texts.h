// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's own texts (its notices, dialogs and messages, not the
// game's) in the player's language: written in English here, translated in
// translations/polmea_*.ts and built into the program.

#include <QCoreApplication>
#include <QLocale>
#include <QString>

class QTranslator;

namespace polmea {

// The one context the translations file keeps them under.
struct Texts {
  Q_DECLARE_TR_FUNCTIONS(polmea::Texts)
};

// Loads the translation of `locale`'s languages (the system's by default);
// English stays where there is none. Once, after the application is made.
// The translator installed, or null when English stays.
QTranslator* InstallProgramTexts(const QLocale& locale = QLocale());

}  // namespace polmea
