/*
 * Keeps article lists in two places: those of a single account in m_inMemory, and the encoded
 * bytes in the saved_article_list table. save() writes on the calling thread and then remembers;
 * saveInBackground() remembers first and passes the list to KeptListWriter, which comes back to
 * insertSavedList() here. find() looks in memory, then waits for the writer and decodes the row.
 * m_account and m_inMemory have no lock, so the store's methods must be called from one thread.
 */
#include "catalogue/SavedArticleLists.h"

#include "catalogue/KeptListWriter.h"
#include "storage/LocalDatabase.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QTimer>
#include <QtEndian>

#include <bit>
#include <cstring>

namespace solbargo {

namespace {

// Bumped whenever the encoding of an article changes: older lists then read as none and are
// replaced by the next ones received.
constexpr quint32 ListFormat = 2;
// Written in place of a length, so that a null text comes back null and not merely empty; an empty
// text has length 0.
constexpr quint32 NullText = 0xFFFFFFFF;
// These bits are part of the stored bytes, so changing their values means raising ListFormat.
enum Flag : quint8 { HasStock = 1, HasPhoto = 2, HasSheet = 4 };
// Three text lengths, the flags and two numbers.
constexpr qsizetype SmallestArticle = 3 * 4 + 1 + 2 * 8;

// Little-endian, written and read straight into the bytes: a category of 100,000 articles is
// kept in a few milliseconds. The writer's bytes are sized beforehand (sizeOf).
class Writer {
public:
    // Nothing here checks bounds: the buffer must have the full size that encodeArticles() works
    // out.
    explicit Writer(char *at) : m_at(at) { }
    void number(quint32 value) { raw(qToLittleEndian(value)); }
    void flags(quint8 value) { raw(value); }
    void real(double value) { raw(qToLittleEndian(std::bit_cast<quint64>(value))); }
    void text(const QString &value)
    {
        if (value.isNull())
            return number(NullText);
        number(quint32(value.size()));
        if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
            std::memcpy(m_at, value.utf16(), std::size_t(value.size()) * 2);
            m_at += value.size() * 2;
        } else {
            for (const QChar c : value)
                raw(qToLittleEndian(c.unicode()));
        }
    }

private:
    template <typename T> void raw(T value)
    {
        // Copied bytewise because the one-byte flags and the texts leave later numbers at
        // unaligned addresses.
        std::memcpy(m_at, &value, sizeof value);
        m_at += sizeof value;
    }
    char *m_at;
};

// Reads the fields in the order Writer put them. Each read first checks the bytes left and returns
// false when they are too few, so damaged input ends the decoding and never leads past m_end.
class Reader {
public:
    explicit Reader(const QByteArray &bytes) : m_at(bytes.constData()), m_end(bytes.constData() + bytes.size()) { }
    bool atEnd() const { return m_at == m_end; }
    qsizetype left() const { return m_end - m_at; }
    bool number(quint32 &value)
    {
        if (!raw(value))
            return false;
        value = qFromLittleEndian(value);
        return true;
    }
    bool flags(quint8 &value) { return raw(value); }
    bool real(double &value)
    {
        quint64 bits = 0;
        if (!raw(bits))
            return false;
        value = std::bit_cast<double>(qFromLittleEndian(bits));
        return true;
    }
    bool text(QString &value)
    {
        quint32 length = 0;
        if (!number(length))
            return false;
        if (length == NullText) {
            value = QString();
            return true;
        }
        // Halving what is left avoids doubling an untrusted length. With 19 bytes left, a length
        // of 10 is refused, since 19 / 2 gives 9.
        if (qsizetype(length) > left() / 2)
            return false;
        value.resize(qsizetype(length));
        if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
            std::memcpy(value.data(), m_at, std::size_t(length) * 2);
            m_at += qsizetype(length) * 2;
        } else {
            char16_t *out = reinterpret_cast<char16_t *>(value.data());
            for (quint32 i = 0; i < length; ++i, m_at += 2)
                out[i] = qFromLittleEndian<char16_t>(m_at);
        }
        return true;
    }

private:
    template <typename T> bool raw(T &value)
    {
        if (left() < qsizetype(sizeof value))
            return false;
        std::memcpy(&value, m_at, sizeof value);
        m_at += sizeof value;
        return true;
    }
    const char *m_at;
    const char *m_end;
};

} // namespace

QString savedListCaption(const QDateTime &receivedAt)
{
    // The date pattern is translated as well, so each language can order the date its own way; the
    // quotes in it mark literal text.
    return QCoreApplication::translate("solbargo::SavedArticleLists", "Hors connexion — prix et stocks du %1")
        .arg(receivedAt.toString(QCoreApplication::translate("solbargo::SavedArticleLists", "dd/MM/yyyy 'à' HH:mm")));
}

QByteArray encodeArticles(const std::vector<Article> &articles)
{
    // Format and count take 8 bytes, then each article 29 plus two per UTF-16 unit. One article
    // with texts of 4, 3 and 0 units gives 8 + 29 + 14 = 51. The total must match what Writer
    // emits exactly, as the buffer starts uninitialized.
    qsizetype size = 8;
    for (const Article &article : articles)
        size +=
            SmallestArticle + 2 * (article.reference.size() + article.designation.size() + article.stockText.size());
    QByteArray bytes(size, Qt::Uninitialized);
    Writer out(bytes.data());
    out.number(ListFormat);
    out.number(quint32(articles.size()));
    for (const Article &article : articles) {
        out.text(article.reference);
        out.text(article.designation);
        out.text(article.stockText);
        // HasStock keeps an absent stock apart from a stock of zero, as both are written as 0
        // below.
        out.flags(quint8((article.stock ? HasStock : 0) | (article.hasPhoto ? HasPhoto : 0)
                         | (article.hasSheet ? HasSheet : 0)));
        out.real(article.stock.value_or(0));
        out.real(article.unitPrice);
    }
    return bytes;
}

