#pragma once

#include "PhotoPainter.h"
#include "Sqlite.h"

#include <cstdint>
#include <string>
#include <vector>

namespace solbargo::demo {

// The account number of the guest account.
inline constexpr const char *kGuestAccount = "INVITE";
// The family of the generated articles that fall under the "Autres" tile.
inline constexpr int kGeneratedFamily = 3000;

// An article of the demo data, as seeded; the generated articles take after them.
struct SeededArticle {
    std::string ref;
    std::string designation;
    int family = 0;
    std::int64_t buy = 0, sell = 0; // ten-thousandths of a euro
    bool hasPhoto = false, hasSheet = false;
    bool byMetre = false;
    std::int64_t quantity = 0; // ten-thousandths of a unit
    PhotoKind kind = PhotoKind::Other;
    int index = 0; // in the seeding order
};

// Tables of the demo database.
void createSchema(SqlConnection &db);
// What this server version adds to a database of any age, at each start: the list indexes,
// and the data version with the triggers that bump it on every write to any table.
void prepareSchema(SqlConnection &db);
// The data version: it changes whenever anything in the database does.
std::int64_t dataVersion(SqlConnection &db);
// Families, about 400 articles with their photos and stock, the customers with their
// delivery addresses and prices. Run once, on an empty database.
void seedDemoData(SqlConnection &db);
// Creates or updates the guest account with this login and password.
void setGuestAccount(SqlConnection &db, const std::string &login, const std::string &password);
// The seeded articles, family by family, in the order they are seeded.
const std::vector<SeededArticle> &seededArticles();

} // namespace solbargo::demo
