#pragma once

#include "server/json/JsonValue.h"
#include "server/wire/HttpClient.h"

#include <string>

namespace solbargo::demo::test {

// The "error" member of an error reply, or the whole body when it has none.
inline std::string errorMemberOf(const HttpResponse &reply)
{
    const json::Value body = json::parse(reply.body);
    const json::Value *error = body.find("error");
    return error && error->isString() ? error->asString() : std::string("(no error member) ") + reply.body;
}

} // namespace solbargo::demo::test
