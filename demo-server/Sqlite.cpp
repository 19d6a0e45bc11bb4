/*
 * Wraps SQLite's C interface in owning objects: a connection, the statements prepared on it and a
 * transaction guard. A statement is bound, stepped until no row is left, and reset before it is
 * bound again. Failures while opening, preparing, binding or stepping are thrown as SqlError with
 * SQLite's own message. Statements and transactions refer to their connection, so they must be
 * destroyed before it.
 */
#include "Sqlite.h"

#include <sqlite3.h>

namespace solbargo::demo {
namespace {

[[noreturn]] void fail(sqlite3 *db, std::string_view what)
{
    throw SqlError(std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

} // namespace

SqlConnection::SqlConnection(const std::string &path, Mode mode)
{
    const int flags = mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    if (sqlite3_open_v2(path.c_str(), &m_db, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        // The message is copied before the close frees it, and the handle is closed here because a
        // constructor that throws gets no destructor call.
        const std::string message = "cannot open the database " + path + ": " + sqlite3_errmsg(m_db);
        sqlite3_close(m_db);
        m_db = nullptr;
        throw SqlError(message);
    }
    sqlite3_busy_timeout(m_db, 5000);
}

SqlConnection::~SqlConnection()
{
    sqlite3_close(m_db);
}

void SqlConnection::execute(const char *sql)
{
    char *error = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw SqlError("SQL failed: " + message);
    }
}

SqlStatement::SqlStatement(SqlConnection &connection, std::string_view sql) : m_connection(connection)
{
    if (sqlite3_prepare_v2(connection.handle(), sql.data(), int(sql.size()), &m_stmt, nullptr) != SQLITE_OK)
        fail(connection.handle(), "cannot prepare a statement");
}

SqlStatement::~SqlStatement()
{
    sqlite3_finalize(m_stmt);
}

SqlStatement &SqlStatement::bind(int index, std::string_view text)
{
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's buffer may go at once. A view
    // with a null data pointer binds NULL, not empty text.
    if (sqlite3_bind_text(m_stmt, index, text.data(), int(text.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        fail(m_connection.handle(), "cannot bind a text");
    return *this;
}

SqlStatement &SqlStatement::bind(int index, std::int64_t value)
{
    if (sqlite3_bind_int64(m_stmt, index, value) != SQLITE_OK)
        fail(m_connection.handle(), "cannot bind a number");
    return *this;
}

SqlStatement &SqlStatement::bindBlob(int index, std::string_view bytes)
{
    if (sqlite3_bind_blob(m_stmt, index, bytes.data(), int(bytes.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        fail(m_connection.handle(), "cannot bind bytes");
    return *this;
}

SqlStatement &SqlStatement::bindNull(int index)
{
    if (sqlite3_bind_null(m_stmt, index) != SQLITE_OK)
        fail(m_connection.handle(), "cannot bind a null");
    return *this;
}

bool SqlStatement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    fail(m_connection.handle(), "statement failed");
}

void SqlStatement::reset()
{
    sqlite3_reset(m_stmt);
    // A reset alone keeps the bound values; clearing them turns any parameter not bound again into
    // NULL.
    sqlite3_clear_bindings(m_stmt);
}

bool SqlStatement::isNull(int column) const
{
    // Ask this before utf8() or text(): the type is undefined once SQLite has converted the value.
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

std::int64_t SqlStatement::integer(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

std::string SqlStatement::text(int column) const
{
    return std::string(utf8(column));
}

std::string_view SqlStatement::utf8(int column) const
{
    // The text is fetched before its length, as the fetch may convert the value and change the
    // byte count.
    const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    return p ? std::string_view(p, std::size_t(sqlite3_column_bytes(m_stmt, column))) : std::string_view();
}

std::string SqlStatement::blob(int column) const
{
    const auto *p = static_cast<const char *>(sqlite3_column_blob(m_stmt, column));
    return p ? std::string(p, std::size_t(sqlite3_column_bytes(m_stmt, column))) : std::string();
}

SqlTransaction::SqlTransaction(SqlConnection &connection) : m_connection(connection)
{
    // IMMEDIATE takes the write lock now, so waiting for another writer happens here and not
    // midway through the work.
    m_connection.execute("BEGIN IMMEDIATE");
}

SqlTransaction::~SqlTransaction()
{
    // This calls sqlite3_exec directly because execute() can throw, which a destructor must not
    // do.
    if (!m_done)
        sqlite3_exec(m_connection.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void SqlTransaction::commit()
{
    m_connection.execute("COMMIT");
    // Set only after COMMIT succeeds, so a failed commit is still rolled back.
    m_done = true;
}

} // namespace solbargo::demo
