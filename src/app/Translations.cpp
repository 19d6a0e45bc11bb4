#include "app/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace solbargo {

void installFrenchTranslations()
{
    static QTranslator qtFrench;
    if (qtFrench.isEmpty()
        && qtFrench.load(QStringLiteral("qtbase_fr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtFrench);
}

} // namespace solbargo
