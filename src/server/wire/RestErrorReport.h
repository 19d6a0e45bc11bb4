#pragma once

#include "server/wire/RestErrors.h"
#include "server/wire/TDSRestConnection.h"

#include <QString>

namespace solbargo {

// The text the screens show for a server error: "<operation>: <message>", the message being
// the first member of the JSON object the server sent (or the whole body when it sent no
// such object). A first member named "SessionExpired" clears the connection's session id,
// so the next call starts a new session.
QString ReportRestErrorText(TDSRestConnection &connection, const QString &operation,
                            const TDSRestProtocolException &error);

// Whether the server no longer knows the session the call named (expired, or the server
// restarted): a 403 whose body's first member is "SessionExpired".
bool isSessionLost(const TDSRestProtocolException &error);

} // namespace solbargo
