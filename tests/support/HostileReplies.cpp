#include "HostileReplies.h"

#include "server/payload/Base64.h"
#include "server/payload/Zlib.h"
#include "tests/server/payload/StreamMaker.h"

namespace solbargo::testing {

std::string emptyGuidRowsStream(std::size_t rows, int columns)
{
    payload::test::StreamMaker s;
    std::vector<std::pair<std::string, std::string>> guids;
    for (int c = 0; c < columns; ++c)
        guids.emplace_back("G" + std::to_string(c), "dtGUID");
    payload::test::openTable(s, guids);
    const char row[] = {char(0xFF), char(s.id("Row")), char(0xFF), char(s.id("Original")), char(0xFE), char(0xFE)};
    std::string rowList;
    rowList.reserve(rows * sizeof row);
    for (std::size_t r = 0; r < rows; ++r)
        rowList.append(row, sizeof row);
    s.raw(rowList);
    return payload::test::closeTable(s).bytes();
}

std::string amplifyingReply(int dataSets)
{
    const std::string text = payload::base64Encode(payload::deflateDefault(emptyGuidRowsStream(2'800'000, 24)));
    std::string reply = R"({"result":[{)";
    for (int i = 0; i < dataSets; ++i)
        reply += (i ? ",\"" : "\"") + std::string("Articles") + std::to_string(i) + "\":\"" + text + "\"";
    // The JSON text carries the Base64 line breaks escaped.
    std::string escaped;
    escaped.reserve(reply.size() + reply.size() / 38);
    for (const char c : reply) {
        if (c == '\r')
            escaped += "\\r";
        else if (c == '\n')
            escaped += "\\n";
        else
            escaped += c;
    }
    return escaped + "}]}";
}

std::string photoByteArrayReply(std::size_t textBytes)
{
    std::string bytes;
    bytes.reserve(textBytes + 16);
    std::size_t count = 0;
    std::uint32_t state = 12345;
    while (bytes.size() < textBytes) {
        state = state * 1103515245u + 12345u; // any picture-like spread of values
        bytes += (count++ ? "," : "") + std::to_string((state >> 16) & 0xFF);
    }
    return "{\"result\":[" + std::to_string(count) + ",[" + bytes + "]]}";
}

} // namespace solbargo::testing
