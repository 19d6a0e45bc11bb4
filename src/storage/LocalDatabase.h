#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QtGlobal>

#include <functional>
#include <mutex>
#include <stdexcept>

class QSqlQuery;

namespace solbargo {

class StorageError : public std::runtime_error {
public:
    // A damaged file is one SQLite itself finds corrupt or not a database at all: the only
    // kind that may be set aside. A full disk (or a full database) is said as such.
    enum class Kind { Other, Damaged, DiskFull };

    explicit StorageError(const std::string &what, Kind kind = Kind::Other) : std::runtime_error(what), m_kind(kind) { }
    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

// The application's own database on this computer, in the user's data folder: what must
// survive a restart or a crash (the saved baskets). Every write is one transaction, so a
// crash leaves either the data before it or the data after it. A file SQLite finds damaged is
// set aside, with a notice for the user, and a new one is started: never a crash. Any other
// failure to open it (a full disk, a file locked, a newer version's file) throws
// StorageError and leaves the file as it is: nothing kept is lost.
class LocalDatabase {
public:
    // Opens the file, or makes it, and brings its tables to the current version.
    explicit LocalDatabase(QString path = defaultPath());
    ~LocalDatabase();
    LocalDatabase(const LocalDatabase &) = delete;
    LocalDatabase &operator=(const LocalDatabase &) = delete;

    // <the user's data folder>/solbargo.sqlite
    static QString defaultPath();
    const QString &path() const { return m_path; }

    // What the user is told when the file found could not be read; empty when all was well.
    const QString &recoveryNotice() const { return m_recoveryNotice; }

    QSqlDatabase connection() const;
    // Runs `work` in one transaction: committed when it returns, rolled back when it throws
    // (and the exception goes on).
    void write(const std::function<void()> &work);
    // Held through every write transaction on the file, this connection's and those of other
    // threads' connections: a transaction that had read before another's commit could not
    // write after it, and SQLite would refuse it at once.
    std::mutex &writeLock() { return m_writeLock; }

private:
    void open();
    void migrate();
    void setAside();

    QString m_path;
    QString m_connectionName;
    QString m_recoveryNotice;
    std::mutex m_writeLock;
};

// A text as a column that holds texts, empty ones too, takes it (Qt binds a null text as
// SQL NULL).
inline QVariant storedText(const QString &value)
{
    return value.isNull() ? QVariant(QStringLiteral("")) : QVariant(value);
}

// Runs one statement with its values bound in order, throwing StorageError on failure.
// Values are always bound, never spliced into the SQL.
void execute(QSqlQuery &query, const QString &sql, const QVariantList &values = {});

// Runs `work`, for what only this computer's copy needs (a saved basket, an order's copy in
// the history): a StorageError is logged under `what` and the work in hand goes on without
// it. False when it failed.
template <typename Work> bool storeOrWarn(const char *what, Work &&work)
{
    try {
        work();
        return true;
    } catch (const StorageError &error) {
        qWarning("%s: %s", what, error.what());
        return false;
    }
}

} // namespace solbargo
