#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace solbargo::demo {

class SqlError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One SQLite connection. Not shared between threads at the same time.
class SqlConnection {
public:
    enum class Mode { ReadOnly, ReadWriteCreate };
    SqlConnection(const std::string &path, Mode mode);
    ~SqlConnection();
    SqlConnection(const SqlConnection &) = delete;
    SqlConnection &operator=(const SqlConnection &) = delete;

    void execute(const char *sql);
    sqlite3 *handle() const { return m_db; }

private:
    sqlite3 *m_db = nullptr;
};

// A prepared statement. Values are always bound as parameters, never spliced into the SQL.
class SqlStatement {
public:
    SqlStatement(SqlConnection &connection, std::string_view sql);
    ~SqlStatement();
    SqlStatement(const SqlStatement &) = delete;
    SqlStatement &operator=(const SqlStatement &) = delete;

    // Parameters are numbered from 1.
    SqlStatement &bind(int index, std::string_view text);
    SqlStatement &bind(int index, std::int64_t value);
    SqlStatement &bindBlob(int index, std::string_view bytes);
    SqlStatement &bindNull(int index);

    // True while a row is available.
    bool step();
    void reset();

    bool isNull(int column) const;
    std::int64_t integer(int column) const;
    std::string text(int column) const;
    // The text as the database holds it (UTF-8), without a copy; valid until the next step.
    std::string_view utf8(int column) const;
    std::string blob(int column) const;

private:
    SqlConnection &m_connection;
    sqlite3_stmt *m_stmt = nullptr;
};

// BEGIN ... COMMIT, rolled back when left by an exception.
class SqlTransaction {
public:
    explicit SqlTransaction(SqlConnection &connection);
    ~SqlTransaction();
    void commit();

private:
    SqlConnection &m_connection;
    bool m_done = false;
};

} // namespace solbargo::demo
