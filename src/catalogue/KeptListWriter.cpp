/*
 * Hands lists from callers to one worker thread, which writes each in a transaction of its own.
 * write() fills the queue m_waiting, run() empties it, and waitForAll() sleeps until nothing is
 * queued or under way. m_mutex guards the queue and both flags; m_changed wakes the worker and
 * waiting callers alike, hence notify_all.
 */
#include "catalogue/KeptListWriter.h"

#include "catalogue/SavedArticleLists.h"
#include "storage/LocalDatabase.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace solbargo {

struct KeptListWriter::Pending {
    QString account;
    Category category;
    SavedArticleList list;
};

namespace {

void writeList(QSqlDatabase &db, const QString &account, Category category, const SavedArticleList &list)
{
    if (!db.transaction())
        throw StorageError(db.lastError().text().toStdString());
    try {
        QSqlQuery query(db);
        insertSavedList(query, account, category, list);
    } catch (...) {
        db.rollback();
        throw;
    }
    if (!db.commit())
        throw StorageError(db.lastError().text().toStdString());
}

} // namespace

// m_thread is declared last in the class, so the mutex, the queue and the flags exist before run()
// starts using them.
KeptListWriter::KeptListWriter(LocalDatabase &database) : m_database(database), m_thread([this] { run(); })
{
}

KeptListWriter::~KeptListWriter()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    // Stopping does not cut the queue short: run() leaves its loop only once m_waiting is empty,
    // so join() can last as long as the remaining writes.
    m_changed.notify_all();
    m_thread.join();
}

void KeptListWriter::write(const QString &account, Category category, const SavedArticleList &list)
{
    {
        std::lock_guard lock(m_mutex);
        auto pending = std::make_shared<Pending>(Pending{account, category, list});
        bool replaced = false;
        for (auto &waiting : m_waiting) {
            if (waiting->account == account && waiting->category == category) {
                // The newer list takes the older one's place in the queue. One already taken by
                // run() is no longer here, so its successor is queued and written after it.
                waiting = pending;
                replaced = true;
            }
        }
        if (!replaced)
            m_waiting.push_back(std::move(pending));
    }
    m_changed.notify_all();
}

void KeptListWriter::waitForAll()
{
    std::unique_lock lock(m_mutex);
    // m_writing covers the list already popped but not yet committed; an empty queue alone would
    // let this return too early.
    m_changed.wait(lock, [this] { return m_waiting.empty() && !m_writing; });
}

void KeptListWriter::run()
{
    const QString name = QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        // Qt ties a connection to the thread that creates it, so it is made here and not in the
        // constructor.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(m_database.path());
        // The window's own writes (a basket) may hold the file a moment.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
        const bool opened = db.open();
        if (!opened)
            qWarning("keeping article lists: %s", qPrintable(db.lastError().text()));
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [this] { return m_stopping || !m_waiting.empty(); });
            if (m_waiting.empty())
                break;
            const std::shared_ptr<Pending> next = m_waiting.front();
            m_waiting.pop_front();
            m_writing = true;
            // Released during the write, so that write() does not wait for the disk.
            lock.unlock();
            try {
                // Without a connection the list is dropped, but the loop goes on so that
                // waitForAll() still returns.
                if (opened) {
                    const std::lock_guard writing(m_database.writeLock());
                    writeList(db, next->account, next->category, next->list);
                }
            } catch (const StorageError &error) {
                qWarning("keeping an article list: %s", error.what());
            }
            lock.lock();
            m_writing = false;
            m_changed.notify_all();
        }
        db.close();
    }
    // db has to be out of scope by now, as Qt expects no live handle on a connection being
    // removed.
    QSqlDatabase::removeDatabase(name);
}

} // namespace solbargo
