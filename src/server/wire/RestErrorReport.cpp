#include "server/wire/RestErrorReport.h"

#include "server/json/JsonText.h"

#include <optional>

namespace solbargo {
namespace {

// The name and text of the first member of the body, when it is a JSON object with one.
std::optional<std::pair<std::string, std::string>> firstMemberOf(const TDSRestProtocolException &error)
{
    try {
        return json::firstMember(json::JsonText(error.ResponseText.toStdString()));
    } catch (const json::JsonError &) {
        return std::nullopt; // not JSON
    }
}

} // namespace

bool isSessionLost(const TDSRestProtocolException &error)
{
    if (error.Status != 403)
        return false;
    const auto first = firstMemberOf(error);
    return first && first->first == "SessionExpired";
}

QString ReportRestErrorText(TDSRestConnection &connection, const QString &operation,
                            const TDSRestProtocolException &error)
{
    QString message = error.ResponseText;
    if (const auto first = firstMemberOf(error)) {
        if (first->first == "SessionExpired")
            connection.SetSessionID(QString());
        message = QString::fromStdString(first->second);
    }
    return QStringLiteral("%1: %2").arg(operation, message);
}

} // namespace solbargo
