#pragma once

#include "Sqlite.h"

#include <cstdint>
#include <string>

namespace solbargo::demo {

// The account number of the guest account.
inline constexpr const char *kGuestAccount = "INVITE";
// The family that --generate-articles fills; it falls under the "Autres" tile.
inline constexpr int kGeneratedFamily = 3000;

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
// Makes family kGeneratedFamily hold exactly `count` generated articles.
void generateArticles(SqlConnection &db, int count);

} // namespace solbargo::demo
