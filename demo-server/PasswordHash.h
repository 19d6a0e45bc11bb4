#pragma once

#include <string>
#include <string_view>

namespace solbargo::demo {

// Salted password hashes: "pbkdf2-sha256$<iterations>$<salt>$<hash>" (Base64 salt and hash).
// Letters a-z are upper-cased before hashing, because the client compares passwords that
// way; every other character counts as it is.
class PasswordHash {
public:
    static std::string make(std::string_view password);
    // Constant-time comparison; false for a malformed stored text.
    static bool matches(std::string_view password, std::string_view stored);
    // Spends the same work as a real check, so that an unknown login answers as slowly as a
    // wrong password.
    static void spendCheckTime(std::string_view password);
};

} // namespace solbargo::demo
