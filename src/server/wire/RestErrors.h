#pragma once

#include <QString>

#include <stdexcept>

namespace solbargo {

// The server answered with an HTTP status other than 200 to 202.
class TDSRestProtocolException : public std::runtime_error {
public:
    TDSRestProtocolException(int status, const QString &message, const QString &responseText)
        : std::runtime_error(message.toStdString()), Status(status), Message(message), ResponseText(responseText)
    {
    }
    int Status;
    QString Message;
    QString ResponseText; // the reply body as text
};

// No HTTP exchange took place or it broke off: refused, unreachable, name not found,
// time-out, connection closed mid-reply, reply larger than allowed, TLS refused. The message
// names the server and keeps the HTTP library's own words; it is the details a window
// shows below its short sentence for the kind.
class TransportError : public std::runtime_error {
public:
    enum class Kind { Refused, NameNotFound, Timeout, Interrupted, TooLarge, Tls, Other };
    TransportError(Kind kind, const QString &message, bool requestSent = false)
        : std::runtime_error(message.toStdString()), kind(kind), requestSent(requestSent)
    {
    }
    Kind kind;
    // The whole request went out before the failure: the server may have acted on it (after
    // a lost reply an order may have been mailed). False when nothing or only part of it left.
    bool requestSent;
};

// The server answered with success but the reply cannot be read as the call's results.
class ReplyFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    // A message for people, with the decoder's own words kept apart.
    ReplyFormatError(const QString &message, const QString &detail)
        : std::runtime_error(message.toStdString()), detail(detail)
    {
    }
    QString detail;
};

// The datasets of a reply would take more memory than one reply may use
// (DeploymentSettings::maxReplyMemoryBytes): the reply is refused.
class ReplyTooLargeError : public ReplyFormatError {
public:
    using ReplyFormatError::ReplyFormatError;
};

} // namespace solbargo
