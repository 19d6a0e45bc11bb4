/*
 * Finds the folder of the compiled translations, picks the first of the user's languages that can
 * be served, and loads two catalogues for it: the application's and Qt's own. Each has one static
 * translator that lives until the program ends, so a later installTranslations replaces what an
 * earlier one loaded. installUserLanguage runs the whole path with the system's languages.
 */
#include "app/Translations.h"

#include "common/DeploymentSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace solbargo {

namespace {

// The source texts are in this language, so chosenLanguage accepts it without looking for a file
// and falls back on it.
const QString SourceLanguage = QStringLiteral("fr");

QString translationFile(const QString &folder, const QString &language)
{
    return folder + QStringLiteral("/solbargo_") + language + QStringLiteral(".qm");
}

// Installed once, emptied and loaded again when the language changes.
QTranslator &applicationTranslator()
{
    static QTranslator translator;
    return translator;
}

QTranslator &qtTranslator()
{
    static QTranslator translator;
    return translator;
}

} // namespace

QString translationsFolder(const QString &executableFolder)
{
    if (runsFromBuildFolder(executableFolder))
        return executableFolder + QStringLiteral("/translations");
    return QDir::cleanPath(executableFolder + QStringLiteral("/" SOLBARGO_TRANSLATIONS_FROM_BIN));
}

// With "de-DE", "en-GB", "fr-FR" and only solbargo_en.qm in the folder, "de" is passed over and
// "en" is returned. With "fr-CA" first, French is returned at once, whatever files exist.
QString chosenLanguage(const QStringList &uiLanguages, const QString &folder)
{
    for (const QString &tag : uiLanguages) {
        // "en-GB", "en_GB" and "en" all read "en"; the C locale reads "c".
        const QString language = tag.section(u'-', 0, 0).section(u'_', 0, 0).toLower();
        if (language == SourceLanguage || language == u"c" || language == u"posix")
            return SourceLanguage;
        if (!language.isEmpty() && QFileInfo::exists(translationFile(folder, language)))
            return language;
    }
    return SourceLanguage;
}

bool installTranslations(const QString &language, const QString &folder)
{
    QTranslator &application = applicationTranslator();
    QTranslator &qt = qtTranslator();
    // Both come out before anything is loaded, so that a failed load leaves no earlier language in
    // place.
    QCoreApplication::removeTranslator(&application);
    QCoreApplication::removeTranslator(&qt);
    // Comes before the return for French, which needs Qt's catalogue as well. A failure here does
    // not change the result.
    if (qt.load(QStringLiteral("qtbase_") + language, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qt);
    if (language == SourceLanguage)
        return true;
    if (!application.load(translationFile(folder, language)))
        return false;
    QCoreApplication::installTranslator(&application);
    return true;
}

void installUserLanguage()
{
    const QString folder = translationsFolder();
    installTranslations(chosenLanguage(QLocale::system().uiLanguages(), folder), folder);
}

} // namespace solbargo
