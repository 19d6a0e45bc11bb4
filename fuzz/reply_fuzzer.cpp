// Feeds arbitrary reply bodies to the reply decoder, as a photo call (its picture read as a
// byte array) and as a dataset call would read them, and the dataset list on to the payload
// decoder within a memory budget.
#include "server/proxy/CachedHandles.h"
#include "server/wire/ReplyDecoding.h"

#include <cstddef>
#include <cstdint>

using namespace solbargo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const json::JsonText body(std::string(reinterpret_cast<const char *>(data), size));
    static TDSRestConnection connection;
    connection.MaxInflatedBytes = 16 << 20;
    connection.MaxReplyMemoryBytes = 64 << 20;

    std::vector<TDSRestParameter> photo = {
        {QStringLiteral("PhotoName"), 1, 26, QStringLiteral("string"), {}},
        {QStringLiteral("size"), 2, 18, QStringLiteral("Int64"), {}},
        {QString(), 4, 33, QStringLiteral("TStream"), {}},
    };
    std::vector<TDSRestParameter> dataSets = {
        {QStringLiteral("aCtNum"), 1, 26, QStringLiteral("string"), {}},
        {QString(), 4, 37, QStringLiteral("TFDJSONDataSets"), {}},
    };
    try {
        assignReplyOutputs(photo, ReplyBody{body, {}}, connection.MaxReplyMemoryBytes);
    } catch (const ReplyFormatError &) {
    }
    try {
        assignReplyOutputs(dataSets, ReplyBody{body, {}}, connection.MaxReplyMemoryBytes);
        if (const auto *value = std::get_if<json::JsonText>(&dataSets[1].Value)) {
            const auto list = unmarshalDataSets(*value, connection);
            if (list)
                for (int i = 0; i < list->count(); ++i)
                    (void)list->dataSet(i).rowCount();
        }
    } catch (const ReplyFormatError &) {
    }
    return 0;
}
