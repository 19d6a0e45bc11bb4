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
    return b.substr(0, 4) == "ADBS";
}

// A zlib header: deflate method and a check value divisible by 31.
bool isZlib(std::string_view b)
{
    if (b.size() < 2)
        return false;
    const auto cmf = static_cast<unsigned char>(b[0]);
    const auto flg = static_cast<unsigned char>(b[1]);
    return (cmf & 0x0F) == 8 && (cmf >> 4) <= 7 && (cmf * 256 + flg) % 31 == 0;
}

// A stream, zlib-compressed or not; false when the bytes are neither.
bool decodeStream(std::string_view bytes, const Limits &limits, std::vector<DataSet> &out)
{
    MemoryBudget budget(limits.memoryBudget);
    if (isBinaryStorage(bytes)) {
        out.push_back(readBinaryStorage(bytes, {}, {limits.pool, &budget}));
        return true;
    }
    if (isZlib(bytes)) {
        out.push_back(readBinaryStorage(inflateCapped(bytes, limits.inflateCap, limits.pool, &budget), {},
                                        {limits.pool, &budget}));
        return true;
    }
    return false;
}

TFDJSONDataSets fromJson(std::string_view text, const Limits &limits)
{
    json::Value value;
    try {
        value = json::parse(text);
    } catch (const json::JsonError &e) {
        throw PayloadError(std::string("not a dataset payload: ") + e.what());
    }
    const json::Value *list = &value;
    if (const json::Value *result = value.find("result"))
        list = result;
    else if (!value.isArray())
        return readDataSetList(value, limits);
    if (!list->isArray())
        throw PayloadError("\"result\" is a " + std::string(json::kindName(list->kind())) + ", not an array");
    if (list->asArray().size() != 1)
        throw PayloadError("result array holds " + std::to_string(list->asArray().size())
                           + " values; a dataset list reply holds one");
    return readDataSetList(list->asArray()[0], limits);
}

} // namespace

TFDJSONDataSets decodePayload(std::string_view bytes, const Limits &limits)
{
    std::vector<DataSet> one;
    if (decodeStream(bytes, limits, one))
        return TFDJSONDataSets(std::move(one));
    std::string_view text = bytes;
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        throw PayloadError("not a dataset payload: the input is empty");
    const char c = text[first];
    if (c == '{' || c == '[' || text.substr(first, 4) == "null")
        return fromJson(text, limits);
    std::string decoded;
    try {
        decoded = base64Decode(text);
    } catch (const PayloadError &e) {
        throw PayloadError(std::string("not a dataset payload (neither a stream, JSON nor Base64): ") + e.what());
    }
    if (!decodeStream(decoded, limits, one))
        throw PayloadError("not a dataset payload: Base64 text of something other than a dataset stream");
    return TFDJSONDataSets(std::move(one));
}

} // namespace solbargo::payload
