/*
 * Checks the catalogue lists of a demo server: which articles each criteria text selects, the
 * types and prices of the columns, the refusal of other texts, generated articles, and a new list
 * once the data changes. The tests share one fixture, whose load signs in as the wanted account
 * and puts the reply into a table. Where a reply needs a reference, they open the server's SQLite
 * file directly; amounts are whole numbers of ten-thousandths there. One test also fetches the
 * order banner over plain HTTP.
 */
#include "DemoAccounts.h"
#include "DemoServerProcess.h"
#include "demo-server/DemoCatalogue.h"
#include "demo-server/GeneratedArticles.h"
#include "demo-server/Sqlite.h"
#include "server/proxy/TClientModule2.h"
#include "server/table/TableLoading.h"
#include "server/wire/HttpClient.h"
#include "server/wire/RestErrors.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QImage>

#include <set>

using namespace solbargo;
using payload::DataType;
using solbargo::demo::test::DemoServerProcess;
using solbargo::demo::test::signInAs;

namespace {

// A category tile: the family its articles must belong to, and the criteria text sent for it.
struct Tile {
    int number; // 0 for "Autres"
    const char *criteria;
};

// The criteria fragments the nine category tiles send.
const Tile kTiles[] = {
    {989, "and (F_Article.CL_No1 in (989))"},
    {990, "and (F_Article.CL_No1 in (990))"},
    {992, "and (F_Article.CL_No1 in (992))"},
    {994, "and (F_Article.CL_No1 in (994))"},
    {995, "and (F_Article.CL_No1 in (995))"},
    {996, "and (F_Article.CL_No1 in (996))"},
    {997, "and (F_Article.CL_No1 in (997))"},
    {2144, "and (F_Article.CL_No1 in (2144))"},
    {0, "and (F_Article.CL_No1 not in (2144,997,996,995,994,992,990,989))"},
};

// The SHA-256 of the whole file, taken before and after the refused requests to show that they
// wrote nothing. A file that cannot be opened gives an empty array.
QByteArray fileHash(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// GoogleTest builds a new fixture for each test, so each has its own server and database, and a
// change made in one does not reach another. The server is declared before the client because the
// client's settings come from it.
class Catalogue : public ::testing::Test {
protected:
    DemoServerProcess server;
    TClientModule2 module{server.clientSettings()};

    // Signed in with that account first, as the application is.
    void load(TFDMemTable &table, const char *ctNum, const char *criteria)
    {
        // Signs in only when the account changes, so repeated loads for one account stay in one
        // session. A failed ASSERT_TRUE leaves load alone, not the test that called it: the table
        // is then not loaded and m_signedInAs keeps its former value.
        if (m_signedInAs != ctNum) {
            ASSERT_TRUE(signInAs(module, ctNum));
            m_signedInAs = ctNum;
        }
        loadSingleDataSet(table,
                          module.ServerMethods1Client()->Get_ClientArticlesCatalogueNames(
                              QString::fromLatin1(ctNum), QString::fromLatin1(criteria)),
                          ExpectedDataSet::Articles);
    }
    // The account load last signed in with. A test that calls signInAs itself does not change it,
    // so the next load may sign in once more.
    std::string m_signedInAs;
    // Counts through a read-only connection of its own to the file of the fixture's server, not
    // that of a second server a test may start.
    std::int64_t articleCount()
    {
        demo::SqlConnection db(server.databasePath().toStdString(), demo::SqlConnection::Mode::ReadOnly);
        demo::SqlStatement q(db, "SELECT COUNT(*) FROM F_Article");
        q.step();
        return q.integer(0);
    }
};

} // namespace

TEST_F(Catalogue, EachTileGetsItsFamiliesInAStableOrder)
{
    // The references met in all the tiles so far; an insertion that fails means that an article
    // belongs to two tiles.
    std::set<QString> seen;
    for (const Tile &tile : kTiles) {
        TFDMemTable table;
        load(table, "CLT001", tile.criteria);
        EXPECT_GE(table.RecordCount(), 30) << tile.criteria;
        QStringList order;
        for (table.First(); !table.Eof(); table.Next()) {
            const int family = int(table.FieldByName(QStringLiteral("CL_No1")).AsFloat());
            if (tile.number) {
                EXPECT_EQ(family, tile.number);
            } else {
                // The entry for Autres is in kTiles too, with number 0, so this loop also rejects
                // an article whose family reads as 0.
                for (const Tile &other : kTiles)
                    EXPECT_NE(family, other.number) << "Autres must leave out the eight numbered tiles";
            }
            const QString ref = table.FieldByName(QStringLiteral("AR_Ref")).AsString();
            EXPECT_TRUE(seen.insert(ref).second) << "an article in two tiles: " << ref.toStdString();
            // The reference is added to the designation so that two articles with the same
            // designation that change places would still be noticed.
            order << table.FieldByName(QStringLiteral("AR_Design")).AsString() + QLatin1Char('|') + ref;
        }
        // The same request a second time must give the same articles in the same sequence.
        TFDMemTable again;
        load(again, "CLT001", tile.criteria);
        QStringList secondOrder;
        for (again.First(); !again.Eof(); again.Next())
            secondOrder << again.FieldByName(QStringLiteral("AR_Design")).AsString() + QLatin1Char('|')
                               + again.FieldByName(QStringLiteral("AR_Ref")).AsString();
        EXPECT_EQ(order, secondOrder) << tile.criteria;
    }
    // No reference was met twice, so equal counts mean that each article of the database is in
    // exactly one tile.
    EXPECT_EQ(std::int64_t(seen.size()), articleCount()) << "the nine tiles cover the whole catalogue";
    EXPECT_GE(seen.size(), 380u);
}

TEST_F(Catalogue, ColumnsAreTypedAsASqlServerSendsThem)
{
    TFDMemTable table;
    load(table, "CLT001", kTiles[0].criteria);
    struct Expected {
        const char *name;
        DataType type;
        int size;
    };
    const Expected columns[] = {
        {"AR_Ref", DataType::dtWideString, 19},      {"AR_Design", DataType::dtWideString, 69},
        {"AS_QteSto", DataType::dtFmtBCD, 0},        {"AC_PrixVen", DataType::dtDouble, 0},
        {"AC_Coef", DataType::dtDouble, 0},          {"AR_PrixAch", DataType::dtFmtBCD, 0},
        {"AR_PrixVen", DataType::dtFmtBCD, 0},       {"AR_Photo", DataType::dtWideString, 259},
        {"ME_Fichier", DataType::dtWideString, 259},
    };
    for (const Expected &c : columns) {
        // The columns are found by name, so their position in the reply does not matter. The index
        // stays at -1 for a missing one, and the assertion then stops the test before the index is
        // used.
        int index = -1;
        for (int i = 0; i < table.FieldCount(); ++i)
            if (table.FieldName(i) == QLatin1String(c.name))
                index = i;
        ASSERT_GE(index, 0) << c.name;
        EXPECT_EQ(table.FieldType(index), c.type) << c.name;
        // A size of 0 in the table above means that the size is not checked.
        if (c.size) {
            EXPECT_EQ(table.FieldSize(index), c.size) << c.name;
        }
    }
}

// The price columns of one article of each branch of the price rule, for each account: a
// price agreed, a coefficient of the article or of the account with the purchase price it
// applies to, and the list price alone. The purchase price goes out only where a
// coefficient applies to it.
TEST_F(Catalogue, PricesTakeEveryBranchOfTheRule)
{
    // The four amounts are those expected in AC_PrixVen, AC_Coef, AR_PrixAch and AR_PrixVen, in
    // that order.
    struct Row {
        const char *ctNum, *reference;
        double agreed, coefficient, purchase, list;
    };
    // CAB0040 shows that the article's coefficient replaces the account's: 1.20 instead of 1.35
    // for CLT001, and 1.10 instead of 1.25 for CLT003, with the purchase price of 2.25 sent to
    // both. CAB0010 has an agreed price for CLT001, so its purchase price stays at 0 although the
    // coefficient of 1.35 is still sent.
    const Row rows[] = {
        {"CLT001", "CAB0010", 1.27, 1.35, 0, 1.49}, // agreed
        {"CLT001", "CAB0040", 0, 1.20, 2.25, 3.71}, // the article's coefficient
        {"CLT001", "CAB0200", 0, 1.35, 0.70, 1.15}, // the account's coefficient
        {"CLT001", "VID0460", 0, 1.35, 0, 459}, // no purchase price: the list price
        {"CLT002", "CAB0020", 2.01, 0, 0, 2.23},
        {"CLT002", "CAB0030", -1, 0, 0, 2.97}, // a negative agreed price counts as none
        {"CLT002", "CAB0200", 0, 0, 0, 1.15}, // no coefficient: the list price
        {"CLT003", "CAB0220", 1.71, 1.25, 0, 2.14},
        {"CLT003", "CAB0040", 0, 1.10, 2.25, 3.71},
        {"CLT003", "CAB0200", 0, 1.25, 0.70, 1.15},
        {"CLT003", "VID0460", 0, 1.25, 0, 459},
        {"INVITE", "CAB0010", 0, 0, 0, 1.49},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string(row.ctNum) + " " + row.reference);
        TFDMemTable table;
        // Excluding family 0 alone brings the other families in one list, so a row need not say
        // which tile its article is in.
        load(table, row.ctNum, "and (F_Article.CL_No1 not in (0))");
        bool found = false;
        for (table.First(); !table.Eof() && !found; table.Next()) {
            if (table.FieldByName(QStringLiteral("AR_Ref")).AsString() != QLatin1String(row.reference))
                continue;
            found = true;
            EXPECT_DOUBLE_EQ(table.FieldByName(QStringLiteral("AC_PrixVen")).AsFloat(), row.agreed);
            EXPECT_DOUBLE_EQ(table.FieldByName(QStringLiteral("AC_Coef")).AsFloat(), row.coefficient);
            EXPECT_DOUBLE_EQ(table.FieldByName(QStringLiteral("AR_PrixAch")).AsFloat(), row.purchase);
            EXPECT_DOUBLE_EQ(table.FieldByName(QStringLiteral("AR_PrixVen")).AsFloat(), row.list);
        }
        // Without this check, a reference missing from the list would pass with none of its prices
        // compared.
        EXPECT_TRUE(found);
    }
}

