// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/desktop/program_texts.h"

#include <QLocale>
#include <QTranslator>

namespace polmea {

QTranslator* InstallProgramTexts(const QLocale& locale) {
  // Owned by the application, which lives as long as the program's texts.
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (translator->load(locale, QStringLiteral("polmea"), QStringLiteral("_"), QStringLiteral(":/i18n")) &&
      QCoreApplication::installTranslator(translator))
    return translator;
  delete translator;
  return nullptr;
}

}  // namespace polmea
