/*
 * Works out the form of a payload by trying the strictest test first. The raw bytes are checked
 * for a stream mark, then the first non-blank character decides for JSON, and what remains is
 * taken as Base64, whose decoded bytes go through the same stream check again. JSON errors are
 * rethrown as PayloadError, and a text with too many values as BudgetExceeded.
 */
#include "server/payload/PayloadDetect.h"

#include "server/payload/Base64.h"
#include "server/payload/BinaryStorage.h"
#include "server/payload/MemoryBudget.h"
#include "server/payload/PayloadError.h"
#include "server/payload/Zlib.h"

namespace solbargo::payload {
namespace {

bool isBinaryStorage(std::string_view b)
{
    // substr shortens itself to the input, so fewer than four bytes compare unequal instead of
    // throwing.
    return b.substr(0, 4) == "ADBS";
}

// A zlib header: deflate method and a check value divisible by 31.
bool isZlib(std::string_view b)
{
    if (b.size() < 2)
        return false;
    const auto cmf = static_cast<unsigned char>(b[0]);
    const auto flg = static_cast<unsigned char>(b[1]);
    // The bytes 78 9C pass: method 8, window 7, and 30876 = 31 * 996. JSON cannot pass, since none
    // of its opening characters, blanks included, has 8 as its low nibble.
    return (cmf & 0x0F) == 8 && (cmf >> 4) <= 7 && (cmf * 256 + flg) % 31 == 0;
}

// A stream, zlib-compressed or not; false when the bytes are neither.
bool decodeStream(std::string_view bytes, const Limits &limits, std::vector<DataSet> &out)
{
    // One budget covers both the inflating and the decoding of this stream, so the two draw on the
    // same limit.
    MemoryBudget budget(limits.memoryBudget);
    if (isBinaryStorage(bytes)) {
        out.push_back(readBinaryStorage(bytes, {}, {limits.pool, &budget}));
        return true;
    }
    if (isZlib(bytes)) {
        // Just one layer is unwrapped: the inflated bytes go straight to the storage reader and
        // are not tested for zlib again.
        out.push_back(readBinaryStorage(inflateCapped(bytes, limits.inflateCap, limits.pool, &budget), {},
                                        {limits.pool, &budget}));
        return true;
    }
    return false;
}

// A reply {"result":[X]}, a result array [X] or a list X. Nothing becomes a tree of values;
// a text that could hold more values than the memory budget allows is not parsed at all.
TFDJSONDataSets fromJson(std::string_view text, const Limits &limits)
{
    try {
        // Allows one value per 64 bytes of budget, so 6400 bytes allow 100 values. It runs on the
        // view, before the text is copied.
        json::requireValuesAtMost(text, limits.memoryBudget / 64);
    } catch (const json::JsonTooLarge &e) {
        throw BudgetExceeded(std::string("not read: ") + e.what());
    }
    const json::JsonText document{std::string(text)};
    json::JsonText list = document;
    try {
        json::requireJson(document);
        // An object without "result" is itself the dataset list; with it, the search goes on in
        // that member's value.
        if (json::kindOf(document) == json::Value::Kind::Object) {
            const std::optional<json::JsonText> result = json::findMember(document, "result");
            if (!result)
                return readDataSetList(document, limits);
            list = *result;
        }
        if (const json::Value::Kind kind = json::kindOf(list); kind != json::Value::Kind::Array)
            throw PayloadError("\"result\" is a " + std::string(json::kindName(kind)) + ", not an array");
        // soleElement below relies on this: an empty array or one with two values stops here.
        if (const std::size_t count = json::elementCount(list); count != 1)
            throw PayloadError("result array holds " + std::to_string(count)
                               + " values; a dataset list reply holds one");
        return readDataSetList(*json::soleElement(list), limits);
    } catch (const json::JsonError &e) {
        // The try also spans readDataSetList, so a JSON error met while reading the datasets gets
        // the same prefix.
        throw PayloadError(std::string("not a dataset payload: ") + e.what());
    }
}

} // namespace

TFDJSONDataSets decodePayload(std::string_view bytes, const Limits &limits)
{
    std::vector<DataSet> one;
    if (decodeStream(bytes, limits, one))
        return TFDJSONDataSets(std::move(one));
    std::string_view text = bytes;
    // The mark is dropped only after the stream test, which needs the bytes untouched.
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        throw PayloadError("not a dataset payload: the input is empty");
    const char c = text[first];
    // Neither bracket belongs to the Base64 alphabet, so they settle the choice.
    if (c == '{' || c == '[' || text.substr(first, 4) == "null")
        return fromJson(text, limits);
    std::string decoded;
    try {
        decoded = base64Decode(text);
    } catch (const PayloadError &e) {
        throw PayloadError(std::string("not a dataset payload (neither a stream, JSON nor Base64): ") + e.what());
    }
    // The first attempt returned false without adding to the list, so success here leaves exactly
    // one dataset.
    if (!decodeStream(decoded, limits, one))
        throw PayloadError("not a dataset payload: Base64 text of something other than a dataset stream");
    return TFDJSONDataSets(std::move(one));
}

} // namespace solbargo::payload
