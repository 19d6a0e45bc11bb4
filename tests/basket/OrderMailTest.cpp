/*
 * Checks the small text rules that an order mail is made of: who receives it, its subject, which
 * sender is accepted, and the date and time written in it. Each rule is a free function called
 * with plain values, so nothing is sent and the tests share no state. The date and time given to
 * the subject here are ready-made texts; orderMoment is checked apart, with a locale passed in.
 */
#include "basket/OrderMail.h"
#include "basket/OrderMoment.h"

#include <gtest/gtest.h>

using namespace solbargo;

TEST(OrderMail, RecipientIsTheFirstSalesContactOrTheFallback)
{
    const char *fallback = "commandes@solbargo.example";
    const struct {
        const char *salesContact;
        const char *recipient;
    } cases[] = {
        {"cial@dupont.example", "cial@dupont.example"},
        {"cial@dupont.example;compta@dupont.example", "cial@dupont.example"},
        {"a@x.example;b@x.example;c@x.example", "a@x.example"},
        {"", "commandes@solbargo.example"},
        {";b@x.example", ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(orderRecipient(QString::fromUtf8(c.salesContact), QString::fromUtf8(fallback)),
                  QString::fromUtf8(c.recipient))
            << c.salesContact;
    }
    // The fallback is cut at its first semicolon too.
    EXPECT_EQ(orderRecipient(QString(), QStringLiteral("x@solbargo.example;y@solbargo.example")),
              QStringLiteral("x@solbargo.example"));
}

TEST(OrderMail, Subject)
{
    EXPECT_EQ(orderSubject(QStringLiteral("C0042"), QStringLiteral("14/03/2025"), QStringLiteral("09:05:07")),
              QStringLiteral("Solbar-Commande C0042 du 14/03/2025 à 09:05:07"));
    // An empty customer number leaves its place in the subject, hence the two spaces in a row.
    EXPECT_EQ(orderSubject(QString(), QStringLiteral("14/03/2025"), QStringLiteral("09:05:07")),
              QStringLiteral("Solbar-Commande  du 14/03/2025 à 09:05:07"));
}

// Only the presence of one of the two characters counts, not the shape of an address: "." passes
// while "jean" does not.
TEST(OrderMail, SenderNeedsAnAtSignOrADot)
{
    const struct {
        const char *sender;
        bool accepted;
    } cases[] = {
        {"jean.dupont@exemple.fr", true},
        {"exemple.fr", true},
        {"jean@localhost", true},
        {".", true},
        {"@", true},
        {"", false},
        {"jean", false},
        {"jean dupont", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(senderAccepted(QString::fromUtf8(c.sender)), c.accepted) << '"' << c.sender << '"';
}

TEST(OrderMoment, ShortDateAndLongTimeWithoutZone)
{
    // Day and month differ and every part but the year has one digit, so swapped fields or a
    // missing zero would show: 04/03/2025 in French, 3/4/25 in American English.
    const QDateTime moment(QDate(2025, 3, 4), QTime(9, 5, 7));
    const struct {
        QLocale locale;
        const char *date;
        const char *time;
    } cases[] = {
        {QLocale(QLocale::French, QLocale::France), "04/03/2025", "09:05:07"},
        {QLocale(QLocale::German, QLocale::Germany), "04.03.25", "09:05:07"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "3/4/25", "9:05:07 AM"},
    };
    for (const auto &c : cases) {
        const OrderMoment written = orderMoment(moment, c.locale);
        EXPECT_EQ(written.date, QString::fromUtf8(c.date)) << c.locale.name().toStdString();
        EXPECT_EQ(written.time, QString::fromUtf8(c.time)) << c.locale.name().toStdString();
    }
}
