/*
 * Turns results kept in the server's cache into local values. A handle's GetValue fetches the item
 * with a GET, finds the "result" member of the reply and decodes it as a dataset list, a JSON
 * value or bytes. The two free decoding functions also serve DSRestProxy for results that come
 * back directly. Handles store only the connection and the path, so a second GetValue asks the
 * server again.
 */
#include "server/proxy/CachedHandles.h"

#include "server/payload/DataSetList.h"
#include "server/payload/PayloadError.h"
#include "server/wire/ReplyDecoding.h"
#include "server/wire/RestErrors.h"
#include "server/wire/TDSRestCommand.h"

namespace solbargo {

std::shared_ptr<const TFDJSONDataSets> unmarshalDataSets(const json::JsonText &value,
                                                         const TDSRestConnection &connection)
{
    // A JSON null means no list and gives a null pointer; a list that cannot be read throws
    // instead.
    if (value.view() == "null")
        return nullptr;
    payload::Limits limits;
    limits.inflateCap = std::size_t(connection.MaxInflatedBytes);
    limits.memoryBudget = std::size_t(connection.MaxReplyMemoryBytes);
    limits.pool = connection.bufferPool();
    try {
        return std::make_shared<const TFDJSONDataSets>(payload::readDataSetList(value, limits));
    } catch (const payload::BudgetExceeded &e) {
        // Going over the memory budget is reported apart from a damaged list, with the
        // connection's limit in the error.
        throw replyTooLarge(connection.MaxReplyMemoryBytes, e.what());
    } catch (const payload::PayloadError &e) {
        throw ReplyFormatError(
            QStringLiteral("Liste de données illisible : %1").arg(QString::fromUtf8(e.what())).toStdString());
    }
}

std::shared_ptr<const TJSONObject> readJsonValue(const json::JsonText &value, const TDSRestConnection &connection)
{
    try {
        // The text "null" gives a pointer to a JSON value here, unlike unmarshalDataSets, so the
        // returned pointer itself is never null.
        return std::make_shared<const TJSONObject>(json::parse(value, replyReadLimits(connection.MaxReplyMemoryBytes)));
    } catch (const json::JsonTooLarge &e) {
        throw replyTooLarge(connection.MaxReplyMemoryBytes, e.what());
    } catch (const json::JsonError &e) {
        throw ReplyFormatError("Réponse illisible du serveur : " + std::string(e.what()));
    }
}

ReplyBody TDSRestCachedItem::fetch(const QString &requestFilter)
{
    // A DSRestProxy::Call holds this same non-recursive mutex for its whole life, so fetching on a
    // thread whose Call still exists would deadlock. The lock ends with this method, and decoding
    // runs without it.
    std::lock_guard lock(m_connection.callMutex());
    const QByteArray url = withRequestFilter(
        m_connection.baseUrl() + m_connection.CacheContext.toUtf8() + m_itemPath.toUtf8(), requestFilter);
    return exchange(m_connection, "GET", url, "application/JSON");
}

json::JsonText TDSRestCachedItem::resultOf(const ReplyBody &reply)
{
    try {
        if (std::optional<json::JsonText> result = json::findMember(reply.utf8, "result"))
            return *result;
    } catch (const json::JsonError &e) {
        throw ReplyFormatError(QStringLiteral("Réponse illisible du serveur pour un résultat en cache : %1")
                                   .arg(QString::fromUtf8(e.what()))
                                   .toStdString());
    }
    throw ReplyFormatError("Réponse du serveur sans membre \"result\" pour un résultat en cache");
}

void TDSRestCachedItem::Delete(const QString &requestFilter)
{
    std::lock_guard lock(m_connection.callMutex());
    // The path "12/3/1" gives "12", so handles whose paths share that id send the same DELETE.
    const QString cacheId = m_itemPath.section(QLatin1Char('/'), 0, 0);
    const QByteArray url = withRequestFilter(
        m_connection.baseUrl() + m_connection.CacheContext.toUtf8() + cacheId.toUtf8(), requestFilter);
    exchange(m_connection, "DELETE", url, "application/JSON");
}

std::shared_ptr<const TFDJSONDataSets> TDSRestCachedTFDJSONDataSets::GetValue(const QString &requestFilter)
{
    // The fetched reply is a temporary that lives to the end of this full expression, so it is
    // still there while its result is decoded.
    return unmarshalDataSets(resultOf(fetch(requestFilter)), m_connection);
}

std::shared_ptr<const TJSONObject> TDSRestCachedJSONObject::GetValue(const QString &requestFilter)
{
    return readJsonValue(resultOf(fetch(requestFilter)), m_connection);
}

TStream TDSRestCachedStream::GetValue(const QString &requestFilter)
{
    const ReplyBody reply = fetch(requestFilter);
    std::optional<json::JsonText> result;
    try {
        result = json::findMember(reply.utf8, "result");
    } catch (const json::JsonError &) {
        // A body that does not parse as JSON is taken as raw content. The bytes are copied because
        // the reply ends with this method.
        const std::string_view raw = reply.bytes(); // the stream itself
        return QByteArray(raw.data(), qsizetype(raw.size()));
    }
    if (!result)
        throw ReplyFormatError("Réponse du serveur sans membre \"result\" pour un flux en cache");
    if (result->view() == "null")
        return {};
    try {
        // The kept stream may come back as the bytes themselves or wrapped in a one-element array.
        const std::optional<json::JsonText> only = json::soleElement(*result);
        // In [[1,2,3]] the sole element is itself an array, so the inner one is read. In [65] the
        // sole element is a number, so the outer array is read, as a stream of one byte.
        return json::readByteArray(only && only->view().starts_with('[') ? *only : *result);
    } catch (const std::runtime_error &e) {
        throw ReplyFormatError("Réponse illisible du serveur pour un flux en cache : " + std::string(e.what()));
    }
}

} // namespace solbargo
