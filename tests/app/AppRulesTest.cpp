#include "app/Reordering.h"
#include "app/pages/CategoryGridSize.h"
#include "app/widgets/PageStack.h"

#include <QTest>

using namespace solbargo;

class AppRulesTest : public QObject {
    Q_OBJECT

private slots:
    void categoryGrid_data();
    void categoryGrid();
    void slideDirection_data();
    void slideDirection();
    void reorderReport_data();
    void reorderReport();
};

void AppRulesTest::categoryGrid_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QSizeF>("grid");
    QTest::newRow("window with a desktop frame") << QSize(396, 679) << QSizeF(376, 517);
    QTest::newRow("window without a frame") << QSize(380, 640) << QSizeF(360, 478);
    QTest::newRow("window shorter than its banners") << QSize(100, 150) << QSizeF(80, -12);
}

void AppRulesTest::categoryGrid()
{
    QFETCH(QSize, window);
    QFETCH(QSizeF, grid);
    QCOMPARE(categoryGridSize(window.width(), window.height(), 130, 32), grid);
}

void AppRulesTest::slideDirection_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("entry");
    QTest::newRow("next enters from the right") << 1 << 2 << 380;
    QTest::newRow("previous enters from the left") << 2 << 1 << -380;
    QTest::newRow("first enters from the left") << 3 << 0 << -380;
}

void AppRulesTest::slideDirection()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, entry);
    QCOMPARE(slideEntryOffset(from, to, 380), entry);
}

void AppRulesTest::reorderReport_data()
{
    QTest::addColumn<QStringList>("current"); // "reference price" of the articles found now
    QTest::addColumn<bool>("everyCategoryRead");
    QTest::addColumn<bool>("offline");
    QTest::addColumn<QString>("report");
    QTest::addColumn<QStringList>("vanished");

    const QString inBasket = QStringLiteral("Les articles de cette commande sont dans le panier.");
    const QString samePrices = QStringLiteral("Les articles de cette commande sont dans le panier, aux mêmes prix.");
    QTest::newRow("same prices") << QStringList{"A 1.35", "B 2"} << true << false << samePrices << QStringList{};
    // Compared as shown: 1.349 is shown 1,35.
    QTest::newRow("a change below the cent")
        << QStringList{"A 1.349", "B 2"} << true << false << samePrices << QStringList{};
    QTest::newRow("cheaper, and gone") << QStringList{"A 1.2"} << true << false
                                       << inBasket
                                              + QStringLiteral("\n\nPrix changés depuis cette commande :\n"
                                                               "A  P.U: 1,35 € → 1,20 €\n\nArticles qui "
                                                               "n'existent plus, retirés du panier :\nB Câble B")
                                       << QStringList{"B"};
    // A category unread may hold B: unknown, never called gone.
    QTest::newRow("a category unread") << QStringList{"A 1.35"} << false << false
                                       << inBasket
                                              + QStringLiteral("\n\nPrix non vérifiés (catalogue injoignable), "
                                                               "réessayez plus tard :\nB")
                                       << QStringList{};
    QTest::newRow("from kept lists") << QStringList{"A 1.35", "B 2"} << true << true
                                     << QStringLiteral("Hors connexion — prix et stocks du 15/12/2026 à 09:35\n\n")
                                            + samePrices
                                     << QStringList{};
}

void AppRulesTest::reorderReport()
{
    QFETCH(QStringList, current);
    QFETCH(bool, everyCategoryRead);
    QFETCH(bool, offline);
    QFETCH(QString, report);
    QFETCH(QStringList, vanished);
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    const std::vector<BasketLine> ordered = {
        {.reference = QStringLiteral("A"), .designation = QStringLiteral("Pince A"), .unitPrice = 1.35, .quantity = 2},
        {.reference = QStringLiteral("B"), .designation = QStringLiteral("Câble B"), .unitPrice = 2, .quantity = 1},
    };
    QHash<QString, Article> found;
    for (const QString &article : current)
        found.insert(article.section(u' ', 0, 0),
                     {.reference = article.section(u' ', 0, 0), .unitPrice = article.section(u' ', 1).toDouble()});
    QStringList gone;
    const QDateTime keptAt = offline ? QDateTime(QDate(2026, 12, 15), QTime(9, 35)) : QDateTime();
    QCOMPARE(solbargo::reorderReport(ordered, found, everyCategoryRead, keptAt, gone), report);
    QCOMPARE(gone, vanished);
}

QTEST_GUILESS_MAIN(AppRulesTest)
#include "AppRulesTest.moc"