TEST_F(Catalogue, EveryArticleHasAPriceAndMostAPhoto)
{
    for (const char *ctNum : {"CLT001", "CLT002", "CLT003", "INVITE"}) {
        int negativeAgreed = 0, notPositiveList = 0, withPhoto = 0, withoutPhoto = 0, withSheet = 0;
        for (const Tile &tile : kTiles) {
            TFDMemTable table;
            load(table, ctNum, tile.criteria);
            for (table.First(); !table.Eof(); table.Next()) {
                // Adding a comparison adds 1 when it holds and 0 when it does not.
                negativeAgreed += table.FieldByName(QStringLiteral("AC_PrixVen")).AsFloat() < 0;
                notPositiveList += table.FieldByName(QStringLiteral("AR_PrixVen")).AsFloat() <= 0;
                (table.FieldByName(QStringLiteral("AR_Photo")).AsString().isEmpty() ? withoutPhoto : withPhoto)++;
                withSheet += !table.FieldByName(QStringLiteral("ME_Fichier")).AsString().isEmpty();
            }
        }
        EXPECT_EQ(notPositiveList, 0) << "every article of the catalogue has a price";
        if (std::string_view(ctNum) == "CLT002") {
            EXPECT_GT(negativeAgreed, 0) << "a negative agreed price, which counts as none";
        }
        // More than three with a photo for each one without: 300 and 90 would pass, since 300 is
        // more than 270.
        EXPECT_GT(withPhoto, 3 * withoutPhoto) << "most articles have a photo";
        EXPECT_GT(withoutPhoto, 0);
        EXPECT_GT(withSheet, 50);
    }
}

