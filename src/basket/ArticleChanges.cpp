/*
 * Compares basket lines with the articles as they are now and writes a text for each difference. A
 * line whose article is found may give a price text, a designation text, both or neither; one not
 * found is listed as gone or unknown and compared no further.
 */
#include "basket/ArticleChanges.h"

#include "common/AmountText.h"

#include <QCoreApplication>

namespace solbargo {

ArticleChanges articleChanges(const std::vector<BasketLine> &lines, const QHash<QString, Article> &current,
                              bool everyCategoryRead)
{
    ArticleChanges changes;
    for (const BasketLine &line : lines) {
        const auto found = current.constFind(line.reference);
        if (found == current.cend()) {
            if (everyCategoryRead) {
                changes.vanished << line.reference;
                changes.gone << line.reference + u' ' + line.designation;
            } else {
                changes.unknown << line.reference;
            }
            continue;
        }
        const double now = shownAmount(found->unitPrice);
        // An exact comparison of doubles: it holds only if the line's price was itself made by
        // shownAmount(), as the current one is just above.
        if (now != line.unitPrice)
            changes.prices << line.reference
                                  + QCoreApplication::translate("solbargo::ArticleChanges", "  P.U: %1 € → %2 €")
                                        .arg(amountText(line.unitPrice), amountText(now));
        if (found->designation != line.designation)
            changes.designations << line.reference + QStringLiteral("  « ") + line.designation
                                        + QStringLiteral(" » → « ") + found->designation + QStringLiteral(" »");
    }
    return changes;
}

} // namespace solbargo
