/*
 * Matches the lines of a quick order with catalogue articles and sums up the outcome.
 * wantedReferences gives the keys to look for, collectListed gathers their articles from one
 * category list after another, and reportOf then judges each line; the report's own methods read
 * from those results. References are compared by referenceKey throughout, so the three steps must
 * keep using it.
 */
#include "basket/QuickOrderReport.h"

#include "basket/ArticleToBasket.h"
#include "common/QuantityRule.h"

#include <QCoreApplication>

#include <algorithm>

namespace solbargo {

QSet<QString> wantedReferences(const QuickOrderLines &lines)
{
    QSet<QString> wanted;
    for (const QuickOrderLine &line : lines.lines) {
        if (line.problem == QuickOrderLine::Problem::None)
            wanted.insert(referenceKey(line.reference));
    }
    return wanted;
}

void collectListed(const QSet<QString> &wanted, Category category, const std::vector<Article> &articles,
                   QHash<QString, ListedArticle> &listed)
{
    for (const Article &article : articles) {
        const QString key = referenceKey(article.reference);
        // The first list that holds a reference decides its article and category; later lists do
        // not replace it.
        if (wanted.contains(key) && !listed.contains(key))
            listed.insert(key, {article, category});
    }
}

QuickOrderReport reportOf(const QuickOrderLines &lines, const QHash<QString, ListedArticle> &listed)
{
    using Verdict = QuickOrderResult::Verdict;
    QuickOrderReport report;
    report.results.reserve(lines.lines.size());
    // Indexes stay right because each line adds exactly one result, in the order of the lines.
    QHash<QString, int> firstFound; // by reference key, the result the reference goes into
    for (const QuickOrderLine &line : lines.lines) {
        const QString key = referenceKey(line.reference);
        QuickOrderResult result;
        result.line = line;
        if (line.problem != QuickOrderLine::Problem::None) {
            result.reason = problemText(line);
        } else if (const auto found = listed.constFind(key); found == listed.cend()) {
            result.verdict = Verdict::Unknown;
            result.reason =
                QCoreApplication::translate("solbargo::QuickOrderReport", "Référence inconnue du catalogue");
        } else if (const auto earlier = firstFound.constFind(key); earlier != firstFound.cend()) {
            QuickOrderResult &first = report.results[*earlier];
            // Quantities read by linesOfRows have at most nine digits, so the sum of two fits in
            // an int. A line that would pass the maximum is refused alone: the first keeps its
            // quantity, and a later, smaller line may still be merged.
            if (first.quantity + line.quantity > MaximumQuantity) {
                result.reason =
                    QCoreApplication::translate("solbargo::QuickOrderReport",
                                                "Avec la ligne %1, plus de %2 : corrigez l'une des deux quantités")
                        .arg(first.line.line)
                        .arg(MaximumQuantity);
            } else {
                // With "ab1" for 2 and then "AB1" for 3, the first result rises to 5, while the
                // second is Merged into index 0 and keeps its own 3.
                first.quantity += line.quantity;
                result.verdict = Verdict::Merged;
                result.mergedInto = *earlier;
                result.listed = first.listed;
                result.quantity = line.quantity;
            }
        } else {
            firstFound.insert(key, int(report.results.size()));
            result.verdict = Verdict::Found;
            result.listed = *found;
            result.quantity = line.quantity;
        }
        report.results.push_back(std::move(result));
    }
    return report;
}

std::vector<BasketLine> QuickOrderReport::basketLines() const
{
    std::vector<BasketLine> basketLines;
    for (const QuickOrderResult &result : results) {
        // A merged line is skipped because its quantity is already in the Found result it went
        // into; adding it would order it twice.
        if (result.verdict != QuickOrderResult::Verdict::Found)
            continue;
        BasketLine line = basketLineOf(result.listed.article, result.listed.category);
        line.quantity = result.quantity;
        basketLines.push_back(std::move(line));
    }
    return basketLines;
}

QString QuickOrderReport::linesToMend() const
{
    QStringList lines;
    for (const QuickOrderResult &result : results) {
        // Found and Merged results carry no reason, so what remains is the unreadable lines, the
        // unknown references and those refused for passing the maximum.
        if (!result.reason.isEmpty())
            lines.append(result.line.written);
    }
    return lines.join(u'\n');
}

int QuickOrderReport::count(QuickOrderResult::Verdict verdict) const
{
    // Merged lines count apart from Found ones: two lines of one reference that fit together give
    // one of each.
    return int(std::count_if(results.cbegin(), results.cend(),
                             [verdict](const QuickOrderResult &result) { return result.verdict == verdict; }));
}

} // namespace solbargo
