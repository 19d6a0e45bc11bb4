/*
 * Builds large server replies in memory. Dataset streams, either rows without values or a header
 * followed by zeros, are deflated, Base64-encoded and wrapped in JSON by one shared helper, while
 * the picture and flat-array replies are written directly as JSON text. Nothing is kept between
 * calls, and the picture bytes come from a fixed seed, so a test gets the same reply on every run.
 */
#include "HostileReplies.h"

#include "server/payload/Base64.h"
#include "server/payload/Zlib.h"
#include "tests/server/payload/StreamMaker.h"

#include <algorithm>

namespace solbargo::testing {

std::string emptyGuidRowsStream(std::size_t rows, int columns)
{
    payload::test::StreamMaker s;
    std::vector<std::pair<std::string, std::string>> guids;
    for (int c = 0; c < columns; ++c)
        guids.emplace_back("G" + std::to_string(c), "dtGUID");
    payload::test::openTable(s, guids);
    // Each 0xFF with its id opens a level and each 0xFE closes one, so a row stays six bytes
    // whatever `columns` is. The ids are cast to one char and must fit in a byte.
    const char row[] = {char(0xFF), char(s.id("Row")), char(0xFF), char(s.id("Original")), char(0xFE), char(0xFE)};
    std::string rowList;
    rowList.reserve(rows * sizeof row);
    for (std::size_t r = 0; r < rows; ++r)
        rowList.append(row, sizeof row);
    s.raw(rowList);
    return payload::test::closeTable(s).bytes();
}

namespace {

// {"result":[{"<name>0":"<base64>", ...}]} with each dataset's stream, the Base64 line breaks
// escaped as a JSON text carries them.
std::string dataSetsReply(const std::string &stream, int dataSets, const std::string &name)
{
    // Compressed once and repeated under each name: two datasets give "Articles0" and "Articles1"
    // with the same text.
    const std::string text = payload::base64Encode(payload::deflateDefault(stream));
    std::string reply = R"({"result":[{)";
    for (int i = 0; i < dataSets; ++i)
        reply += (i ? ",\"" : "\"") + name + std::to_string(i) + "\":\"" + text + "\"";
    std::string escaped;
    // One spare character per 38 leaves room for a CR and an LF, each gaining a backslash, in
    // every 76 characters.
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

} // namespace

std::string amplifyingReply(int dataSets)
{
    return dataSetsReply(emptyGuidRowsStream(2'800'000, 24), dataSets, "Articles");
}

std::string photoByteArrayReply(std::size_t textBytes)
{
    std::string bytes;
    bytes.reserve(textBytes + 16);
    std::size_t count = 0;
    std::uint32_t state = 12345;
    while (bytes.size() < textBytes) {
        // Unsigned arithmetic wraps at 32 bits. From 12345 the first state is 3554416254, whose
        // bits 16 to 23 give 220.
        state = state * 1103515245u + 12345u; // any picture-like spread of values
        bytes += (count++ ? "," : "") + std::to_string((state >> 16) & 0xFF);
    }
    return "{\"result\":[" + std::to_string(count) + ",[" + bytes + "]]}";
}

std::string zeroDictionaryStream(std::size_t bytes)
{
    std::string stream(std::max<std::size_t>(bytes, 12), '\0');
    const char header[] = {'A', 'D', 'B', 'S', 16, 0, 0, 0, 12, 0, 0, 0};
    stream.replace(0, sizeof header, header, sizeof header);
    return stream;
}

std::string zeroDictionaryReply(std::size_t streamBytes)
{
    return dataSetsReply(zeroDictionaryStream(streamBytes), 1, "Client");
}

std::string flatArrayReply(std::size_t textBytes)
{
    std::string reply = "{\"result\":[[0";
    reply.reserve(textBytes + 8);
    // For 20 the text grows from 13 to 19 characters and ends at 22 with its closing brackets.
    while (reply.size() + 2 < textBytes)
        reply += ",0";
    return reply + "]]}";
}

} // namespace solbargo::testing
