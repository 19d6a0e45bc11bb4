#pragma once

#include "basket/BasketLine.h"
#include "basket/QuickOrderLines.h"
#include "catalogue/Article.h"
#include "catalogue/Category.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>

#include <vector>

namespace solbargo {

// An article as a category's list shows it to the account.
struct ListedArticle {
    Article article;
    Category category;
};

// What became of one line of a quick order.
struct QuickOrderResult {
    enum class Verdict {
        Found, // in the catalogue: goes into the basket
        Merged, // the same reference as an earlier line: its quantity went there
        Unknown, // in no category's list
        Refused, // not read as a reference and a quantity (QuickOrderLine::problem)
    };

    QuickOrderLine line;
    Verdict verdict = Verdict::Refused;
    ListedArticle listed; // when found
    int quantity = 0; // found: the line's quantity with the lines merged into it
    int mergedInto = -1; // merged: the index of the result it went into
    QString reason; // why a line does not go into the basket, in the buyer's words
};

// Every line of a quick order checked against the catalogue, in the order written.
struct QuickOrderReport {
    std::vector<QuickOrderResult> results;
    bool everyCategoryRead = true; // false: a reference said unknown may be in a category not read
    QDateTime oldestSavedList; // valid when a kept list stood in for the server's

    // The basket lines of the found results, at the prices and stock of their lists.
    std::vector<BasketLine> basketLines() const;
    // The lines that do not go into the basket, as written, one per line: what the buyer is
    // left to mend.
    QString linesToMend() const;
    int count(QuickOrderResult::Verdict verdict) const;
};

// The references of the lines that were read, by referenceKey().
QSet<QString> wantedReferences(const QuickOrderLines &lines);

// Adds to `listed` the articles of a category's list that are wanted and not listed yet.
void collectListed(const QSet<QString> &wanted, Category category, const std::vector<Article> &articles,
                   QHash<QString, ListedArticle> &listed);

// The report of lines read from a quick order, given the articles of the categories' lists
// by referenceKey(). Quantities of a repeated reference are added into its first line, as
// long as the sum stays within MaximumQuantity.
QuickOrderReport reportOf(const QuickOrderLines &lines, const QHash<QString, ListedArticle> &listed);

} // namespace solbargo
