/*
 * Turns the server's article table into plain Article values, one per record and in table order.
 * The column handles are looked up once and read whichever record the cursor stands on, so the
 * loop only has to move the table forward.
 */
#include "catalogue/Article.h"

#include "catalogue/ArticlePrice.h"
#include "catalogue/StockText.h"
#include "common/DataSetColumns.h"
#include "server/table/TFDMemTable.h"

#include <optional>

namespace solbargo {

std::vector<Article> articlesOf(TFDMemTable &table, StockShown stock, QRandomGenerator &random)
{
    std::vector<Article> articles;
    table.First();
    // Leaving before the column lookups gives an empty table an empty list, even when a column is
    // missing from it.
    if (table.Eof())
        return articles;
    const auto field = [&table](const char *name) { return table.FieldByName(QLatin1String(name)); };
    const TField designation = field(column::article::Designation);
    const TField reference = field(column::article::Reference);
    // Looked up only when the real stock is shown: a guest's list does not need the column, and
    // its `stock` stays empty.
    const std::optional<TField> realStock =
        stock == StockShown::Real ? std::optional(field(column::article::Stock)) : std::nullopt;
    const TField customerPrice = field(column::article::CustomerPrice);
    const TField purchasePrice = field(column::article::PurchasePrice);
    const TField coefficient = field(column::article::Coefficient);
    const TField listPrice = field(column::article::ListPrice);
    const TField photo = field(column::article::Photo);
    const TField sheet = field(column::article::Sheet);

    articles.reserve(std::size_t(table.RecordCount()));
    for (; !table.Eof(); table.Next()) {
        articles.push_back({
            .reference = reference.AsString(),
            .designation = designation.AsString(),
            .stockText = realStock ? stockText(realStock->AsString()) : guestStockText(random),
            .stock = realStock ? std::optional(realStock->AsFloat()) : std::nullopt,
            .unitPrice =
                unitPrice(customerPrice.AsFloat(), purchasePrice.AsFloat(), coefficient.AsFloat(), listPrice.AsFloat()),
            .hasPhoto = !photo.IsEmptyText(),
            .hasSheet = !sheet.IsEmptyText(),
        });
    }
    // The cursor is back on the first record for whoever reads the table next.
    table.First();
    return articles;
}

} // namespace solbargo
