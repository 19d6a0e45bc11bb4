#pragma once

#include "server/json/JsonText.h"
#include "server/json/JsonValue.h"

#include <QByteArray>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace solbargo::json {

// An element of a reply's "result" array.
struct ResultElement {
    Value::Kind kind = Value::Kind::Null;
    Value scalar; // the element when it is neither an array nor an object
    JsonText text; // where an array or an object lies in the reply, unless it was read as bytes
    QByteArray bytes; // the element's bytes, when it was read as bytes
    bool isBytes = false;
};

// What a reply body {"result": [...], ...} holds for its caller.
struct ReplyResult {
    // The kind of the body's first "result" member; none when the body is not an object
    // with such a member.
    std::optional<Value::Kind> resultKind;
    // The elements of that member when it is an array.
    std::vector<ResultElement> elements;
    // The text of the body's first "error" member (as memberText gives it), when it has one.
    std::optional<std::string> error;
};

// Reads a reply body in one pass and keeps its first "result" member. No element becomes a
// tree of values: an array or an object is kept as where it lies in the body, and one at a
// position for which `wantsBytes` says yes is read straight into bytes (a picture sent as an
// array of byte values never becomes millions of values). Throws JsonTooLarge when the body
// may hold more values than the limits allow (before it is parsed), JsonError when it is not
// JSON, ByteArrayError when an array read as bytes holds anything but byte values.
ReplyResult readReplyResult(const JsonText &body, const std::function<bool(std::size_t)> &wantsBytes,
                            const ReadLimits &limits = {});

} // namespace solbargo::json
