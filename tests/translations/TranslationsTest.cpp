// Each translation of translations/ is complete: lupdate, run over the sources into a copy of
// the file, keeps what is translated and marks every text that is new, changed or not yet
// translated unfinished. The test names each with its file and line, and each translation
// that takes other arguments than its text; scripts/update-translations.sh brings the file
// up to date for the translator.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <algorithm>
#include <vector>

namespace {

struct Message {
    QString context, source, location;
    QStringList translations; // one, or one per plural form
    bool marked = false; // "unfinished", or "vanished" and "obsolete" for texts gone from the sources

    bool finished() const
    {
        return !marked && !translations.isEmpty()
               && std::none_of(translations.begin(), translations.end(), [](const QString &t) { return t.isEmpty(); });
    }
};

// The arguments a text takes ("%1", "%L2", "%n"), each once, in order ("1,n"): a translation
// that loses or adds one shows another value, or none.
std::string placeholders(const QString &text)
{
    static const QRegularExpression argument(QStringLiteral("%L?(\\d+|n)"));
    QStringList found;
    for (auto match = argument.globalMatch(text); match.hasNext();)
        found << match.next().captured(1);
    found.sort();
    found.removeDuplicates();
    return found.join(u',').toStdString();
}

// The messages of a .ts file, each with its first location made relative to the sources.
std::vector<Message> readMessages(const QString &path)
{
    std::vector<Message> messages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return messages;
    const QDir tsFolder = QFileInfo(path).dir();
    const QDir sources(QStringLiteral(SOLBARGO_SOURCE_DIR));
    QXmlStreamReader xml(&file);
    QString context;
    bool numerus = false;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto name = xml.name();
        const auto attributes = xml.attributes();
        if (name == u"name") {
            context = xml.readElementText();
        } else if (name == u"message") {
            messages.push_back({.context = context});
            numerus = attributes.value(QStringLiteral("numerus")) == u"yes";
        } else if (messages.empty()) {
            continue;
        } else if (name == u"location" && messages.back().location.isEmpty()) {
            const QString source = tsFolder.absoluteFilePath(attributes.value(QStringLiteral("filename")).toString());
            messages.back().location = sources.relativeFilePath(QDir::cleanPath(source)) + u':'
                                       + attributes.value(QStringLiteral("line")).toString();
        } else if (name == u"source") {
            messages.back().source = xml.readElementText();
        } else if (name == u"translation") {
            messages.back().marked = !attributes.value(QStringLiteral("type")).isEmpty();
            if (!numerus)
                messages.back().translations << xml.readElementText();
        } else if (name == u"numerusform") {
            messages.back().translations << xml.readElementText();
        }
    }
    if (xml.hasError())
        messages.push_back({.source = xml.errorString(), .location = path, .marked = true});
    return messages;
}

} // namespace

TEST(Translations, EveryTextOfTheSourcesIsTranslated)
{
    const QStringList translations =
        QDir(QStringLiteral(SOLBARGO_SOURCE_DIR "/translations")).entryList({QStringLiteral("*.ts")}, QDir::Files);
    ASSERT_FALSE(translations.isEmpty());
    for (const QString &name : translations) {
        QTemporaryDir folder;
        const QString copy = folder.filePath(name);
        ASSERT_TRUE(QFile::copy(QStringLiteral(SOLBARGO_SOURCE_DIR "/translations/") + name, copy));
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        QProcess lupdate;
        lupdate.start(QStringLiteral(LUPDATE),
                      {QStringLiteral("-source-language"), QStringLiteral("fr"), QStringLiteral("-no-obsolete"),
                       QStringLiteral("-locations"), QStringLiteral("absolute"), QStringLiteral("-extensions"),
                       QStringLiteral("cpp,h"), QStringLiteral(SOLBARGO_SOURCE_DIR "/src"), QStringLiteral("-ts"),
                       copy});
        ASSERT_TRUE(lupdate.waitForFinished(120'000)) << lupdate.errorString().toStdString();
        ASSERT_EQ(lupdate.exitCode(), 0) << lupdate.readAllStandardError().toStdString();

        const std::vector<Message> messages = readMessages(copy);
        // The window's texts are there: lupdate read the sources.
        EXPECT_GT(messages.size(), 100u) << name.toStdString();
        for (const Message &message : messages) {
            const std::string where = name.toStdString() + ": \"" + message.source.toStdString() + "\" ("
                                      + message.context.toStdString() + ") in " + message.location.toStdString();
            EXPECT_TRUE(message.finished())
                << where << " has no finished translation; run scripts/update-translations.sh and translate it";
            for (const QString &translation : message.translations)
                EXPECT_EQ(placeholders(translation), placeholders(message.source))
                    << where << " is translated \"" << translation.toStdString() << "\" with other arguments";
        }
    }
}
