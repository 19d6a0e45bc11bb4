#pragma once

#include "catalogue/Category.h"

#include <QString>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace solbargo {

class LocalDatabase;
struct SavedArticleList;

// Writes kept article lists into the local database on a thread of its own, with a
// connection of its own, so that a category of hundreds of thousands of articles never holds
// up the window. Lists are written in the order given; a newer list of the same account and
// category takes the place of one still waiting. What waits is written before this goes.
class KeptListWriter {
public:
    // The database outlives this writer.
    explicit KeptListWriter(LocalDatabase &database);
    ~KeptListWriter();
    KeptListWriter(const KeptListWriter &) = delete;
    KeptListWriter &operator=(const KeptListWriter &) = delete;

    void write(const QString &account, Category category, const SavedArticleList &list);
    // Returns once every list given so far is written (or failed, which is logged).
    void waitForAll();

private:
    struct Pending;
    void run();

    LocalDatabase &m_database;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::shared_ptr<Pending>> m_waiting;
    bool m_writing = false;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace solbargo