TEST_F(Catalogue, CriteriaOtherThanTheTwoFormsAreRefusedAndChangeNothing)
{
    // Taken before the sign-in below, so neither that sign-in nor the refused requests may change
    // a byte of the database file.
    const QByteArray before = fileHash(server.databasePath());
    const std::int64_t count = articleCount();
    // Several of these begin with a fragment that is accepted and add something after it, so a
    // check of the beginning alone would let them through. Others put something other than plain
    // numbers between the brackets, or do not have the form at all.
    const char *attacks[] = {
        "and (F_Article.CL_No1 in (990)) or 1=1",
        "and (F_Article.CL_No1 in (990)); DELETE FROM F_Article; --",
        "and (F_Article.CL_No1 in (990)) -- ",
        "and (F_Article.CL_No1 in (990)) /* x */",
        "and (F_Article.CL_No1 in ('990'))",
        "'; DROP TABLE F_Article; --",
        "and 1=1",
        "",
        "and (F_Article.CL_No1 in (990)) union select CT_PasswordHash from F_Comptet",
        "and (F_Article.CL_No1 in (select CL_No from F_Famille))",
    };
    ASSERT_TRUE(signInAs(module, "CLT001"));
    // Putting this id back keeps the account signed in from one text to the next, so each refusal
    // is about the criteria and not about a missing sign-in.
    const QString session = module.DSRestConnection1.SessionID();
    for (const char *criteria : attacks) {
        module.DSRestConnection1.SetSessionID(session); // every error reply drops it
        try {
            module.ServerMethods1Client()->Get_ClientArticlesCatalogueNames(QStringLiteral("CLT001"),
                                                                            QString::fromLatin1(criteria));
            ADD_FAILURE() << "accepted: " << criteria;
        } catch (const TDSRestProtocolException &e) {
            EXPECT_EQ(e.Status, 500) << criteria;
            // Other errors give a 500 too; the message shows that the criteria were the reason.
            EXPECT_TRUE(e.Message.contains(QStringLiteral("criteria refused"))) << e.Message.toStdString();
        }
    }
    EXPECT_EQ(articleCount(), count);
    EXPECT_EQ(fileHash(server.databasePath()), before);
    // The last refusal dropped the id again. The load that follows signs in by itself as well,
    // because m_signedInAs is still empty in this test.
    module.DSRestConnection1.SetSessionID(session);
    TFDMemTable table;
    load(table, "CLT001", kTiles[1].criteria);
    EXPECT_GT(table.RecordCount(), 0) << "the server still answers";
}

