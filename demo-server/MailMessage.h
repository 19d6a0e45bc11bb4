#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace solbargo::demo {

// An order mail as EmailSmtp receives it.
struct MailMessage {
    std::string from;
    std::string to;
    std::string subject;
    std::string html;

    // Why the mail is refused (an address that is not exactly one address, a header field
    // holding CR or LF), or nullopt when it may be sent.
    std::optional<std::string> problem() const;
    // The message in MIME form (CR LF lines): UTF-8, encoded subject, multipart/alternative
    // with a plain-text rendering and the HTML as given, both Base64.
    std::string toMime(std::time_t date, const std::string &messageId, const std::string &boundary) const;
};

// One plain address "local@domain" (no display name, no list).
bool isSingleAddress(std::string_view text);

} // namespace solbargo::demo
