// What a reorder tells the buyer: prices changed since the order, articles gone, articles
// whose category could not be read, and the time of the kept lists it used.

#include "basket/Reordering.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace solbargo;

TEST(ReorderReport, SaysWhatChangedSinceTheOrder)
{
    const QString inBasket = QStringLiteral("Les articles de cette commande sont dans le panier.");
    const QString samePrices = QStringLiteral("Les articles de cette commande sont dans le panier, aux mêmes prix.");
    const struct {
        const char *what;
        QStringList current; // "reference price" of the articles found now
        bool everyCategoryRead;
        bool offline;
        QString report;
        QStringList vanished;
    } cases[] = {
        {"same prices", {"A 1.35", "B 2"}, true, false, samePrices, {}},
        // Compared as shown: 1.349 is shown 1,35.
        {"a change below the cent", {"A 1.349", "B 2"}, true, false, samePrices, {}},
        {"cheaper, and gone",
         {"A 1.2"},
         true,
         false,
         inBasket
             + QStringLiteral("\n\nPrix changés depuis cette commande :\nA  P.U: 1,35 € → 1,20 €\n\nArticles qui "
                              "n'existent plus, retirés du panier :\nB Câble B"),
         {"B"}},
        // A category unread may hold B: unknown, never called gone.
        {"a category unread",
         {"A 1.35"},
         false,
         false,
         inBasket + QStringLiteral("\n\nPrix non vérifiés (catalogue injoignable), réessayez plus tard :\nB"),
         {}},
        {"from kept lists",
         {"A 1.35", "B 2"},
         true,
         true,
         QStringLiteral("Hors connexion — prix et stocks du 15/12/2026 à 09:35\n\n") + samePrices,
         {}},
    };
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    const std::vector<BasketLine> ordered = {
        {.reference = QStringLiteral("A"), .designation = QStringLiteral("Pince A"), .unitPrice = 1.35, .quantity = 2},
        {.reference = QStringLiteral("B"), .designation = QStringLiteral("Câble B"), .unitPrice = 2, .quantity = 1},
    };
    for (const auto &c : cases) {
        QHash<QString, Article> found;
        for (const QString &article : c.current)
            found.insert(article.section(u' ', 0, 0),
                         {.reference = article.section(u' ', 0, 0), .unitPrice = article.section(u' ', 1).toDouble()});
        QStringList gone;
        const QDateTime keptAt = c.offline ? QDateTime(QDate(2026, 12, 15), QTime(9, 35)) : QDateTime();
        EXPECT_EQ(reorderReport(ordered, found, c.everyCategoryRead, keptAt, gone), c.report) << c.what;
        EXPECT_EQ(gone, c.vanished) << c.what;
    }
    QLocale::setDefault(QLocale::c());
}
