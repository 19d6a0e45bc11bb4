#pragma once

#include "catalogue/StockShown.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

class QRandomGenerator;

namespace solbargo {

class TFDMemTable;

// One article of a category as the list shows it. The unit price is the customer's own,
// by the price rule; texts are made from it only where it is shown.
struct Article {
    QString reference;
    QString designation;
    QString stockText; // "Stock: <quantity>", or a drawn number for a guest
    std::optional<double> stock; // the real stock, told to customers only
    double unitPrice = 0;
    bool hasPhoto = false;
    bool hasSheet = false;
};

// A category's articles as received, shared by whatever shows them without a copy.
using ArticleList = std::shared_ptr<const std::vector<Article>>;

// One article per record of the article table, in the server's order. Columns are looked
// up once: a missing one fails with the table's error before anything is made.
std::vector<Article> articlesOf(TFDMemTable &table, StockShown stock, QRandomGenerator &random);

} // namespace solbargo
