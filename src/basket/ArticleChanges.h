#pragma once

#include "basket/BasketLine.h"
#include "catalogue/Article.h"

#include <QHash>
#include <QStringList>

#include <vector>

namespace solbargo {

// What changed for some lines since they were made, by the articles as they are now: one
// text per change, ready to be listed to the buyer.
struct ArticleChanges {
    QStringList prices; // "CAB0200  P.U: 0,94 € → 2,00 €", compared as shown
    QStringList designations; // "CAB0200  « Câble … » → « Câble … »"
    QStringList gone; // "CAB0200 Câble …": no category holds it any more
    QStringList unknown; // references whose category could not be read: unknown, never gone
    QStringList vanished; // the references of the articles gone

    bool isEmpty() const { return prices.isEmpty() && designations.isEmpty() && gone.isEmpty() && unknown.isEmpty(); }
};

// `current` holds the articles found, by reference; when not every category could be read, an
// article not found is unknown rather than gone.
ArticleChanges articleChanges(const std::vector<BasketLine> &lines, const QHash<QString, Article> &current,
                              bool everyCategoryRead);

} // namespace solbargo
