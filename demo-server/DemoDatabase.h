#pragma once

#include "CategoryCriteria.h"
#include "GeneratedArticles.h"
#include "Sqlite.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace solbargo::demo {

// The demo server's SQLite file: created with the demo data when missing, then read by
// any number of request threads, each with a connection of its own from a small pool.
class DemoDatabase {
public:
    struct Setup {
        std::string path;
        std::string guestLogin; // empty: no guest account
        std::string guestPassword;
        std::optional<GeneratedArticles> generatedArticles;
    };
    // Throws SqlError naming the file when it cannot be made, opened or read.
    explicit DemoDatabase(const Setup &setup);
    ~DemoDatabase();

    // The account whose login this is (letter case ignored), with its stored password hash.
    struct Login {
        std::string ctNum;
        std::string passwordHash;
    };
    std::optional<Login> findLogin(const std::string &login);

    // Datasets come as the JSON text of a one-dataset list, as a method returns them.

    // The customer record; its MDP column holds `typedPassword`. No row when ctNum is empty
    // or unknown.
    std::string customerRecord(const std::string &ctNum, const std::string &typedPassword);
    // The articles of the families the criteria select, with this customer's prices.
    std::string catalogue(const std::string &ctNum, const CategoryCriteria &criteria);
    // One article with its list prices; no row for an unknown reference.
    std::string article(const std::string &ref);
    // The customer's delivery addresses: all of them for liNo <= 0, else that one; only
    // those of expedition mode doExpedit unless it is 0.
    std::string deliveryAddresses(std::int64_t liNo, std::int64_t doExpedit, const std::string &ctNum);
    // The addresses of the customer's sales contact (the record's list, split on ";").
    std::vector<std::string> salesContacts(const std::string &ctNum);
    // The customer account numbers (the guest's aside) that the text names as words, in any
    // letter case: "CLT001" in "Commande CLT001 du 15/12".
    std::vector<std::string> accountNumbersIn(std::string_view text);
    // Changes whenever anything in the database does, by this process or another.
    std::int64_t dataVersion();
    // The picture of the article with this reference.
    std::optional<std::string> photo(const std::string &ref);

private:
    // A pooled connection, handed back when the lease ends.
    class Lease {
    public:
        explicit Lease(DemoDatabase &db);
        ~Lease();
        SqlConnection &operator*() { return *m_connection; }

    private:
        DemoDatabase &m_db;
        std::unique_ptr<SqlConnection> m_connection;
    };

    std::string m_path;
    std::mutex m_poolMutex;
    std::vector<std::unique_ptr<SqlConnection>> m_idle;
};

} // namespace solbargo::demo
