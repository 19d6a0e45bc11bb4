#include "SavedArticleLists.h"

#include "storage/LocalDatabase.h"

#include <QDataStream>
#include <QIODevice>
#include <QSqlQuery>

namespace solbargo {

namespace {

// Bumped whenever the encoding of an article changes: older lists then read as none and are
// replaced by the next ones received.
constexpr quint32 ListFormat = 1;

} // namespace

QString savedListCaption(const QDateTime &receivedAt)
{
    return QStringLiteral("Hors connexion — prix et stocks du ")
           + receivedAt.toString(QStringLiteral("dd/MM/yyyy 'à' HH:mm"));
}

QByteArray encodeArticles(const std::vector<Article> &articles)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << ListFormat << quint32(articles.size());
    for (const Article &article : articles)
        out << article.reference << article.designation << article.stockText << article.stock.has_value()
            << article.stock.value_or(0) << article.unitPrice << article.hasPhoto << article.hasSheet;
    return bytes;
}

std::optional<std::vector<Article>> decodeArticles(const QByteArray &bytes)
{
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_0);
    quint32 format = 0;
    quint32 count = 0;
    in >> format >> count;
    // Each article takes at least 31 bytes: a count beyond the bytes there is a damaged list.
    if (in.status() != QDataStream::Ok || format != ListFormat || count > quint32(bytes.size() / 31))
        return std::nullopt;
    std::vector<Article> articles(count);
    for (Article &article : articles) {
        bool hasStock = false;
        double stock = 0;
        in >> article.reference >> article.designation >> article.stockText >> hasStock >> stock
            >> article.unitPrice >> article.hasPhoto >> article.hasSheet;
        if (hasStock)
            article.stock = stock;
    }
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return std::nullopt;
    return articles;
}

void SavedArticleLists::save(const QString &account, Category category, const SavedArticleList &list)
{
    const QByteArray bytes = encodeArticles(*list.articles);
    m_database.write([&] {
        QSqlQuery query(m_database.connection());
        execute(query,
                QStringLiteral("INSERT OR REPLACE INTO saved_article_list (account, category, received_at, articles)"
                               " VALUES (?, ?, ?, ?)"),
                {storedText(account), int(category), list.receivedAt.toString(Qt::ISODateWithMs), bytes});
    });
}

std::optional<SavedArticleList> SavedArticleLists::find(const QString &account, Category category) const
{
    QSqlQuery query(m_database.connection());
    execute(query,
            QStringLiteral("SELECT received_at, articles FROM saved_article_list WHERE account = ? AND category = ?"),
            {storedText(account), int(category)});
    if (!query.next())
        return std::nullopt;
    std::optional<std::vector<Article>> articles = decodeArticles(query.value(1).toByteArray());
    if (!articles)
        return std::nullopt;
    return SavedArticleList{QDateTime::fromString(query.value(0).toString(), Qt::ISODateWithMs),
                            std::make_shared<const std::vector<Article>>(std::move(*articles))};
}

void keepList(SavedArticleLists *lists, const QString &account, Category category, const SavedArticleList &list)
{
    if (!lists)
        return;
    try {
        lists->save(account, category, list);
    } catch (const StorageError &error) {
        qWarning("keeping an article list: %s", error.what());
    }
}

std::optional<SavedArticleList> keptList(const SavedArticleLists *lists, const QString &account, Category category)
{
    if (!lists)
        return std::nullopt;
    try {
        return lists->find(account, category);
    } catch (const StorageError &error) {
        qWarning("reading a kept article list: %s", error.what());
        return std::nullopt;
    }
}

} // namespace solbargo
