#include "RestErrorReport.h"

#include "json/JsonValue.h"

namespace solbargo {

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
