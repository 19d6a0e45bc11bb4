// What the catalogue keeps on this computer for browsing without a network: the last list of
// each category per account, read back whole or not at all, and the photos seen, within a
// budget that lets the least recently used go first.

#include "catalogue/PhotoCache.h"
#include "catalogue/SavedArticleLists.h"
#include "storage/LocalDatabase.h"
#include "tests/support/QtEventLoop.h"

#include <QDir>
#include <QTemporaryDir>
#include <QThread>

using namespace solbargo;

namespace {

std::vector<Article> someArticles()
{
    return {
        {.reference = QStringLiteral("CAB0210"),
         .designation = QStringLiteral("Cordon RJ45 Cat5e F/UTP 2 m"),
         .stockText = QStringLiteral("Stock: 31"),
         .stock = 31,
         .unitPrice = 1.35,
         .hasPhoto = true,
         .hasSheet = true},
        // A guest's drawn stock, no stock told, an empty designation and a null one.
        {.reference = QStringLiteral("FIB-ß"), .designation = QString(), .stockText = QStringLiteral("Stock: 7")},
        {.reference = QStringLiteral("X"), .designation = QStringLiteral(""), .unitPrice = -0.5},
    };
}

bool same(const std::vector<Article> &a, const std::vector<Article> &b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Article &x, const Article &y) {
        return x.reference == y.reference && x.designation == y.designation && x.stockText == y.stockText
               && x.stock == y.stock && x.unitPrice == y.unitPrice && x.hasPhoto == y.hasPhoto
               && x.hasSheet == y.hasSheet;
    });
}

struct KeptCatalogueTest : solbargo::testing::QtEventLoop {
    QTemporaryDir folder;
    QString path(const char *name) const { return folder.filePath(QLatin1String(name)); }
};

} // namespace

TEST_F(KeptCatalogueTest, ListsReadBackWholePerAccountAndCategory)
{
    LocalDatabase database(path("solbargo.sqlite"));
    SavedArticleLists lists(database);
    const QDateTime morning(QDate(2026, 12, 15), QTime(9, 35, 12, 250));
    const auto articles = std::make_shared<const std::vector<Article>>(someArticles());
    lists.save(QStringLiteral("CLT001"), Category::NetworkCable, {morning, articles});
    lists.save(QStringLiteral("CLT001"), Category::FibreOptics,
               {morning, std::make_shared<const std::vector<Article>>()});

    const std::optional<SavedArticleList> found = lists.find(QStringLiteral("CLT001"), Category::NetworkCable);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->receivedAt, morning);
    EXPECT_TRUE(same(*found->articles, *articles));
    // An empty category is kept as empty, which is not the same as none kept.
    ASSERT_TRUE(lists.find(QStringLiteral("CLT001"), Category::FibreOptics));
    EXPECT_TRUE(lists.find(QStringLiteral("CLT001"), Category::FibreOptics)->articles->empty());
    EXPECT_FALSE(lists.find(QStringLiteral("CLT003"), Category::NetworkCable));
    EXPECT_FALSE(lists.find(QStringLiteral("CLT001"), Category::Others));
    // Found again, it is the list in memory; read by another store, it comes from the file.
    EXPECT_EQ(lists.find(QStringLiteral("CLT001"), Category::NetworkCable)->articles, found->articles);
    const SavedArticleLists reopened(database);
    const std::optional<SavedArticleList> read = reopened.find(QStringLiteral("CLT001"), Category::NetworkCable);
    ASSERT_TRUE(read);
    EXPECT_NE(read->articles, articles);
    EXPECT_EQ(read->receivedAt, morning);
    EXPECT_TRUE(same(*read->articles, *articles));
    EXPECT_EQ(reopened.find(QStringLiteral("CLT001"), Category::NetworkCable)->articles, read->articles);
    EXPECT_FALSE(reopened.find(QStringLiteral("CLT003"), Category::NetworkCable));

    // A new list replaces the one kept.
    const QDateTime later = morning.addSecs(3600);
    lists.save(QStringLiteral("CLT001"), Category::NetworkCable,
               {later, std::make_shared<const std::vector<Article>>(articles->begin(), articles->begin() + 1)});
    EXPECT_EQ(lists.find(QStringLiteral("CLT001"), Category::NetworkCable)->articles->size(), 1u);
    EXPECT_EQ(lists.find(QStringLiteral("CLT001"), Category::NetworkCable)->receivedAt, later);
    // Another account's lists take the place of the first one's in memory, not in the file.
    lists.save(QStringLiteral("CLT003"), Category::Others, {later, articles});
    EXPECT_EQ(lists.find(QStringLiteral("CLT001"), Category::NetworkCable)->articles->size(), 1u);
    EXPECT_EQ(lists.find(QStringLiteral("CLT003"), Category::Others)->articles->size(), articles->size());
    EXPECT_EQ(savedListCaption(later), QStringLiteral("Hors connexion — prix et stocks du 15/12/2026 à 10:35"));
}

