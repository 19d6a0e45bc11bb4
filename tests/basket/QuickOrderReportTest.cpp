/*
 * Checks what becomes of quick order lines once they are compared with the catalogue. Text goes
 * through the same reading as in the application's functions, rowsOfText then linesOfRows, and
 * reportOf gives each line a verdict against a small catalogue built here. From that report come
 * the lines for the basket and the text of those left to correct.
 */
#include "basket/QuickOrderReport.h"

#include <gtest/gtest.h>

#include <string>

using namespace solbargo;
using Verdict = QuickOrderResult::Verdict;

namespace {

QHash<QString, ListedArticle> catalogue()
{
    QHash<QString, ListedArticle> listed;
    const auto add = [&listed](const char *reference, double price, double stock, Category category) {
        Article article;
        article.reference = QString::fromLatin1(reference);
        article.designation = QStringLiteral("Article ") + article.reference;
        article.stockText = QStringLiteral("Stock: %1").arg(stock);
        article.stock = stock;
        article.unitPrice = price;
        // Stored under referenceKey while the article keeps its own spelling: this is how
        // "cab0200" finds the article and the basket still shows CAB0200.
        listed.insert(referenceKey(article.reference), {article, category});
    };
    add("CAB0200", 0.95, 261, Category::NetworkCable);
    add("CAB0210", 1.35, 31, Category::NetworkCable);
    add("FIB0010", 12.5, 4, Category::FibreOptics);
    return listed;
}

QuickOrderReport report(const char *text)
{
    return reportOf(linesOfRows(rowsOfText(QString::fromUtf8(text)).rows), catalogue());
}

// "REF:verdict:quantity" per result.
std::string verdicts(const QuickOrderReport &report)
{
    // Indexed by the verdict's integer value, so the names must stay in the order of the
    // enumerators; a verdict added or moved needs the same change here.
    static const char *names[] = {"found", "merged", "unknown", "refused"};
    std::string out;
    for (const QuickOrderResult &result : report.results) {
        if (!out.empty())
            out += " ";
        out += result.line.reference.toStdString() + ":" + names[int(result.verdict)] + ":"
               + std::to_string(result.quantity);
    }
    return out;
}

} // namespace

TEST(QuickOrderReport, GoodUnknownMalformedAndRepeatedLines)
{
    // The two CAB0200 lines add up to 3 + 4 = 7 on the first, and the merged one still shows its
    // own 4. For CAB0210, 40 + 9999 would exceed 9999, so the later line is refused and the
    // earlier keeps its 40.
    const QuickOrderReport checked = report("Réf;Qté\n"
                                            "cab0200;3\n" // any letter case
                                            "NOPE01;2\n"
                                            "FIB0010;2,5\n"
                                            " CAB0200 ;4\n" // merged into the first
                                            "FIB0010;6\n" // the first FIB0010 was refused: this one goes
                                            "CAB0210;40\n"
                                            "CAB0210;9999\n"); // the sum would pass the maximum
    EXPECT_EQ(verdicts(checked), "cab0200:found:7 NOPE01:unknown:0 FIB0010:refused:0 CAB0200:merged:4 "
                                 "FIB0010:found:6 CAB0210:found:40 CAB0210:refused:0");
    EXPECT_EQ(checked.results[1].reason, QStringLiteral("Référence inconnue du catalogue"));
    EXPECT_EQ(checked.results[2].reason, QStringLiteral("Quantité : un nombre entier de 1 à 9999"));
    EXPECT_EQ(checked.results[3].mergedInto, 0);
    EXPECT_TRUE(checked.results[3].reason.isEmpty());
    EXPECT_EQ(checked.results[6].reason,
              QStringLiteral("Avec la ligne 7, plus de 9999 : corrigez l'une des deux quantités"));
    // Merged lines are not counted as found; the three are cab0200, the second FIB0010 and the
    // first CAB0210.
    EXPECT_EQ(checked.count(Verdict::Found), 3);

    // Into the basket: one line per reference at its list's price, with the quantities merged.
    const std::vector<BasketLine> lines = checked.basketLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].reference, QStringLiteral("CAB0200")); // as the catalogue writes it
    EXPECT_EQ(lines[0].quantity, 7);
    EXPECT_DOUBLE_EQ(lines[0].unitPrice, 0.95);
    EXPECT_EQ(lines[0].category, Category::NetworkCable);
    EXPECT_EQ(lines[2].reference, QStringLiteral("CAB0210"));
    EXPECT_TRUE(lines[2].beyondStock()); // 40 of 31: allowed, and said

    // Left for the buyer to mend: the lines as written, nothing else.
    EXPECT_EQ(checked.linesToMend(), QStringLiteral("NOPE01;2\nFIB0010;2,5\nCAB0210;9999"));
}

TEST(QuickOrderReport, NothingToAddFromAnEmptyOrWhollyBadList)
{
    EXPECT_TRUE(report("").results.empty());
    // The first line has three cells and the second no reference, so both are refused before any
    // look at the catalogue matters, and both come back as written.
    const QuickOrderReport bad = report("x;y;z\n;4\n");
    EXPECT_TRUE(bad.basketLines().empty());
    EXPECT_EQ(bad.linesToMend(), QStringLiteral("x;y;z\n;4"));
}