std::optional<std::vector<Article>> decodeArticles(const QByteArray &bytes)
{
    Reader in(bytes);
    quint32 format = 0;
    quint32 count = 0;
    // A count beyond what the bytes can hold is a damaged list.
    if (!in.number(format) || format != ListFormat || !in.number(count) || count > in.left() / SmallestArticle)
        return std::nullopt;
    // The check above bounds this allocation: 290 bytes left allow at most 10 articles, whatever
    // count the bytes claim.
    std::vector<Article> articles(count);
    for (Article &article : articles) {
        quint8 flags = 0;
        double stock = 0;
        if (!in.text(article.reference) || !in.text(article.designation) || !in.text(article.stockText)
            || !in.flags(flags) || !in.real(stock) || !in.real(article.unitPrice))
            return std::nullopt;
        if (flags & HasStock)
            article.stock = stock;
        article.hasPhoto = flags & HasPhoto;
        article.hasSheet = flags & HasSheet;
    }
    // Bytes left over mean that count and content disagree, so the whole list is refused.
    if (!in.atEnd())
        return std::nullopt;
    return articles;
}

// Works on whatever connection the query belongs to, so both save() and the writer's thread can
// use it. list.articles must not be null, and the time is stored in the format that find() parses.
void insertSavedList(QSqlQuery &query, const QString &account, Category category, const SavedArticleList &list)
{
    execute(query,
            QStringLiteral("INSERT OR REPLACE INTO saved_article_list (account, category, received_at, articles)"
                           " VALUES (?, ?, ?, ?)"),
            {storedText(account), int(category), list.receivedAt.toString(Qt::ISODateWithMs),
             encodeArticles(*list.articles)});
}

SavedArticleLists::SavedArticleLists(LocalDatabase &database) : m_database(database)
{
}

// Defined here, where KeptListWriter is a complete type, as unique_ptr needs to destroy it.
SavedArticleLists::~SavedArticleLists() = default;

void SavedArticleLists::save(const QString &account, Category category, const SavedArticleList &list)
{
    waitForWrites(); // a list handed over earlier must not replace this one afterwards
    m_database.write([&] {
        QSqlQuery query(m_database.connection());
        insertSavedList(query, account, category, list);
    });
    // Reached only when the write has not thrown, so a failed save leaves memory as it was.
    remember(account, category, list);
}

void SavedArticleLists::saveInBackground(const QString &account, Category category, const SavedArticleList &list)
{
    // Remembered before it is written, so find() returns it even while the write is pending or
    // after it has failed.
    remember(account, category, list);
    if (!m_writer)
        m_writer = std::make_unique<KeptListWriter>(m_database);
    m_writer->write(account, category, list);
}

void SavedArticleLists::waitForWrites() const
{
    if (m_writer)
        m_writer->waitForAll();
}

std::optional<SavedArticleList> SavedArticleLists::find(const QString &account, Category category) const
{
    // A miss can still concern a list waiting to be written: saving for account A, then for B,
    // drops A's lists from memory, and a search for A must then wait for the file.
    if (std::optional<SavedArticleList> kept = inMemory(account, category))
        return kept;
    waitForWrites(); // the file then holds every list handed over
    QSqlQuery query(m_database.connection());
    execute(query,
            QStringLiteral("SELECT received_at, articles FROM saved_article_list WHERE account = ? AND category = ?"),
            {storedText(account), int(category)});
    if (!query.next())
        return std::nullopt;
    std::optional<std::vector<Article>> articles = decodeArticles(query.value(1).toByteArray());
    if (!articles)
        return std::nullopt;
    // The list returned and the one remembered share a single article vector, so later finds
    // decode nothing.
    const SavedArticleList list{QDateTime::fromString(query.value(0).toString(), Qt::ISODateWithMs),
                                std::make_shared<const std::vector<Article>>(std::move(*articles))};
    remember(account, category, list);
    return list;
}

std::optional<SavedArticleList> SavedArticleLists::inMemory(const QString &account, Category category) const
{
    if (account != m_account)
        return std::nullopt;
    // The category's value serves as the index, so it has to stay below AllCategories.size().
    return m_inMemory[std::size_t(category)];
}

void SavedArticleLists::remember(const QString &account, Category category, const SavedArticleList &list) const
{
    // Another account empties all the slots at once, so that one account's lists are never found
    // under another.
    if (account != m_account) {
        m_account = account;
        m_inMemory = {};
    }
    m_inMemory[std::size_t(category)] = list;
}

void keepListSoon(QObject *context, SavedArticleLists *lists, const QString &account, Category category,
                  const SavedArticleList &list)
{
    if (!lists)
        return;
    // Only context is watched by the timer; lists is captured as a plain pointer and must still
    // exist when the timer fires. The account and the list are copied.
    QTimer::singleShot(0, context,
                       [lists, account, category, list] { lists->saveInBackground(account, category, list); });
}

std::optional<SavedArticleList> keptList(const SavedArticleLists *lists, const QString &account, Category category)
{
    if (!lists)
        return std::nullopt;
    try {
        // This can block while background writes finish, when the list is not in memory.
        return lists->find(account, category);
    } catch (const StorageError &error) {
        qWarning("reading a kept article list: %s", error.what());
        return std::nullopt;
    }
}

} // namespace solbargo
