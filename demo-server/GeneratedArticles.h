#pragma once

#include "Sqlite.h"

namespace solbargo::demo {

// Articles added to the demo data for volume, with references GEN0000001 and on.
struct GeneratedArticles {
    int count = 0;
    // Spread over the nine categories as a distributor's catalogue is (cable and
    // connectivity heaviest), or all in kGeneratedFamily: one category of that size.
    bool oneFamily = false;

    bool operator==(const GeneratedArticles &) const = default;
};

// Makes the database hold exactly these generated articles, in place of any generated
// before; does nothing when it already does.
void generateArticles(SqlConnection &db, const GeneratedArticles &wanted);

} // namespace solbargo::demo
