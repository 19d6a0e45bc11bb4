#include "server/wire/RestErrorReport.h"

#include "server/json/JsonValue.h"

namespace solbargo {

bool isSessionLost(const TDSRestProtocolException &error)
{
    if (error.Status != 403)
        return false;
    try {
        const json::Value body = json::parse(error.ResponseText.toStdString());
        return body.isObject() && !body.asObject().empty() && body.asObject().front().first == "SessionExpired";
    } catch (const json::JsonError &) {
        return false;
    }
}

QString ReportRestErrorText(TDSRestConnection &connection, const QString &operation,
                            const TDSRestProtocolException &error)
{
    QString message = error.ResponseText;
    try {
        const json::Value body = json::parse(error.ResponseText.toStdString());
        if (body.isObject() && !body.asObject().empty()) {
            const auto &[name, value] = body.asObject().front();
            if (name == "SessionExpired")
                connection.SetSessionID(QString());
            message = value.isString() ? QString::fromStdString(value.asString())
                                       : QString::fromStdString(json::write(value));
        }
    } catch (const json::JsonError &) {
        // Not JSON: the whole body is the message.
    }
    return QStringLiteral("%1: %2").arg(operation, message);
}

} // namespace solbargo
