#include "MailMessage.h"

#include "PlainText.h"
#include "server/json/JsonText.h"
#include "server/payload/Base64.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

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

bool isAtomCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
           || std::string_view("!#$%&'*+/=?^_`{|}~-").find(c) != std::string_view::npos;
}

bool isAlphanumeric(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Atoms joined by single dots.
bool isLocalPart(std::string_view text)
{
    if (text.empty() || text.front() == '.' || text.back() == '.' || text.find("..") != std::string_view::npos)
        return false;
    for (char c : text)
        if (c != '.' && !isAtomCharacter(c))
            return false;
    return true;
}

// Labels of 1 to 63 letters, digits and inner hyphens, joined by single dots.
bool isDomain(std::string_view text)
{
    while (true) {
        const auto dot = text.find('.');
        const std::string_view label = text.substr(0, dot);
        if (label.empty() || label.size() > 63 || !isAlphanumeric(label.front()) || !isAlphanumeric(label.back()))
            return false;
        for (char c : label)
            if (c != '-' && !isAlphanumeric(c))
                return false;
        if (dot == std::string_view::npos)
            return true;
        text.remove_prefix(dot + 1);
    }
}

} // namespace

bool isSingleAddress(std::string_view text)
{
    const auto at = text.find('@');
    return text.size() <= 254 && at != std::string_view::npos && isLocalPart(text.substr(0, at))
           && isDomain(text.substr(at + 1));
}

std::optional<std::string> MailMessage::problem() const
{
    if (!isSingleAddress(from))
        return "Adresse de l'expéditeur invalide : indiquez une seule adresse e-mail, sans nom ni liste "
               "(nom@domaine.fr).";
    if (!isSingleAddress(to))
        return "Adresse du destinataire invalide : indiquez une seule adresse e-mail, sans nom ni liste "
               "(nom@domaine.fr).";
    if (holdsLineBreak(account))
        return "Compte de la session illisible : reconnectez-vous.";
    if (subject.find_first_not_of(" \t") == std::string::npos)
        return "Objet du message vide : indiquez l'objet de la commande.";
    if (subject.size() > kMaxSubjectBytes)
        return "Objet du message trop long : " + std::to_string(subject.size()) + " octets pour "
               + std::to_string(kMaxSubjectBytes) + " au plus.";
    if (std::any_of(subject.begin(), subject.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }))
        return "Objet du message refusé : il contient un saut de ligne ou un caractère de contrôle.";
    if (!json::isUtf8(subject))
        return "Objet du message illisible : il n'est pas écrit en UTF-8.";
    if (html.find_first_not_of(" \t\r\n") == std::string::npos)
        return "Bon de commande vide : la commande n'est pas partie. Ajoutez des articles au panier puis "
               "renvoyez-la.";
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
    m += std::string(kAccountHeader) + " " + account + "\r\n";
    m += "MIME-Version: 1.0\r\n";
    m += "Content-Type: multipart/alternative;\r\n boundary=\"" + boundary + "\"\r\n";
    m += "\r\nThis is a multi-part message in MIME format.\r\n";
    m += "\r\n--" + boundary + "\r\n";
    m += "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n";
    m += payload::base64Encode(htmlToPlainText(html)) + "\r\n";
    m += "\r\n--" + boundary + "\r\n";
    m += "Content-Type: text/html; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n";
    m += payload::base64Encode(html) + "\r\n";
    m += "\r\n--" + boundary + "--\r\n";
    return m;
}

} // namespace solbargo::demo
