#include "server/proxy/CachedHandles.h"

#include "server/payload/DataSetList.h"
#include "server/payload/PayloadError.h"
#include "server/wire/ReplyDecoding.h"
#include "server/wire/RestErrors.h"
#include "server/wire/TDSRestCommand.h"

namespace solbargo {

std::shared_ptr<const TFDJSONDataSets> unmarshalDataSets(const json::Value &value, const TDSRestConnection &connection)
{
    if (value.isNull())
        return nullptr;
    payload::Limits limits;
    limits.inflateCap = std::size_t(connection.MaxInflatedBytes);
    limits.memoryBudget = std::size_t(connection.MaxReplyMemoryBytes);
    limits.pool = connection.bufferPool();
    try {
        return std::make_shared<const TFDJSONDataSets>(payload::readDataSetList(value, limits));
    } catch (const payload::BudgetExceeded &e) {
        throw ReplyTooLargeError(
            QStringLiteral("Réponse du serveur refusée : ses données occuperaient plus de %1 Mo de mémoire.")
                .arg(connection.MaxReplyMemoryBytes >> 20),
            QString::fromUtf8(e.what()));
    } catch (const payload::PayloadError &e) {
        throw ReplyFormatError(
            QStringLiteral("Liste de données illisible : %1").arg(QString::fromUtf8(e.what())).toStdString());
    }
}

ReplyBody TDSRestCachedItem::fetch(const QString &requestFilter)
{
    std::lock_guard lock(m_connection.callMutex());
    const QByteArray url = withRequestFilter(
        m_connection.baseUrl() + m_connection.CacheContext.toUtf8() + m_itemPath.toUtf8(), requestFilter);
    return exchange(m_connection, "GET", url, "application/JSON");
}

json::Value TDSRestCachedItem::resultOf(const ReplyBody &reply)
{
    try {
        json::Value body = json::parse(reply.utf8);
        if (body.isObject())
            for (auto &[name, value] : body.asObject())
                if (name == "result")
                    return std::move(value);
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
    const QString cacheId = m_itemPath.section(QLatin1Char('/'), 0, 0);
    const QByteArray url = withRequestFilter(
        m_connection.baseUrl() + m_connection.CacheContext.toUtf8() + cacheId.toUtf8(), requestFilter);
    exchange(m_connection, "DELETE", url, "application/JSON");
}

std::shared_ptr<const TFDJSONDataSets> TDSRestCachedTFDJSONDataSets::GetValue(const QString &requestFilter)
{
    return unmarshalDataSets(resultOf(fetch(requestFilter)), m_connection);
}

std::shared_ptr<const TJSONObject> TDSRestCachedJSONObject::GetValue(const QString &requestFilter)
{
    return std::make_shared<const TJSONObject>(resultOf(fetch(requestFilter)));
}

TStream TDSRestCachedStream::GetValue(const QString &requestFilter)
{
    const ReplyBody reply = fetch(requestFilter);
    json::Value body;
    try {
        body = json::parse(reply.utf8);
    } catch (const json::JsonError &) {
        const std::string_view raw = reply.bytes(); // the stream itself
        return QByteArray(raw.data(), qsizetype(raw.size()));
    }
    const json::Value *result = body.find("result");
    if (!result)
        throw ReplyFormatError("Réponse du serveur sans membre \"result\" pour un flux en cache");
    // The kept stream may come back as the bytes themselves or wrapped in a one-element array.
    const json::Value &bytes = result->isArray() && result->asArray().size() == 1 && result->asArray()[0].isArray()
                                   ? result->asArray()[0]
                                   : *result;
    const ParamValue value = convertElement(bytes, 33);
    const auto *stream = std::get_if<QByteArray>(&value);
    return stream ? *stream : TStream();
}

} // namespace solbargo
