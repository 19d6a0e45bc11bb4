#pragma once

#include "server/json/JsonText.h"
#include "server/wire/HttpClient.h"
#include "server/wire/RestErrors.h"
#include "server/wire/TDSRestParameter.h"

#include <string>
#include <vector>

namespace solbargo {

// A reply body: as UTF-8 text, and as received when that differs (a reply in another
// character set). Neither is copied when they are the same; the text keeps the parser's
// room at its end, and its values are read where they lie.
struct ReplyBody {
    json::JsonText utf8;
    std::string received; // empty when the same as utf8
    std::string_view text() const { return utf8.view(); }
    std::string_view bytes() const { return received.empty() ? text() : std::string_view(received); }
};

// Takes the body out of a response, decoded with the character set the reply declares. A
// JSON reply that declares none is read as UTF-8 when it is valid UTF-8 (JSON's own
// encoding), else as ISO-8859-1, as any other reply that declares none.
ReplyBody takeReplyBody(HttpResponse &response);

// The error for a reply whose status is not 200 to 202.
TDSRestProtocolException protocolError(const HttpResponse &response, const json::JsonText &body);

// What reading one reply's JSON may take, for a connection that lets one reply use
// `maxReplyMemoryBytes`: the values it may hold (the parser indexes each before any is read),
// one per 64 of those bytes, and the memory of the values built from it.
json::ReadLimits replyReadLimits(qint64 maxReplyMemoryBytes);
// A reply refused for the memory it would take, with the reader's words as its detail.
ReplyTooLargeError replyTooLarge(qint64 maxReplyMemoryBytes, const std::string &detail);

// Stores the results of a successful reply into the out, in-out and return parameters.
// Either every output is updated or, on a ReplyFormatError, none is. A stream output sent
// as an array of byte values is read straight into its bytes; a JSON value output (code 37)
// keeps where its value lies in the body. A reply beyond the limits of
// `maxReplyMemoryBytes` raises ReplyTooLargeError, one that answers with an "error" member
// and no result a ReplyFormatError that shows the server's text.
void assignReplyOutputs(std::vector<TDSRestParameter> &parameters, const ReplyBody &body,
                        qint64 maxReplyMemoryBytes = 1ll << 30);

} // namespace solbargo
