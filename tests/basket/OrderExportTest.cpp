/*
 * Checks the steps of exporting a past order: deriving a file name from its number, adding a
 * heading for print, and writing the bytes to disk. The writing tests work in temporary folders
 * and compare the folder's content before and after. A full disk is imitated by a file size limit
 * on the process, held by a scoped object. The limit affects every file the process writes, so it
 * has to be lifted before anything else is written.
 */
#include "basket/OrderExport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

using namespace solbargo;

namespace {

// The marker text tells a path that cannot be opened, such as a missing file or a folder, from a
// file that is merely empty.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(absent)");
}

// A failed assertion leaves this helper but not its caller; it is still recorded against the
// running test. The file is flushed and closed when the object goes out of scope.
void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Files larger than `bytes` cannot be written by this process while it lives, as on a disk
// that fills up: the write fails (EFBIG) instead of ending the process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_before);
        // Ignored before the limit is lowered, because the default action of SIGXFSZ ends the
        // process.
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_before;
        // The soft limit alone is lowered. A process without privileges could not raise a lowered
        // hard limit again, and the destructor needs to restore the old value.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Undone in reverse: the limit goes up first, so there is no moment when it is still low and
    // the signal has its old effect again.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_signal);
    }
    // A copy would restore the limit and the handler a second time, possibly in the middle of
    // another object's life.
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_before{};
    void (*m_signal)(int) = nullptr;
};

} // namespace

TEST(OrderExport, FileNameKeepsOnlyWhatEveryFileSystemTakes)
{
    // Each replaced character becomes one underscore, without merging: the six characters of
    // "../../" give six underscores. Letters with accents, digits, hyphens and underscores stay.
    // Dots are replaced too, and the result carries no extension.
    const struct {
        const char *number;
        const char *name;
    } cases[] = {
        {"riviera-20250314-3", "Commande riviera-20250314-3"},
        {"dupont_é-20250314-12", "Commande dupont_é-20250314-12"},
        {"../../etc/passwd-1", "Commande ______etc_passwd-1"},
        {"a\\b:c*?\"<>|-1", "Commande a_b_c______-1"},
        {"ab cd.ef-2", "Commande ab_cd_ef-2"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(exportFileName(QString::fromUtf8(c.number)).toStdString(), c.name) << c.number;
}

TEST(OrderExport, PrintedDocumentStartsWithWhatThePreviewShowsAboveIt)
{
    // The style rule hides the heading on screen, so it shows on paper only. The order number is
    // escaped, and the seconds of 09:05:07 are dropped. The placeholder takes the wording of the
    // order's state.
    const QString heading =
        QStringLiteral("<style>@media screen { #printedHeading { display: none; } }</style><p id=\"printedHeading\">"
                       "<strong>Commande n° dupont&lt;b&gt;-20250314-2</strong> · %1 le 14/03/2025 à 09:05</p>");
    const struct {
        const char *what;
        const char *document;
        PastOrder::State state;
        QString printed;
    } cases[] = {
        {"first in the body", "<HTML><head><title>x</title></head><BODY><h1>BON</h1></BODY></HTML>",
         PastOrder::State::Sent,
         QStringLiteral("<HTML><head><title>x</title></head><BODY>") + heading.arg(QStringLiteral("envoyée"))
             + QStringLiteral("<h1>BON</h1></BODY></HTML>")},
        {"a body with attributes", "<html><body class=\"a\">BON</body></html>", PastOrder::State::MaybeSent,
         QStringLiteral("<html><body class=\"a\">") + heading.arg(QStringLiteral("peut-être envoyée"))
             + QStringLiteral("BON</body></html>")},
        {"no body at all", "BON", PastOrder::State::Sent, heading.arg(QStringLiteral("envoyée")) + u"BON"},
    };
    for (const auto &c : cases) {
        const PastOrder order{.number = QStringLiteral("dupont<b>-20250314-2"),
                              .sentAt = QDateTime(QDate(2025, 3, 14), QTime(9, 5, 7)),
                              .state = c.state,
                              .document = QString::fromUtf8(c.document)};
        EXPECT_EQ(printableDocument(order).toStdString(), c.printed.toStdString()) << c.what;
    }
}

TEST(OrderExport, WrittenWholeNewOrOverAnEarlierCopy)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Commande riviera-1.csv"));
    EXPECT_EQ(saveExport(path, "premier"), std::nullopt);
    EXPECT_EQ(contentOf(path), "premier");
    // The second text is one byte shorter than the first, so a write that did not truncate would
    // leave "secondr".
    EXPECT_EQ(saveExport(path, "second"), std::nullopt);
    EXPECT_EQ(contentOf(path), "second");
    // Hidden files are listed as well, so that a temporary file left behind would be noticed.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList(QStringLiteral("Commande riviera-1.csv")));
}

TEST(OrderExport, WhatCannotBeWrittenIsToldAndLeavesNothingHalfWritten)
{
    const QByteArray earlier(100, 'a');
    // At 64 KiB this passes the 4096-byte limit of the last case, whereas the earlier copy of 100
    // bytes stays below it.
    const QByteArray large(64 * 1024, 'b');
    const struct {
        const char *what;
        // Prepares the folder; returns the path written to.
        std::function<QString(const QString &folder)> prepare;
        rlim_t sizeLimit;
    } cases[] = {
        {"a folder that does not exist",
         [](const QString &folder) -> QString { return folder + QStringLiteral("/parti/Commande.pdf"); },
         RLIM_INFINITY},
        {"a folder in the file's place",
         [](const QString &folder) -> QString {
             QDir(folder).mkdir(QStringLiteral("Commande.pdf"));
             return folder + QStringLiteral("/Commande.pdf");
         },
         RLIM_INFINITY},
        {"the disk full midway",
         [&](const QString &folder) -> QString {
             write(folder + QStringLiteral("/Commande.pdf"), earlier);
             return folder + QStringLiteral("/Commande.pdf");
         },
         4096},
    };
    for (const auto &c : cases) {
        QTemporaryDir folder;
        const QString path = c.prepare(folder.path());
        // Taken after the preparation, so the folder or earlier file it creates counts as part of
        // the state to be preserved.
        const QStringList before =
            QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        const QByteArray kept = contentOf(path);
        std::optional<Failure> failure;
        {
            // The inner block ends the limit before the checks run, as it would also apply to a
            // log file the test framework writes to.
            FileSizeLimit limit(c.sizeLimit);
            failure = saveExport(path, large);
        }
        ASSERT_TRUE(failure) << c.what;
        EXPECT_TRUE(failure->text.startsWith(QStringLiteral("La commande n'a pas pu être enregistrée dans « ")))
            << failure->text.toStdString();
        EXPECT_TRUE(failure->text.contains(QStringLiteral("Commande.pdf"))) << c.what;
        EXPECT_TRUE(failure->text.contains(QStringLiteral("exportez-la à nouveau"))) << c.what;
        // The system's own words, and where, go to the details only.
        EXPECT_TRUE(failure->details.contains(QStringLiteral("\nFichier : ") + path)) << failure->details.toStdString();
        // A position above zero means that some text stands before the file's line, so the
        // system's message cannot be empty.
        EXPECT_GT(failure->details.indexOf(QStringLiteral("\nFichier")), 0) << c.what;
        // On the full disk the earlier 100 bytes must survive intact. In the other two cases both
        // readings give the marker for a path that cannot be opened.
        EXPECT_EQ(contentOf(path), kept) << c.what;
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before)
            << c.what;
    }
}
