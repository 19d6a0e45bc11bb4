#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

namespace solbargo {

// The window is written in French; other languages come from translations/solbargo_<language>.ts,
// compiled to .qm files by the build.

// Where the application's compiled translations are, from the executable's folder: beside it
// in a build, under <prefix>/share/solbargo/translations once installed.
QString translationsFolder(const QString &executableFolder = QCoreApplication::applicationDirPath());

// The language the window speaks for a user who reads `uiLanguages` (QLocale::uiLanguages(),
// preferred first): the first that is French or has a translation in `folder`. The C locale and
// languages without a translation give French.
QString chosenLanguage(const QStringList &uiLanguages, const QString &folder);

// Puts the window's texts and Qt's own (the buttons of message boxes, the context menus of
// fields) in `language`, in place of any installed before; French leaves the window's source
// texts. Without Qt's catalogue of that language on the machine, its texts stay in English.
// Returns false when the application's translation could not be read.
bool installTranslations(const QString &language, const QString &folder = translationsFolder());

// The system's language (LANGUAGE, LC_ALL, LC_MESSAGES, LANG), as main() starts the window.
void installUserLanguage();

} // namespace solbargo
