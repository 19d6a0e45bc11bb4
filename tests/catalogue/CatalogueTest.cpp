// The category being browsed, without a window, against the real demo server: overlapping
// queries show only the latest, and the loading state spans them all.

#include "catalogue/Catalogue.h"
#include "server/proxy/RemoteCalls.h"
#include "server/proxy/TClientModule2.h"
#include "tests/demo-server/DemoServerProcess.h"
#include "tests/support/QtEventLoop.h"

using namespace solbargo;

namespace {

// The members depend on each other in the order they are declared: module takes its settings from
// the server, and catalogue is built on calls. The demo server is static, so the tests of this
// suite share one process, while the module and the catalogue are new for each test.
struct CatalogueTest : solbargo::testing::QtEventLoop {
    static inline std::unique_ptr<demo::test::DemoServerProcess> server;
    static void SetUpTestSuite() { server = std::make_unique<demo::test::DemoServerProcess>(); }
    static void TearDownTestSuite() { server.reset(); }

    TClientModule2 module{server->clientSettings()};
    RemoteCalls calls;
    Catalogue catalogue{calls};
    QList<ArticleList> shown;
    QList<bool> loading;

    void SetUp() override
    {
        // The module is set and the login made before the signals are connected, so shown and
        // loading record only what the test itself sets off.
        calls.setModule(&module);
        module.ServerMethods1Client()->Get_ClientArticlesUserNames(QStringLiteral("rbs-achats"),
                                                                   QStringLiteral("Fibre2024"));
        QObject::connect(&catalogue, &Catalogue::articlesShown,
                         [this](const ArticleList &articles) { shown << articles; });
        QObject::connect(&catalogue, &Catalogue::loadingChanged, [this](bool on) { loading << on; });
    }
    // Runs while the members still exist, so calls can finish before the module and the catalogue
    // they work with are destroyed.
    void TearDown() override { calls.waitForAll(); }

    // Gives the distinct first three characters of the references in order of appearance, so
    // CAB0010, CAB0210, FIB0001 gives "CAB|FIB". A single prefix shows that no other family
    // slipped into the list.
    static QString prefixes(const ArticleList &articles)
    {
        QStringList seen;
        for (const Article &article : *articles)
            if (!seen.contains(article.reference.left(3)))
                seen << article.reference.left(3);
        return seen.join(u'|');
    }
};

} // namespace

TEST_F(CatalogueTest, OverlappingQueriesShowTheLatestOnce)
{
    catalogue.choose(Category::FibreOptics);
    catalogue.refresh(QStringLiteral("CLT001"), StockShown::Real);
    catalogue.refresh(QStringLiteral("CLT001"), StockShown::Real);
    catalogue.choose(Category::NetworkCable);
    // The criteria follow the chosen category at once, before any refresh.
    EXPECT_EQ(catalogue.criteria(), QStringLiteral("and (F_Article.CL_No1 in (989))"));
    catalogue.refresh(QStringLiteral("CLT001"), StockShown::Real);
    EXPECT_TRUE(catalogue.isLoading());

    ASSERT_TRUE(runUntil([&] { return !catalogue.isLoading(); }));
    // Three refreshes were asked for, yet one list arrives, and it is that of the last category;
    // the two fibre queries leave no trace in shown.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(prefixes(shown.first()), QStringLiteral("CAB"));
    EXPECT_EQ(shown.first()->size(), 45u);
    // Loading goes on with the first query and off after the last, with no flicker between
    // overlapping ones.
    EXPECT_EQ(loading, (QList<bool>{true, false}));
}

TEST_F(CatalogueTest, AGuestIsShownADrawnStock)
{
    catalogue.choose(Category::NetworkCable);
    catalogue.refresh(QStringLiteral("CLT001"), StockShown::Real);
    ASSERT_TRUE(runUntil([&] { return !catalogue.isLoading(); }));
    catalogue.refresh(QStringLiteral("CLT001"), StockShown::Drawn);
    ASSERT_TRUE(runUntil([&] { return !catalogue.isLoading(); }));
    ASSERT_EQ(shown.size(), 2);
    QStringList real, drawn;
    // Compares the two lists by position, which relies on both queries returning the same articles
    // in the same order.
    for (std::size_t i = 0; i < shown[0]->size(); ++i) {
        real << (*shown[0])[i].stockText;
        drawn << (*shown[1])[i].stockText;
        EXPECT_EQ((*shown[0])[i].unitPrice, (*shown[1])[i].unitPrice);
        if ((*shown[0])[i].reference == u"CAB0010") {
            EXPECT_EQ(real.last(), QStringLiteral("Stock: 11"));
        }
    }
    // Compares the whole columns, since a drawn number may happen to equal the real stock of a
    // single article.
    EXPECT_NE(real, drawn);
}
