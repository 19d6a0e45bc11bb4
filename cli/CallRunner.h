#pragma once

#include "server/json/JsonValue.h"
#include "server/proxy/ProxyFunction.h"
#include "server/proxy/TServerMethods1Client.h"

#include <QStringList>

#include <stdexcept>

namespace solbargo::cli {

// Arguments that do not fit the method (wrong count, a text that is not of the type).
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Calls any function of the proxy by name with arguments given as text, converted by the
// method table, and gives {"result": R, "out": {...}, "session": "<id>"}.
json::Value callByName(TServerMethods1Client &proxy, const QString &name, const QStringList &args);

// The error object of a failed call, in the same form.
json::Value errorObject(int status, const QString &message, const QString &responseText, const QString &session);

} // namespace solbargo::cli
