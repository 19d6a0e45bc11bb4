#pragma once

#include "catalogue/Article.h"
#include "catalogue/Category.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <vector>

class QObject;
class QSqlQuery;

namespace solbargo {

class KeptListWriter;
class LocalDatabase;

// A category's articles as last received from the server, and when.
struct SavedArticleList {
    QDateTime receivedAt;
    std::shared_ptr<const std::vector<Article>> articles;
};

// The last article list received for each category, kept per account in the local database,
// so that the catalogue still opens when the server cannot be reached. A new list of a
// category replaces the one kept before, in one transaction. The list last saved or read of
// each category stays in memory too: found again, it is the same list, neither read nor
// decoded, so that what is worked out from a list (its search texts) can be kept with it.
class SavedArticleLists {
public:
    explicit SavedArticleLists(LocalDatabase &database);
    // Writes what waits first.
    ~SavedArticleLists();

    // Throws StorageError.
    void save(const QString &account, Category category, const SavedArticleList &list);
    // The same, written on a thread of its own (KeptListWriter): found at once, in the file
    // soon after. A failure is logged.
    void saveInBackground(const QString &account, Category category, const SavedArticleList &list);
    // Returns once every list saved in the background is in the file.
    void waitForWrites() const;
    // None when the account has no list of that category, or when the one kept cannot be read.
    // Throws StorageError.
    std::optional<SavedArticleList> find(const QString &account, Category category) const;

private:
    std::optional<SavedArticleList> inMemory(const QString &account, Category category) const;
    void remember(const QString &account, Category category, const SavedArticleList &list) const;

    LocalDatabase &m_database;
    std::unique_ptr<KeptListWriter> m_writer; // made at the first list saved in the background
    // The account whose lists are in memory: one at a time, as one signs in at a time.
    mutable QString m_account;
    mutable std::array<std::optional<SavedArticleList>, AllCategories.size()> m_inMemory;
};

// The same for callers that go on without: no store, or a storage error (logged), keeps and
// finds nothing. A list is kept once the event loop is back, so that the list received is
// drawn first, and written in the background; not at all when `context` has gone by then.
void keepListSoon(QObject *context, SavedArticleLists *lists, const QString &account, Category category,
                  const SavedArticleList &list);
std::optional<SavedArticleList> keptList(const SavedArticleLists *lists, const QString &account, Category category);

// "Hors connexion — prix et stocks du 15/12/2026 à 09:35": what a kept list shown in place of
// the server's says at its top.
QString savedListCaption(const QDateTime &receivedAt);

// The statement that keeps a list, in the caller's transaction. Throws StorageError.
void insertSavedList(QSqlQuery &query, const QString &account, Category category, const SavedArticleList &list);

// The articles as the kept list holds them, and back; bytes that are not such a list read
// as none.
QByteArray encodeArticles(const std::vector<Article> &articles);
std::optional<std::vector<Article>> decodeArticles(const QByteArray &bytes);

} // namespace solbargo
