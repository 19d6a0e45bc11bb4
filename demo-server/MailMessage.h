#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace solbargo::demo {

// The header that names the account a mail was sent from.
inline constexpr const char *kAccountHeader = "X-Solbargo-Account:";

// An order mail as EmailSmtp receives it, with the account of the session that sent it.
struct MailMessage {
    std::string from;
    std::string to;
    std::string subject;
    std::string html;
    std::string account;

    // Why the mail is refused, in a French sentence for the customer (an address that is not
    // exactly one address, a header field holding a line break, an empty or unreadable
    // subject, an empty order), or nullopt when it may be sent.
    std::optional<std::string> problem() const;
    // The message in MIME form (CR LF lines): UTF-8, encoded subject, the account's header,
    // multipart/alternative with a plain-text rendering and the HTML as given, both Base64.
    std::string toMime(std::time_t date, const std::string &messageId, const std::string &boundary) const;
};

// The longest subject accepted, in bytes.
inline constexpr std::size_t kMaxSubjectBytes = 1000;

// One plain address "local@domain" (no display name, no list).
bool isSingleAddress(std::string_view text);

} // namespace solbargo::demo
