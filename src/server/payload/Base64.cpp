/*
 * Converts bytes to Base64 text and back. Decoding runs a fast loop over whole groups of four
 * characters; when a group holds white space, padding or a wrong character, a slower loop gathers
 * it one character at a time and then hands back to the fast one. Both loops look characters up in
 * one table built at compile time. Encoding sends its characters through a single step that also
 * places the line breaks.
 */
#include "server/payload/Base64.h"

#include "server/payload/PayloadError.h"

#include <array>

namespace solbargo::payload {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Both marks are above 63, the largest alphabet value, so one comparison with 64 tells data from
// anything else.
constexpr std::uint8_t kSpace = 0xFE;
constexpr std::uint8_t kInvalid = 0xFF;
constexpr std::size_t kLineLength = 76;

constexpr std::array<std::uint8_t, 256> makeTable()
{
    std::array<std::uint8_t, 256> t{};
    for (auto &v : t)
        v = kInvalid;
    // '=' gets no entry and stays kInvalid, so the slow path must test for it before it tests for
    // kInvalid.
    for (std::uint8_t i = 0; i < 64; ++i)
        t[static_cast<unsigned char>(kAlphabet[i])] = i;
    for (unsigned char c : {' ', '\t', '\r', '\n'})
        t[c] = kSpace;
    return t;
}

constexpr auto kTable = makeTable();

[[noreturn]] void fail(const std::string &what, std::size_t at)
{
    throw PayloadError("invalid Base64: " + what + " at offset " + std::to_string(at));
}

} // namespace

std::string base64Decode(std::string_view text)
{
    // Sized to the upper bound first, since base64DecodeTo writes without checking room; then cut
    // to what was written.
    std::string out(base64DecodedBound(text.size()), '\0');
    out.resize(base64DecodeTo(text, out.data()));
    return out;
}

std::size_t base64DecodeTo(std::string_view text, char *out)
{
    const auto *in = reinterpret_cast<const unsigned char *>(text.data());
    const std::size_t n = text.size();
    auto *o = reinterpret_cast<unsigned char *>(out);
    std::size_t i = 0;
    // Fast path: whole groups of four alphabet characters.
    while (true) {
        while (i + 4 <= n) {
            const std::uint32_t a = kTable[in[i]], b = kTable[in[i + 1]], c = kTable[in[i + 2]], d = kTable[in[i + 3]];
            // Alphabet values use the low six bits, so the OR reaches 64 exactly when one of the
            // four is a mark.
            if ((a | b | c | d) >= 64)
                break;
            // "TWFu" gives 19, 22, 5 and 46, which join to 0x4D616E, the bytes of "Man".
            const std::uint32_t v = a << 18 | b << 12 | c << 6 | d;
            o[0] = static_cast<unsigned char>(v >> 16);
            o[1] = static_cast<unsigned char>(v >> 8);
            o[2] = static_cast<unsigned char>(v);
            o += 3;
            i += 4;
        }
        if (i >= n)
            break;
        // Slow path: one group gathered across white space, or the padded end.
        std::uint32_t group[4];
        std::size_t got = 0;
        std::size_t padAt = n;
        while (i < n && got < 4) {
            const std::uint8_t v = kTable[in[i]];
            if (v == kSpace) {
                ++i;
                continue;
            }
            if (in[i] == '=') {
                padAt = i;
                break;
            }
            if (v == kInvalid)
                fail("character 0x" + std::string(1, "0123456789ABCDEF"[in[i] >> 4]) + "0123456789ABCDEF"[in[i] & 15]
                         + " is not Base64",
                     i);
            group[got++] = v;
            ++i;
        }
        if (got == 4) {
            const std::uint32_t v = group[0] << 18 | group[1] << 12 | group[2] << 6 | group[3];
            o[0] = static_cast<unsigned char>(v >> 16);
            o[1] = static_cast<unsigned char>(v >> 8);
            o[2] = static_cast<unsigned char>(v);
            o += 3;
            // Back to the fast loop: a line break costs one slow group, not the rest of the text.
            continue;
        }
        if (got == 0 && padAt == n)
            break; // only white space left
        // The final group: 2 or 3 characters, then padding to four, then only white space.
        if (got < 2)
            fail(padAt == n ? "text ends inside a group" : "padding too early", padAt == n ? n : padAt);
        // i is at the first '=' or at the end of the text. White space may stand between and after
        // the padding characters.
        std::size_t pads = 0;
        while (i < n) {
            if (in[i] == '=')
                ++pads;
            else if (kTable[in[i]] != kSpace)
                fail(pads > 0 ? "data after the padding" : "character is not Base64", i);
            if (pads > 4 - got)
                fail("too much padding", i);
            ++i;
        }
        // Missing padding is accepted, partial padding is not: "TQ" and "TQ==" both decode, "TQ="
        // fails.
        if (pads != 0 && pads != 4 - got)
            fail("padding does not complete the group", n);
        // "TQ==" gives 0x4D0000 and one byte, 0x4D. "TR==" gives 0x4D1000, whose leftover bits are
        // refused below.
        const std::uint32_t v = group[0] << 18 | group[1] << 12 | (got == 3 ? group[2] << 6 : 0);
        // The bits after the last whole byte must be zero.
        if ((got == 2 && (v & 0xFFFF) != 0) || (got == 3 && (v & 0xFF) != 0))
            fail("non-zero bits in the last group", padAt == n ? n : padAt);
        *o++ = static_cast<unsigned char>(v >> 16);
        if (got == 3)
            *o++ = static_cast<unsigned char>(v >> 8);
        break;
    }
    return static_cast<std::size_t>(o - reinterpret_cast<unsigned char *>(out));
}

std::string base64Encode(std::string_view bytes, bool lineBreaks)
{
    const auto *in = reinterpret_cast<const unsigned char *>(bytes.data());
    const std::size_t n = bytes.size();
    const std::size_t chars = (n + 2) / 3 * 4;
    std::string out;
    out.reserve(chars + (lineBreaks ? chars / kLineLength * 2 : 0));
    std::size_t line = 0;
    // The break goes out before the 77th character of a line, not after the 76th, so text that
    // ends on a full line gets none.
    auto emit = [&](char c) {
        if (lineBreaks && line == kLineLength) {
            out += "\r\n";
            line = 0;
        }
        out.push_back(c);
        ++line;
    };
    std::size_t i = 0;
    for (; i + 3 <= n; i += 3) {
        const std::uint32_t v = in[i] << 16 | in[i + 1] << 8 | in[i + 2];
        emit(kAlphabet[v >> 18]);
        emit(kAlphabet[(v >> 12) & 63]);
        emit(kAlphabet[(v >> 6) & 63]);
        emit(kAlphabet[v & 63]);
    }
    if (i < n) {
        // One or two bytes are left. A missing second byte counts as zero, which leaves the unused
        // bits zero as the decoder demands.
        const std::uint32_t v = in[i] << 16 | (i + 1 < n ? in[i + 1] << 8 : 0);
        emit(kAlphabet[v >> 18]);
        emit(kAlphabet[(v >> 12) & 63]);
        emit(i + 1 < n ? kAlphabet[(v >> 6) & 63] : '=');
        emit('=');
    }
    return out;
}

} // namespace solbargo::payload
