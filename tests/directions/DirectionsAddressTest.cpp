/*
 * Pins down the exact text of a directions link, from single characters up to the whole address.
 * ReplaceChar swaps one character for another, startLocation joins the parts of a found address,
 * and directionsAddress appends that start and the two destination lines to a base link. The
 * expected strings include the odd results of empty parts, so a change in separators shows up
 * here.
 */
#include "directions/DirectionsAddress.h"
#include "GivenAddressGeocoder.h"
#include "directions/ReplaceChar.h"

#include <gtest/gtest.h>

using namespace solbargo;
using solbargo::testing::GivenAddressGeocoder;

TEST(ReplaceChar, EveryUnitReplacedLengthKept)
{
    const struct {
        const char *text;
        // One UTF-16 unit each, which is why the length cannot change; é is a single unit as
        // written here.
        char16_t from, to;
        const char *result;
    } cases[] = {
        {"3 rue de la Paix", u' ', u'+', "3+rue+de+la+Paix"},
        {"", u' ', u'+', ""},
        {"  ", u' ', u'+', "++"},
        {"rue", u' ', u'+', "rue"},
        {"Héricourt é", u'é', u'e', "Hericourt e"},
        {"a,b,c", u',', u';', "a;b;c"},
    };
    for (const auto &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const QString result = ReplaceChar(text, QChar(c.from), QChar(c.to));
        EXPECT_EQ(result, QString::fromUtf8(c.result)) << c.text;
        EXPECT_EQ(result.size(), text.size()) << c.text;
    }
}

TEST(DirectionsAddress, StartLocationFromTheFourParts)
{
    // The pattern is number, space, street, ",+", postcode, space, town. Separators stay when a
    // part is empty, so four empty parts still give " ,+ ".
    const struct {
        const char *number, *street, *postcode, *town;
        const char *start;
    } cases[] = {
        {"3", "rue de la Paix", "75002", "Paris", "3 rue de la Paix,+75002 Paris"},
        {"", "", "", "", " ,+ "},
        {"", "Place Bellecour", "69002", "Lyon", " Place Bellecour,+69002 Lyon"},
        {"12 bis", "quai Saint-Vincent", "", "Lyon", "12 bis quai Saint-Vincent,+ Lyon"},
    };
    for (const auto &c : cases) {
        const QGeoAddress address =
            GivenAddressGeocoder::address(QString::fromUtf8(c.number), QString::fromUtf8(c.street),
                                          QString::fromUtf8(c.postcode), QString::fromUtf8(c.town));
        EXPECT_EQ(startLocation(address), QString::fromUtf8(c.start)) << c.start;
    }
}

TEST(DirectionsAddress, OriginAndDestinationAppended)
{
    const QString maps = QStringLiteral("https://www.google.com/maps/dir/?api=1");
    const QString paris = QStringLiteral("3 rue de la Paix,+75002 Paris");
    const struct {
        // A reference to `paris`, which is declared before the array and outlives it.
        const QString &start;
        const char *line1, *line2;
        const char *address;
    } cases[] = {
        {paris, "10 avenue des Frères Lumière", "69008 Lyon",
         "https://www.google.com/maps/dir/?api=1&origin=3+rue+de+la+Paix,+75002+Paris"
         "&destination=10+avenue+des+Frères+Lumière,+69008+Lyon,+"},
        {paris, "", "69008 Lyon",
         "https://www.google.com/maps/dir/?api=1&origin=3+rue+de+la+Paix,+75002+Paris&destination=69008+Lyon,+"},
        {paris, "10 avenue", "",
         "https://www.google.com/maps/dir/?api=1&origin=3+rue+de+la+Paix,+75002+Paris"
         "&destination=10+avenue,+"},
        {paris, "", "", "https://www.google.com/maps/dir/?api=1&origin=3+rue+de+la+Paix,+75002+Paris&destination="},
    };
    // Spaces become plus signs in both places, while commas and accents stay as they are. Each
    // destination line that is not empty is followed by ",+", so "10 avenue" alone gives
    // "10+avenue,+" and two empty lines give nothing after "destination=".
    for (const auto &c : cases) {
        EXPECT_EQ(directionsAddress(maps, c.start, QString::fromUtf8(c.line1), QString::fromUtf8(c.line2)),
                  QString::fromUtf8(c.address))
            << c.line1 << " / " << c.line2;
    }
    // The start of an empty address: its two spaces turn into plus signs around the ",+" already
    // there, giving "+,++".
    EXPECT_EQ(directionsAddress(maps, QStringLiteral(" ,+ "), QString(), QString()),
              QStringLiteral("https://www.google.com/maps/dir/?api=1&origin=+,++&destination="));
}
