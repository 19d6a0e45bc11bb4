/*
 * Checks how the remembered login is kept in a text file: where it lives, what is written, and how
 * files with other line breaks or encodings are read. The tests that touch files use a temporary
 * folder and pass the path in, so the real home folder is only named, never written. Raw bytes are
 * compared beside the decoded login, to catch a mark or line break added on writing.
 */
#include "signin/RememberedLogin.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <stdexcept>

using namespace solbargo;

namespace {

// The marker text tells a missing file from an empty one.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
}

// The file is closed, and so flushed, when the function returns; callers can read it at once.
void put(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

TEST(RememberedLogin, LivesInTheHomeFolder)
{
    EXPECT_EQ(rememberedLoginPath(), QDir::homePath() + QStringLiteral("/SolbargoSetting.txt"));
}

TEST(RememberedLogin, FileHoldsTheLoginAloneAndIsReplacedWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("SolbargoSetting.txt"));
    writeRememberedLogin(path, QStringLiteral("dupont42 "));
    EXPECT_EQ(bytesOf(path), QByteArray("dupont42 "));
    EXPECT_EQ(readRememberedLogin(path), QStringLiteral("dupont42 "));

    // Shorter than the login before it: without truncation the file would hold "lipont42 ".
    writeRememberedLogin(path, QStringLiteral("li"));
    EXPECT_EQ(bytesOf(path), QByteArray("li"));
    // Nothing but the file itself is left in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("SolbargoSetting.txt")});
}

TEST(RememberedLogin, UnwritableFileIsReportedAndTheOldOneKept)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("missing-folder/SolbargoSetting.txt"));
    // The parent folder does not exist and must not be created.
    EXPECT_THROW(writeRememberedLogin(path, QStringLiteral("x")), std::runtime_error);
    EXPECT_FALSE(QFile::exists(path));
}

TEST(RememberedLogin, ReadsLinesMarksAndEncodings)
{
    // The UTF-16 cases give a length, since their zero bytes would end a plain literal: 2 bytes of
    // mark and 2 for each of two letters make 6.
    const struct {
        const char *what;
        QByteArray bytes;
        QString login;
    } cases[] = {
        {"plain", "dupont", u"dupont"_qs},
        {"final line break dropped", "dupont\r\n", u"dupont"_qs},
        {"LF lines joined with CR LF", "a\nb\n", u"a\r\nb"_qs},
        {"CR lines joined with CR LF", "a\rb", u"a\r\nb"_qs},
        {"empty lines kept", "a\n\nb", u"a\r\n\r\nb"_qs},
        {"empty file", "", u""_qs},
        {"UTF-8 mark",
         "\xEF\xBB\xBF"
         "d\xC3\xA9j\xC3\xA0",
         u"déjà"_qs},
        {"UTF-16 LE mark",
         QByteArray("\xFF\xFE"
                    "d\0\xE9\0",
                    6),
         u"dé"_qs},
        {"UTF-16 BE mark", QByteArray("\xFE\xFF\0d\0\xE9", 6), u"dé"_qs},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("SolbargoSetting.txt"));
    for (const auto &c : cases) {
        put(path, c.bytes);
        EXPECT_EQ(readRememberedLogin(path), c.login) << c.what;
    }
}

TEST(RememberedLogin, NoFileNoLogin)
{
    QTemporaryDir dir;
    // No file gives nullopt, while the empty file above gives an empty login.
    EXPECT_EQ(readRememberedLogin(dir.filePath(QStringLiteral("SolbargoSetting.txt"))), std::nullopt);
}