TEST_F(KeptCatalogueTest, ListsSavedInTheBackgroundReachTheFile)
{
    LocalDatabase database(path("solbargo.sqlite"));
    const QDateTime morning(QDate(2026, 12, 15), QTime(9, 35));
    const auto articles = std::make_shared<const std::vector<Article>>(someArticles());
    const auto fewer = std::make_shared<const std::vector<Article>>(articles->begin(), articles->begin() + 1);
    {
        SavedArticleLists lists(database);
        lists.saveInBackground(QStringLiteral("CLT001"), Category::Network, {morning, articles});
        lists.saveInBackground(QStringLiteral("CLT001"), Category::Audiovisual, {morning, articles});
        // A newer list of a category replaces the one that may still wait.
        lists.saveInBackground(QStringLiteral("CLT001"), Category::Network, {morning.addSecs(60), fewer});
        EXPECT_EQ(lists.find(QStringLiteral("CLT001"), Category::Network)->articles, fewer);
        // Another account's list, then the first account's read back: from the file, whole.
        lists.saveInBackground(QStringLiteral("CLT003"), Category::Others, {morning, articles});
        const std::optional<SavedArticleList> read = lists.find(QStringLiteral("CLT001"), Category::Network);
        ASSERT_TRUE(read);
        EXPECT_TRUE(same(*read->articles, *fewer));
        EXPECT_EQ(read->receivedAt, morning.addSecs(60));
        lists.saveInBackground(QStringLiteral("CLT001"), Category::Multimedia, {morning, articles});
    }
    // The store that goes writes what waits first.
    const SavedArticleLists reopened(database);
    for (const Category category : {Category::Audiovisual, Category::Multimedia}) {
        const std::optional<SavedArticleList> read = reopened.find(QStringLiteral("CLT001"), category);
        ASSERT_TRUE(read) << int(category);
        EXPECT_TRUE(same(*read->articles, *articles));
    }
    ASSERT_TRUE(reopened.find(QStringLiteral("CLT003"), Category::Others));
}

TEST_F(KeptCatalogueTest, DamagedListBytesReadAsNone)
{
    const QByteArray whole = encodeArticles(someArticles());
    ASSERT_TRUE(decodeArticles(whole));
    QByteArray hugeCount = whole;
    hugeCount[7] = char(0x7f); // the count's high byte
    QByteArray otherFormat = whole;
    otherFormat[0] = char(9);
    const struct {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"empty", {}},
        {"cut in the header", whole.left(6)},
        {"cut in an article", whole.left(whole.size() - 3)},
        {"one byte more", whole + 'x'},
        {"a count beyond the bytes", hugeCount},
        {"another format", otherFormat},
    };
    for (const auto &c : cases)
        EXPECT_FALSE(decodeArticles(c.bytes)) << c.what;
}

TEST_F(KeptCatalogueTest, PhotosBeyondTheBudgetLeaveLeastRecentlyUsedFirst)
{
    const QString folder = path("photos");
    const QByteArray kilobyte(1024, 'p');
    {
        PhotoCache cache(folder, 3 * 1024);
        cache.put(QStringLiteral("A"), kilobyte);
        cache.put(QStringLiteral("B"), kilobyte);
        cache.put(QStringLiteral("C"), kilobyte);
        EXPECT_TRUE(cache.get(QStringLiteral("A"))); // A is now the most recent
        cache.put(QStringLiteral("D"), kilobyte); // B goes
        EXPECT_FALSE(cache.get(QStringLiteral("B")));
        EXPECT_EQ(cache.get(QStringLiteral("A")), kilobyte);
        EXPECT_TRUE(cache.get(QStringLiteral("C")));
        EXPECT_TRUE(cache.get(QStringLiteral("D")));
        EXPECT_EQ(cache.usedBytes(), 3 * 1024);
        // Larger than the whole budget: not kept, and nothing else goes for it.
        cache.put(QStringLiteral("E"), QByteArray(4 * 1024, 'e'));
        EXPECT_FALSE(cache.get(QStringLiteral("E")));
        EXPECT_EQ(cache.usedBytes(), 3 * 1024);
        // A reference is never a path. Put last, later than the file times of the others.
        QThread::msleep(20);
        cache.put(QStringLiteral("../../etc/passwd"), kilobyte);
    }
    const QStringList files = QDir(folder).entryList(QDir::Files);
    EXPECT_EQ(files.size(), 3);
    for (const QString &file : files)
        EXPECT_TRUE(file.endsWith(QStringLiteral(".photo")) && !file.contains(u'/')) << file.toStdString();
    // A smaller budget at the next start keeps the most recent only.
    PhotoCache smaller(folder, 1024);
    EXPECT_TRUE(smaller.get(QStringLiteral("../../etc/passwd")));
    EXPECT_EQ(smaller.usedBytes(), 1024);
}
