/*
 * Runs the functions of a generated proxy through commands that are made once and then reused. A
 * Call locks the connection, picks the function's command, takes the arguments through set or put,
 * sends them with run, and then reads the results by ordinal from the same parameters. Because
 * those parameters belong to the shared command, results must be read before the Call ends and
 * another one can overwrite them.
 */
#include "server/proxy/DSRestProxy.h"

#include "server/wire/DBXType.h"

namespace solbargo {

DSRestProxy::DSRestProxy(TDSRestConnection &connection, bool instanceOwner, std::span<const ProxyFunction> functions)
    : m_connection(connection), m_instanceOwner(instanceOwner), m_functions(functions)
{
}

DSRestProxy::~DSRestProxy() = default;

TDSRestCommand &DSRestProxy::command(int function)
{
    // The slot is held by reference, so the command made below stays in the derived proxy and
    // later calls find it there. The index must lie within the function table, as the span does
    // not check it.
    std::unique_ptr<TDSRestCommand> &command = slot(function);
    if (!command) {
        const ProxyFunction &f = m_functions[std::size_t(function)];
        command = std::make_unique<TDSRestCommand>(m_connection);
        command->RequestType = QString::fromLatin1(f.RequestType);
        command->Text = QString::fromLatin1(f.CommandText);
        command->Prepare(f.Parameters);
    }
    return *command;
}

// The lock is declared before the command in the class and so is taken first; two threads making
// the same first call therefore cannot both fill the slot.
DSRestProxy::Call::Call(DSRestProxy &proxy, int function)
    : m_proxy(proxy),
      m_function(proxy.m_functions[std::size_t(function)]),
      m_lock(proxy.m_connection.callMutex()),
      m_command(proxy.command(function))
{
}

DSRestProxy::Call::~Call()
{
    // This body runs before m_lock is released, so the next call cannot see the old inputs.
    // Parameters of other directions keep their values.
    for (TDSRestParameter &p : m_command.Parameters)
        if (p.Direction == ParamDirection::In)
            p.Value = std::monostate();
}

void DSRestProxy::Call::put(int ordinal, ParamValue value)
{
    // Ordinals count from 0, and one past the end throws std::out_of_range.
    m_command.Parameters.at(std::size_t(ordinal)).Value = std::move(value);
}

void DSRestProxy::Call::set(int ordinal, const json::Value &value)
{
    if (value.isNull())
        put(ordinal, std::monostate());
    else
        put(ordinal, std::make_shared<const json::Value>(value));
}

void DSRestProxy::Call::run(const QString &requestFilter)
{
    if (m_function.isCache())
        m_command.ExecuteCache(requestFilter);
    else
        m_command.Execute(requestFilter);
}

const TDSRestParameter &DSRestProxy::Call::parameter(int ordinal) const
{
    return m_command.Parameters.at(std::size_t(ordinal));
}

bool DSRestProxy::Call::boolean(int ordinal) const
{
    // A missing value or one of another type reads as false. The other scalar readers fall back
    // likewise to 0 or an empty text, so a caller that must tell null from false or 0 has to look
    // at parameter().
    const auto *v = std::get_if<bool>(&parameter(ordinal).Value);
    return v && *v;
}

qint32 DSRestProxy::Call::int32(int ordinal) const
{
    // Integers are held as qint64, even those set from a qint32, so the read goes through int64().
    return qint32(int64(ordinal));
}

qint64 DSRestProxy::Call::int64(int ordinal) const
{
    const auto *v = std::get_if<qint64>(&parameter(ordinal).Value);
    return v ? *v : 0;
}

double DSRestProxy::Call::real(int ordinal) const
{
    const ParamValue &value = parameter(ordinal).Value;
    if (const auto *d = std::get_if<double>(&value))
        return *d;
    // A number held as an integer is accepted too: 5 reads as 5.0.
    if (const auto *i = std::get_if<qint64>(&value))
        return double(*i);
    return 0;
}

QString DSRestProxy::Call::text(int ordinal) const
{
    const auto *v = std::get_if<QString>(&parameter(ordinal).Value);
    return v ? *v : QString();
}

TStream DSRestProxy::Call::stream(int ordinal) const
{
    const auto *v = std::get_if<QByteArray>(&parameter(ordinal).Value);
    return v ? *v : TStream();
}

std::shared_ptr<const TJSONObject> DSRestProxy::Call::json(int ordinal) const
{
    const ParamValue &value = parameter(ordinal).Value;
    if (const auto *text = std::get_if<json::JsonText>(&value))
        return readJsonValue(*text, m_proxy.m_connection);
    const auto *v = std::get_if<std::shared_ptr<const json::Value>>(&value);
    // An absent value gives a default-made JSON value, so callers never get a null pointer.
    return v && *v ? *v : std::make_shared<const json::Value>();
}

std::shared_ptr<const TFDJSONDataSets> DSRestProxy::Call::dataSets(int ordinal)
{
    const ParamValue &value = parameter(ordinal).Value;
    const auto *text = std::get_if<json::JsonText>(&value);
    // A value not held as reply text is written back to JSON first, so both forms pass through the
    // same decoder and limits.
    auto list = unmarshalDataSets(text ? *text : json::JsonText(json::write(*json(ordinal))), m_proxy.m_connection);
    // A null list has nothing to keep and is not registered with the command.
    if (list && m_proxy.m_instanceOwner)
        m_command.FreeOnExecute(list);
    return list;
}

IDSRestCachedTFDJSONDataSets DSRestProxy::Call::cachedDataSets(int ordinal) const
{
    // The returned text is the item path; nothing is fetched yet. The handle refers to the
    // connection, not to this Call, so it may outlive the Call but not the connection.
    return std::make_shared<TDSRestCachedTFDJSONDataSets>(m_proxy.m_connection, text(ordinal));
}

IDSRestCachedJSONObject DSRestProxy::Call::cachedJsonObject(int ordinal) const
{
    return std::make_shared<TDSRestCachedJSONObject>(m_proxy.m_connection, text(ordinal));
}

IDSRestCachedStream DSRestProxy::Call::cachedStream(int ordinal) const
{
    return std::make_shared<TDSRestCachedStream>(m_proxy.m_connection, text(ordinal));
}

} // namespace solbargo
