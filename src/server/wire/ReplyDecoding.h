#pragma once

#include "server/wire/HttpClient.h"
#include "server/wire/RestErrors.h"
#include "server/wire/TDSRestParameter.h"

#include <string>
#include <vector>

namespace solbargo {

// A reply body: as UTF-8 text, and as received when that differs (a reply in another
// character set). Neither is copied when they are the same; the text may keep spare room
// at its end, which the JSON parser reads past the last byte.
struct ReplyBody {
    std::string utf8;
    std::string received; // empty when the same as utf8
    std::string_view bytes() const { return received.empty() ? std::string_view(utf8) : std::string_view(received); }
};

// Takes the body out of a response, decoded with the character set the reply declares
// (ISO-8859-1 when it declares none).
ReplyBody takeReplyBody(HttpResponse &response);

// The error for a reply whose status is not 200 to 202.
TDSRestProtocolException protocolError(const HttpResponse &response, const std::string &bodyUtf8);

// Stores the results of a successful reply into the out, in-out and return parameters.
// Either every output is updated or, on a ReplyFormatError, none is. A stream output sent
// as an array of byte values is read straight into its bytes.
void assignReplyOutputs(std::vector<TDSRestParameter> &parameters, const ReplyBody &body);

// The value of one JSON element converted for a parameter of the given type code.
ParamValue convertElement(const json::Value &element, int dbxType);

} // namespace solbargo
