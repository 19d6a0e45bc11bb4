#include "storage/LocalDatabase.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QUuid>

namespace solbargo {

namespace {

// Each step brings the tables from the version before it to its own; a database is at
// version N once the first N steps have run. Steps are only ever added at the end.
const char *const Migrations[] = {
    // 1: the saved basket of each account, and its order in preparation.
    "CREATE TABLE basket_line ("
    "  account TEXT NOT NULL, position INTEGER NOT NULL, reference TEXT NOT NULL, designation TEXT NOT NULL,"
    "  stock_text TEXT NOT NULL, stock REAL, unit_price REAL NOT NULL, quantity INTEGER NOT NULL,"
    "  PRIMARY KEY (account, position));"
    "CREATE TABLE basket_order ("
    "  account TEXT PRIMARY KEY, reference TEXT NOT NULL, address TEXT NOT NULL,"
    "  order_sequence INTEGER NOT NULL, order_number TEXT NOT NULL, maybe_sent_at TEXT NOT NULL);",
    // 2: the orders sent, with their lines.
    "CREATE TABLE sent_order ("
    "  id INTEGER PRIMARY KEY, account TEXT NOT NULL, number TEXT NOT NULL, sent_at TEXT NOT NULL,"
    "  recipient TEXT NOT NULL, reference TEXT NOT NULL, address TEXT NOT NULL, total REAL NOT NULL,"
    "  state TEXT NOT NULL, document TEXT NOT NULL, UNIQUE (account, number));"
    "CREATE INDEX sent_order_by_account ON sent_order (account, sent_at);"
    "CREATE TABLE sent_order_line ("
    "  order_id INTEGER NOT NULL, position INTEGER NOT NULL,"
    "  reference TEXT NOT NULL, designation TEXT NOT NULL, unit_price REAL NOT NULL, quantity INTEGER NOT NULL,"
    "  PRIMARY KEY (order_id, position));",
    // 3: the last article list received for each category, to browse without a network.
    "CREATE TABLE saved_article_list ("
    "  account TEXT NOT NULL, category INTEGER NOT NULL, received_at TEXT NOT NULL, articles BLOB NOT NULL,"
    "  PRIMARY KEY (account, category));",
    // 4: "Mes commandes" listed from an index that holds every column it shows, without
    // reading the orders' documents.
    "DROP INDEX sent_order_by_account;"
    "CREATE INDEX sent_order_listing ON sent_order"
    "  (account, sent_at DESC, id DESC, number, recipient, reference, address, total, state);",
    // 5: the sender's address kept with the basket, the category each basket line comes
    // from (its list is read again before an order), and order numbers given out by the
    // database, so that no two windows number two orders alike.
    "ALTER TABLE basket_order ADD COLUMN sender TEXT NOT NULL DEFAULT '';"
    "ALTER TABLE basket_line ADD COLUMN category INTEGER;"
    "CREATE TABLE order_sequence (account TEXT PRIMARY KEY, last INTEGER NOT NULL);"
    "INSERT INTO order_sequence SELECT account, order_sequence FROM basket_order;",
    // 6: several named baskets per account (one per job site), one of them current; the
    // basket each account had becomes its first, "Panier". Each order sent names its basket.
    "CREATE TABLE account_basket ("
    "  id INTEGER PRIMARY KEY, account TEXT NOT NULL, name TEXT NOT NULL, reference TEXT NOT NULL,"
    "  address TEXT NOT NULL, order_sequence INTEGER NOT NULL, order_number TEXT NOT NULL,"
    "  maybe_sent_at TEXT NOT NULL, sender TEXT NOT NULL, UNIQUE (account, name));"
    "INSERT INTO account_basket (account, name, reference, address, order_sequence, order_number, maybe_sent_at,"
    "  sender) SELECT account, 'Panier', reference, address, order_sequence, order_number, maybe_sent_at, sender"
    "  FROM basket_order;"
    "INSERT INTO account_basket (account, name, reference, address, order_sequence, order_number, maybe_sent_at,"
    "  sender) SELECT DISTINCT account, 'Panier', '', '', 0, '', '', '' FROM basket_line"
    "  WHERE account NOT IN (SELECT account FROM basket_order);"
    "CREATE TABLE account_basket_line ("
    "  basket INTEGER NOT NULL REFERENCES account_basket (id), position INTEGER NOT NULL,"
    "  reference TEXT NOT NULL, designation TEXT NOT NULL, stock_text TEXT NOT NULL, stock REAL,"
    "  unit_price REAL NOT NULL, quantity INTEGER NOT NULL, category INTEGER, PRIMARY KEY (basket, position));"
    "INSERT INTO account_basket_line SELECT b.id, l.position, l.reference, l.designation, l.stock_text, l.stock,"
    "  l.unit_price, l.quantity, l.category FROM basket_line l JOIN account_basket b ON b.account = l.account;"
    "CREATE TABLE current_basket (account TEXT PRIMARY KEY, basket INTEGER NOT NULL);"
    "INSERT INTO current_basket SELECT account, id FROM account_basket;"
    "DROP TABLE basket_line;"
    "DROP TABLE basket_order;"
    "ALTER TABLE sent_order ADD COLUMN basket TEXT NOT NULL DEFAULT '';"
    "DROP INDEX sent_order_listing;"
    "CREATE INDEX sent_order_listing ON sent_order"
    "  (account, sent_at DESC, id DESC, number, recipient, reference, address, total, state, basket);",
    // 7: orders that wait for the network keep what their send needs: the sender and the
    // mail's subject.
    "ALTER TABLE sent_order ADD COLUMN sender TEXT NOT NULL DEFAULT '';"
    "ALTER TABLE sent_order ADD COLUMN subject TEXT NOT NULL DEFAULT '';",
};

// SQLite's primary result codes, as the driver gives them (extended codes keep them in
// their low byte).
constexpr int SqliteCorrupt = 11;
constexpr int SqliteFull = 13;
constexpr int SqliteNotADatabase = 26;

[[noreturn]] void fail(const QSqlError &error)
{
    bool numeric = false;
    const int code = error.nativeErrorCode().toInt(&numeric) & 0xff;
    StorageError::Kind kind = StorageError::Kind::Other;
    if (numeric && (code == SqliteCorrupt || code == SqliteNotADatabase))
        kind = StorageError::Kind::Damaged;
    else if (numeric && code == SqliteFull)
        kind = StorageError::Kind::DiskFull;
    throw StorageError(error.text().toStdString(), kind);
}

} // namespace

void execute(QSqlQuery &query, const QString &sql, const QVariantList &values)
{
    if (!query.prepare(sql))
        fail(query.lastError());
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec())
        fail(query.lastError());
}