TEST_F(Catalogue, GeneratesALargeCategory)
{
    // A second server, beside the fixture's, that makes 100000 articles in family 3000 when it
    // starts.
    DemoServerProcess big({QStringLiteral("--generate-family-articles"), QStringLiteral("100000")});
    TClientModule2 client(big.clientSettings());
    ASSERT_TRUE(signInAs(client, "CLT001"));
    const auto list = client.ServerMethods1Client()->Get_ClientArticlesCatalogueNames(
        QStringLiteral("CLT001"), QStringLiteral("and (F_Article.CL_No1 in (3000))"));
    // The reply holds a single data set, and its rows are counted there without being loaded into
    // a table.
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->dataSet(0).rowCount(), 100'000u);
}

TEST_F(Catalogue, GeneratedArticlesSpreadOverTheTiles)
{
    // Counts the generated articles, known by a reference that starts with GEN, that meet a
    // condition. The condition is joined to the SQL as it stands, so it must be complete: "1" is
    // true for every row and counts them all.
    const auto generated = [](const DemoServerProcess &s, const char *where) {
        demo::SqlConnection db(s.databasePath().toStdString(), demo::SqlConnection::Mode::ReadOnly);
        demo::SqlStatement q(db, std::string("SELECT COUNT(*) FROM F_Article WHERE AR_Ref LIKE 'GEN%' AND ") + where);
        q.step();
        return q.integer(0);
    };
    DemoServerProcess spread({QStringLiteral("--generate-articles"), QStringLiteral("20000")});
    // Per thousand articles: each tile's share, cable and connectivity the heaviest.
    const std::pair<int, int> shares[] = {{989, 250}, {995, 200}, {990, 120}, {992, 120}, {997, 90},
                                          {994, 60},  {996, 60},  {2144, 60}, {3000, 40}};
    // The shares add up to 1000, and 20000 articles are 20 times a thousand, so family 989 must
    // hold exactly 20 x 250 = 5000.
    for (const auto &[family, perThousand] : shares)
        EXPECT_EQ(generated(spread, ("CL_No1 = " + std::to_string(family)).c_str()), 20 * perThousand) << family;
    // Designations vary enough that a few words narrow the finds as in a real catalogue.
    EXPECT_GT(generated(spread, "AR_Design LIKE 'Cordon RJ45 Cat6 U/UTP gris%'"), 100);
    // One more word further on in the designation must cut the finds from over 100 to under 40.
    EXPECT_LT(generated(spread, "AR_Design LIKE 'Cordon RJ45 Cat6 U/UTP gris%Kermor%'"), 40);
    // The inner query looks at the whole table, so a generated article may share its designation
    // neither with another generated one nor with a seeded one.
    EXPECT_EQ(
        generated(spread, "AR_Design IN (SELECT AR_Design FROM F_Article GROUP BY AR_Design HAVING COUNT(*) > 1)"), 0);
    EXPECT_GT(generated(spread, "ME_Fichier IS NOT NULL"), 5'000);

    // A generated article shows the photo of the seeded one it takes after.
    {
        TClientModule2 client(spread.clientSettings());
        ASSERT_TRUE(signInAs(client, "CLT001"));
        demo::SqlConnection db(spread.databasePath().toStdString(), demo::SqlConnection::Mode::ReadOnly);
        demo::SqlStatement withPhoto(db, "SELECT AR_Ref, AR_Photo FROM F_Article WHERE AR_Ref LIKE 'GEN%'"
                                         " AND AR_Photo IS NOT NULL LIMIT 1");
        ASSERT_TRUE(withPhoto.step());
        qint64 size = 0, ownSize = 0;
        // Without its last four characters, the photo's file name is the reference of the seeded
        // article: a name such as CAB0010.jpg gives CAB0010.
        const QString seeded = QString::fromStdString(withPhoto.text(1)).chopped(4);
        const QByteArray shared =
            client.ServerMethods1Client()->GetPhoto(QString::fromStdString(withPhoto.text(0)), size);
        // Checked before the comparison, because two empty photos would be equal as well.
        EXPECT_GT(size, 0);
        EXPECT_EQ(shared, client.ServerMethods1Client()->GetPhoto(seeded, ownSize));
        demo::SqlStatement without(
            db, "SELECT AR_Ref FROM F_Article WHERE AR_Ref LIKE 'GEN%' AND AR_Photo IS NULL LIMIT 1");
        ASSERT_TRUE(without.step());
        // size still holds the length of the photo fetched above, so the 0 expected next shows
        // that this call sets it when there is no photo.
        client.ServerMethods1Client()->GetPhoto(QString::fromStdString(without.text(0)), size);
        EXPECT_EQ(size, 0);
    }

    // Made again with fewer, all in one family: the database holds those only, and its data
    // version has moved, so that no list kept before is given again.
    spread.stop();
    // Opened for writing only once the server has stopped, so that the two do not work on the file
    // at the same time.
    demo::SqlConnection writer(spread.databasePath().toStdString(), demo::SqlConnection::Mode::ReadWriteCreate);
    // Read before the articles are made again, because the check below needs the version to grow
    // and not merely to differ.
    const std::int64_t before = demo::dataVersion(writer);
    demo::generateArticles(writer, {5'000, true});
    EXPECT_EQ(generated(spread, "1"), 5'000);
    EXPECT_EQ(generated(spread, "CL_No1 = 3000"), 5'000);
    EXPECT_GT(demo::dataVersion(writer), before);
    // The join keeps only articles that have a stock line, and leaves out stock lines without an
    // article. The fixture's server was started without generated articles, so its count gives the
    // seeded ones to which the 5000 are added.
    demo::SqlStatement withStock(writer, "SELECT COUNT(*) FROM F_Article a JOIN F_ArtStock s USING (AR_Ref)");
    ASSERT_TRUE(withStock.step());
    EXPECT_EQ(withStock.integer(0), articleCount() + 5'000) << "every article has its stock";
}

TEST_F(Catalogue, AKeptListIsGivenUntilTheDataChanges)
{
    // The seventh tile, family 997.
    const char *network = kTiles[6].criteria;
    TFDMemTable first, kept;
    load(first, "CLT001", network);
    load(kept, "CLT001", network);
    ASSERT_GT(first.RecordCount(), 0);
    EXPECT_EQ(kept.RecordCount(), first.RecordCount());
    // Read from the record the table stands on after loading. The checks below rely on each list
    // for CLT001 starting with this same article.
    const QString ref = first.FieldByName(QStringLiteral("AR_Ref")).AsString();
    EXPECT_EQ(kept.FieldByName(QStringLiteral("AS_QteSto")).AsFloat(),
              first.FieldByName(QStringLiteral("AS_QteSto")).AsFloat());

    // Another program changes the stock of the first article: the next list shows it.
    {
        demo::SqlConnection db(server.databasePath().toStdString(), demo::SqlConnection::Mode::ReadWriteCreate);
        // Stock is held in ten-thousandths too: 12345670000 is the 1234567.0 expected below.
        demo::SqlStatement update(db, "UPDATE F_ArtStock SET AS_QteSto = 12345670000 WHERE AR_Ref = ?1");
        update.bind(1, ref.toStdString());
        update.step();
    }
    TFDMemTable changed;
    load(changed, "CLT001", network);
    EXPECT_EQ(changed.FieldByName(QStringLiteral("AR_Ref")).AsString(), ref);
    EXPECT_EQ(changed.FieldByName(QStringLiteral("AS_QteSto")).AsFloat(), 1234567.0);
    // The same list for another account carries that account's prices, not the kept ones.
    TFDMemTable other;
    // The fixture signs in again here, as the account differs from that of the earlier loads.
    load(other, "CLT003", network);
    EXPECT_EQ(other.RecordCount(), first.RecordCount());
    int differ = 0;
    // The two tables are walked in step, which needs both accounts to get the same articles in the
    // same order. The articles whose coefficient differs are counted, and they must be more than
    // half.
    for (other.First(), changed.First(); !other.Eof(); other.Next(), changed.Next())
        differ += other.FieldByName(QStringLiteral("AC_Coef")).AsFloat()
                  != changed.FieldByName(QStringLiteral("AC_Coef")).AsFloat();
    EXPECT_GT(differ, other.RecordCount() / 2);
}

TEST_F(Catalogue, TheOrderBannerNeedsNoSession)
{
    HttpClient http;
    HttpRequest r;
    r.url = "http://127.0.0.1:" + QByteArray::number(server.port()) + "/images/bandeau-commande.png";
    const HttpResponse banner = http.perform(r);
    EXPECT_EQ(banner.status, 200);
    EXPECT_EQ(banner.header("Content-Type"), "image/png");
    EXPECT_TRUE(banner.header("Pragma").isEmpty());
    QImage image;
    ASSERT_TRUE(image.loadFromData(QByteArray::fromStdString(banner.body), "PNG"));
    EXPECT_EQ(image.size(), QSize(1200, 240));
    // The same address with another method must give 405, which tells a refused method from an
    // unknown path.
    r.method = "POST";
    EXPECT_EQ(http.perform(r).status, 405);
    r.method = "GET";
    // Added to the banner's address, the two steps up lead out of the images folder to
    // /demo.sqlite, which must be answered as not found.
    r.url += "/../../demo.sqlite";
    EXPECT_EQ(http.perform(r).status, 404);
}
