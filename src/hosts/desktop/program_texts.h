#pragma once
// The program's own texts (its notices, dialogs and messages, not the
// game's) in the player's language: written in English here, translated in
// translations/polmea_*.ts and built into the program.

#include <QCoreApplication>
#include <QString>

namespace polmea {

// The one context the translations file keeps them under.
struct Texts {
  Q_DECLARE_TR_FUNCTIONS(polmea::Texts)
};

// Loads the translation of the system's language; English stays where there
// is none. Once, after the application is made.
void InstallProgramTexts();

}  // namespace polmea
