#pragma once

#include "server/json/JsonValue.h"

#include <QByteArray>

#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

namespace solbargo::json {

// An element of a reply's "result" array.
struct ResultElement {
    Value value; // the element, unless it was read as bytes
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
};

// An array read as bytes holds something other than a number from 0 to 255.
class ByteArrayError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads a reply body in one pass and keeps its first "result" member. An element at a
// position for which `wantsBytes` says yes and that is an array is read straight into bytes:
// a picture sent as an array of byte values never becomes millions of JSON values.
// `capacity` is how many bytes may be read at `text` (the parser reads a little past the end,
// and copies the text when there is not enough room). Throws JsonError when the text is not
// JSON, ByteArrayError when such an array holds anything but byte values.
ReplyResult readReplyResult(std::string_view text, std::size_t capacity,
                            const std::function<bool(std::size_t)> &wantsBytes, std::size_t maxDepth = 256);

} // namespace solbargo::json
