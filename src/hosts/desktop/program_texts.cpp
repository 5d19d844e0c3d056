#include "hosts/desktop/program_texts.h"

#include <QLocale>
#include <QTranslator>

namespace polmea {

void InstallProgramTexts() {
  // Owned by the application, which lives as long as the program's texts.
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (translator->load(QLocale(), QStringLiteral("polmea"), QStringLiteral("_"), QStringLiteral(":/i18n")))
    QCoreApplication::installTranslator(translator);
  else
    delete translator;
}

}  // namespace polmea
