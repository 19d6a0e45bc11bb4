#pragma once

#include "HttpClient.h"
#include "RestErrors.h"
#include "TDSRestParameter.h"

#include <string>
#include <vector>

namespace solbargo {

// The reply body as UTF-8, decoded with the character set the reply declares
// (ISO-8859-1 when it declares none).
std::string replyBodyUtf8(const HttpResponse &response);

// The error for a reply whose status is not 200 to 202.
TDSRestProtocolException protocolError(const HttpResponse &response, const std::string &bodyUtf8);

// Stores the results of a successful reply into the out, in-out and return parameters.
// Either every output is updated or, on a ReplyFormatError, none is.
void assignReplyOutputs(std::vector<TDSRestParameter> &parameters, const std::string &bodyUtf8,
                        const std::string &rawBody);

// The value of one JSON element converted for a parameter of the given type code.
ParamValue convertElement(const json::Value &element, int dbxType);

} // namespace solbargo
