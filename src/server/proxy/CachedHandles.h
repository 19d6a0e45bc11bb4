#pragma once

#include "server/json/JsonValue.h"
#include "server/payload/TFDJSONDataSets.h"
#include "server/wire/ReplyDecoding.h"
#include "server/wire/TDSRestConnection.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace solbargo {

using TFDJSONDataSets = payload::TFDJSONDataSets;
using TJSONObject = json::Value;
using TStream = QByteArray;

// A result the server keeps in the session's cache, known by its item path
// "<cache id>/<command index>/<parameter index>".
class TDSRestCachedItem {
public:
    TDSRestCachedItem(TDSRestConnection &connection, const QString &itemPath)
        : m_connection(connection), m_itemPath(itemPath)
    {
    }
    virtual ~TDSRestCachedItem() = default;

    QString ItemPath() const { return m_itemPath; }

    // Drops the kept result on the server. Real servers accept a DELETE on the cache id
    // alone (a deeper path gets 400), so that is what is sent.
    void Delete(const QString &requestFilter = {});

protected:
    // GET of the item.
    ReplyBody fetch(const QString &requestFilter);
    // Where the "result" member of a fetched reply lies.
    static json::JsonText resultOf(const ReplyBody &body);

    TDSRestConnection &m_connection;

private:
    QString m_itemPath;
};

class TDSRestCachedTFDJSONDataSets final : public TDSRestCachedItem {
public:
    using TDSRestCachedItem::TDSRestCachedItem;
    // A new dataset list, or none when the kept value is null.
    std::shared_ptr<const TFDJSONDataSets> GetValue(const QString &requestFilter = {});
};

class TDSRestCachedJSONObject final : public TDSRestCachedItem {
public:
    using TDSRestCachedItem::TDSRestCachedItem;
    std::shared_ptr<const TJSONObject> GetValue(const QString &requestFilter = {});
};

class TDSRestCachedStream final : public TDSRestCachedItem {
public:
    using TDSRestCachedItem::TDSRestCachedItem;
    TStream GetValue(const QString &requestFilter = {});
};

using IDSRestCachedTFDJSONDataSets = std::shared_ptr<TDSRestCachedTFDJSONDataSets>;
using IDSRestCachedJSONObject = std::shared_ptr<TDSRestCachedJSONObject>;
using IDSRestCachedStream = std::shared_ptr<TDSRestCachedStream>;

// The dataset list carried by a JSON value where it lies in a reply (null gives none), within
// the connection's limits.
std::shared_ptr<const TFDJSONDataSets> unmarshalDataSets(const json::JsonText &value,
                                                         const TDSRestConnection &connection);
// A JSON value where it lies in a reply, read into values within the connection's limits.
std::shared_ptr<const TJSONObject> readJsonValue(const json::JsonText &value, const TDSRestConnection &connection);

} // namespace solbargo
