/*
 * Splits a request target into path segments and query pairs. parse cuts at the first "?", then at
 * the separators, and only then decodes the names and values of the query; path segments stay raw,
 * for the caller to pass to percentDecode. The results are copies and do not refer to the target
 * text.
 */
#include "RequestTarget.h"

namespace solbargo::demo {
namespace {

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

std::vector<std::string> split(std::string_view text, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const auto end = text.find(separator, start);
        // Empty parts are kept: "a//b" gives "a", "" and "b", and an empty text gives one empty
        // part.
        parts.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

} // namespace

std::string percentDecode(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Decoded bytes are not looked at again: "%2541" becomes "%41", not "A".
        if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            out.push_back(char(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2])));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

RequestTarget RequestTarget::parse(std::string_view target)
{
    RequestTarget t;
    const auto question = target.find('?');
    std::string_view path = target.substr(0, question);
    if (question != std::string_view::npos)
        for (const std::string &pair : split(target.substr(question + 1), '&')) {
            if (pair.empty())
                continue;
            // Only the first "=" separates: "a=b=c" is "a" with "b=c", and "a" alone has an empty
            // value.
            const auto equals = pair.find('=');
            t.query.emplace_back(
                percentDecode(std::string_view(pair).substr(0, equals)),
                equals == std::string::npos ? std::string() : percentDecode(std::string_view(pair).substr(equals + 1)));
        }
    if (path.starts_with('/'))
        path.remove_prefix(1);
    if (path.empty())
        return t;
    t.segments = split(path, '/');
    if (t.segments.back().empty())
        t.segments.pop_back();
    return t;
}

std::optional<std::string> RequestTarget::queryValue(std::string_view name) const
{
    // The first of several equal names wins.
    for (const auto &[key, value] : query)
        if (key == name)
            return value;
    return std::nullopt;
}

} // namespace solbargo::demo
