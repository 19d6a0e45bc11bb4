#include "MailMessage.h"

#include "payload/Base64.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <regex>

namespace solbargo::demo {
namespace {

bool holdsLineBreak(std::string_view text)
{
    return text.find_first_of("\r\n") != std::string_view::npos;
}

bool isAscii(std::string_view text)
{
    for (unsigned char c : text)
        if (c >= 0x80 || c < 0x20)
            return false;
    return true;
}

// RFC 2047 encoded words folded onto continuation lines, each line within 78 characters;
// a UTF-8 sequence is never cut between two words.
std::string encodedHeader(std::string_view text)
{
    if (isAscii(text) && text.size() <= 900)
        return std::string(text);
    constexpr std::size_t kBytesPerWord = 36; // 48 Base64 characters, 60 with the markers
    std::string out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = std::min(start + kBytesPerWord, text.size());
        while (end < text.size() && end > start && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            --end;
        if (!out.empty())
            out += "\r\n ";
        out += "=?UTF-8?B?" + payload::base64Encode(text.substr(start, end - start), false) + "?=";
        start = end;
    }
    return out;
}

std::string rfc5322Date(std::time_t date)
{
    std::tm local{};
    localtime_r(&date, &local);
    char text[64];
    static const char *days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char *months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const long offset = local.tm_gmtoff / 60;
    std::snprintf(text, sizeof text, "%s, %d %s %d %02d:%02d:%02d %c%02ld%02ld", days[local.tm_wday], local.tm_mday,
                  months[local.tm_mon], local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec,
                  offset < 0 ? '-' : '+', std::labs(offset) / 60, std::labs(offset) % 60);
    return text;
}

// The text of the order for mail readers that show no HTML: line breaks where the
// document breaks lines, tags dropped, the few entities the order uses decoded.
std::string plainText(std::string_view html)
{
    static const std::regex lineBreak(R"(<\s*(br|/tr|/h1|/table|/div)\s*/?\s*>)", std::regex::icase);
    static const std::regex cell(R"(<\s*/td\s*>)", std::regex::icase);
    static const std::regex tag(R"(<[^>]*>)");
    std::string text = std::regex_replace(std::string(html), lineBreak, "\n");
    text = std::regex_replace(text, cell, " ");
    text = std::regex_replace(text, tag, "");
    static const std::pair<const char *, const char *> entities[] = {
        {"&ensp;", " "}, {"&nbsp;", " "}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}};
    for (const auto &[entity, character] : entities)
        for (auto at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1))
            text.replace(at, std::strlen(entity), character);
    std::string crlf;
    for (char c : text) {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    return crlf;
}

} // namespace

bool isSingleAddress(std::string_view text)
{
    static const std::regex address(R"([A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+(\.[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+)*)"
                                    R"(@[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?(\.[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?)*)");
    return text.size() <= 254 && std::regex_match(text.begin(), text.end(), address);
}

std::optional<std::string> MailMessage::problem() const
{
    if (holdsLineBreak(from) || holdsLineBreak(to) || holdsLineBreak(subject))
        return "a header field holds a line break";
    if (!isSingleAddress(from))
        return "the sender is not one e-mail address";
    if (!isSingleAddress(to))
        return "the recipient is not one e-mail address";
    return std::nullopt;
}

std::string MailMessage::toMime(std::time_t date, const std::string &messageId, const std::string &boundary) const
{
    std::string m;
    m += "From: " + from + "\r\n";
    m += "To: " + to + "\r\n";
    m += "Subject: " + encodedHeader(subject) + "\r\n";
    m += "Date: " + rfc5322Date(date) + "\r\n";
    m += "Message-ID: <" + messageId + ">\r\n";
    m += "MIME-Version: 1.0\r\n";
    m += "Content-Type: multipart/alternative;\r\n boundary=\"" + boundary + "\"\r\n";
    m += "\r\nThis is a multi-part message in MIME format.\r\n";
    m += "\r\n--" + boundary + "\r\n";
    m += "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n";
    m += payload::base64Encode(plainText(html)) + "\r\n";
    m += "\r\n--" + boundary + "\r\n";
    m += "Content-Type: text/html; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n";
    m += payload::base64Encode(html) + "\r\n";
    m += "\r\n--" + boundary + "--\r\n";
    return m;
}

} // namespace solbargo::demo
