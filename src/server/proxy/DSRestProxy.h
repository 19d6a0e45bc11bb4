#pragma once

#include "server/proxy/CachedHandles.h"
#include "server/proxy/ProxyFunction.h"
#include "server/wire/TDSRestCommand.h"

#include <memory>
#include <mutex>
#include <span>

namespace solbargo {

// The machinery shared by every function of a generated proxy: a command per function,
// made on first use, and one call at a time on the connection.
class DSRestProxy {
public:
    DSRestProxy(TDSRestConnection &connection, bool instanceOwner, std::span<const ProxyFunction> functions);
    virtual ~DSRestProxy();
    DSRestProxy(const DSRestProxy &) = delete;
    DSRestProxy &operator=(const DSRestProxy &) = delete;

    TDSRestConnection &connection() const { return m_connection; }
    // When true, the dataset lists this proxy returns are also kept by it until the next call
    // of the same function; when false, only the caller keeps them.
    bool InstanceOwner() const { return m_instanceOwner; }
    std::span<const ProxyFunction> functions() const { return m_functions; }

    // One whole remote call: holds the connection's call lock from the first argument set
    // to the last result read.
    class Call {
    public:
        Call(DSRestProxy &proxy, int function);
        // Forgets the input values (a password among them) once the call is over.
        ~Call();
        Call(const Call &) = delete;
        Call &operator=(const Call &) = delete;

        void set(int ordinal, bool value) { put(ordinal, value); }
        void set(int ordinal, qint32 value) { put(ordinal, qint64(value)); }
        void set(int ordinal, qint64 value) { put(ordinal, value); }
        void set(int ordinal, double value) { put(ordinal, value); }
        void set(int ordinal, const QString &value) { put(ordinal, value); }
        void set(int ordinal, const QByteArray &value) { put(ordinal, value); }
        // A null JSON value stands for a null object.
        void set(int ordinal, const json::Value &value);
        void put(int ordinal, ParamValue value);

        // Execute, or ExecuteCache for a cache function.
        void run(const QString &requestFilter);

        const TDSRestParameter &parameter(int ordinal) const;
        bool boolean(int ordinal) const;
        qint32 int32(int ordinal) const;
        qint64 int64(int ordinal) const;
        double real(int ordinal) const;
        QString text(int ordinal) const;
        TStream stream(int ordinal) const;
        std::shared_ptr<const TJSONObject> json(int ordinal) const;
        std::shared_ptr<const TFDJSONDataSets> dataSets(int ordinal);
        IDSRestCachedTFDJSONDataSets cachedDataSets(int ordinal) const;
        IDSRestCachedJSONObject cachedJsonObject(int ordinal) const;
        IDSRestCachedStream cachedStream(int ordinal) const;

    private:
        DSRestProxy &m_proxy;
        const ProxyFunction &m_function;
        std::unique_lock<std::mutex> m_lock;
        TDSRestCommand &m_command;
    };

    // The command of a function, made on its first call (for inspection; calls go through Call).
    TDSRestCommand *existingCommand(int function) { return slot(function).get(); }

protected:
    virtual std::unique_ptr<TDSRestCommand> &slot(int function) = 0;

private:
    TDSRestCommand &command(int function);

    TDSRestConnection &m_connection;
    bool m_instanceOwner;
    std::span<const ProxyFunction> m_functions;
};

} // namespace solbargo