LocalDatabase::LocalDatabase(QString path)
    : m_path(std::move(path)), m_connectionName(QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    try {
        open();
    } catch (const StorageError &error) {
        if (error.kind() != StorageError::Kind::Damaged) {
            QSqlDatabase::database(m_connectionName, false).close();
            QSqlDatabase::removeDatabase(m_connectionName);
            throw;
        }
        setAside();
        m_recoveryNotice = QCoreApplication::translate(
            "solbargo::LocalDatabase", "Les données enregistrées sur cet ordinateur étaient illisibles : elles ont "
                                       "été mises de côté et le panier repart vide.");
        open();
    }
}

LocalDatabase::~LocalDatabase()
{
    QSqlDatabase::database(m_connectionName, false).close();
    QSqlDatabase::removeDatabase(m_connectionName);
}

QString LocalDatabase::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/solbargo.sqlite");
}

QSqlDatabase LocalDatabase::connection() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

void LocalDatabase::open()
{
    QSqlDatabase db = QSqlDatabase::contains(m_connectionName)
                          ? QSqlDatabase::database(m_connectionName, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    db.setDatabaseName(m_path);
    if (!db.open())
        fail(db.lastError());
    // Only this user reads it.
    QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
    QSqlQuery query(db);
    // Reading the schema tells a database from a damaged file at once.
    execute(query, QStringLiteral("SELECT count(*) FROM sqlite_master"));
    execute(query, QStringLiteral("PRAGMA journal_mode=WAL"));
    execute(query, QStringLiteral("PRAGMA synchronous=FULL"));
    migrate();
}

void LocalDatabase::migrate()
{
    QSqlQuery query(connection());
    execute(query, QStringLiteral("PRAGMA user_version"));
    const int version = query.next() ? query.value(0).toInt() : 0;
    // A statement left open would keep a step from dropping what it replaces.
    query.finish();
    const int latest = int(std::size(Migrations));
    if (version > latest)
        throw StorageError("the database was written by a newer version of Solbargo");
    for (int step = version; step < latest; ++step) {
        write([&] {
            QSqlQuery statement(connection());
            for (const QString &sql : QString::fromUtf8(Migrations[step]).split(u';', Qt::SkipEmptyParts))
                execute(statement, sql);
            execute(statement, QStringLiteral("PRAGMA user_version=%1").arg(step + 1));
        });
    }
}

void LocalDatabase::setAside()
{
    QSqlDatabase::database(m_connectionName, false).close();
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        if (QFile::exists(m_path + suffix))
            QFile::rename(m_path + suffix, m_path + QStringLiteral(".illisible-") + stamp + suffix);
    }
}

void LocalDatabase::write(const std::function<void()> &work)
{
    const std::lock_guard lock(m_writeLock);
    QSqlDatabase db = connection();
    if (!db.transaction())
        fail(db.lastError());
    try {
        work();
    } catch (...) {
        db.rollback();
        throw;
    }
    if (!db.commit())
        fail(db.lastError());
}

} // namespace solbargo
