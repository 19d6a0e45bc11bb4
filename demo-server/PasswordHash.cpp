/*
 * Makes and checks salted PBKDF2 hashes, each stored as one text of four fields. make draws a new
 * salt for every hash, and matches derives again with the salt and iteration count read back from
 * the stored text. Both go through derive, the one place that folds letter case, so the two sides
 * cannot disagree about it.
 */
#include "PasswordHash.h"

#include "server/payload/Base64.h"
#include "server/payload/PayloadError.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <charconv>
#include <stdexcept>

namespace solbargo::demo {
namespace {

// Used for new hashes and for spendCheckTime; matches takes the count from the stored text, so
// existing hashes still verify after this changes.
constexpr int kIterations = 60'000;
constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kHashBytes = 32;
constexpr std::string_view kScheme = "pbkdf2-sha256";

std::string asciiUpper(std::string_view text)
{
    std::string out(text);
    for (char &c : out)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return out;
}

std::string derive(std::string_view password, std::string_view salt, int iterations)
{
    // Only the bytes a-z change: "Abc1" is hashed as "ABC1".
    const std::string folded = asciiUpper(password);
    std::string out(kHashBytes, '\0');
    if (PKCS5_PBKDF2_HMAC(folded.data(), int(folded.size()), reinterpret_cast<const unsigned char *>(salt.data()),
                          int(salt.size()), iterations, EVP_sha256(), int(out.size()),
                          reinterpret_cast<unsigned char *>(out.data()))
        != 1)
        throw std::runtime_error("PBKDF2 failed");
    return out;
}

} // namespace

std::string PasswordHash::make(std::string_view password)
{
    std::array<unsigned char, kSaltBytes> salt{};
    if (RAND_bytes(salt.data(), int(salt.size())) != 1)
        throw std::runtime_error("no random bytes for a password salt");
    const std::string saltBytes(reinterpret_cast<const char *>(salt.data()), salt.size());
    return std::string(kScheme) + "$" + std::to_string(kIterations) + "$" + payload::base64Encode(saltBytes, false)
           + "$" + payload::base64Encode(derive(password, saltBytes, kIterations), false);
}

bool PasswordHash::matches(std::string_view password, std::string_view stored)
{
    // scheme$iterations$salt$hash
    std::string_view parts[4];
    // Takes the first three fields; whatever follows the third "$" is the hash.
    for (int i = 0; i < 3; ++i) {
        const auto dollar = stored.find('$');
        if (dollar == std::string_view::npos)
            return false;
        parts[i] = stored.substr(0, dollar);
        stored.remove_prefix(dollar + 1);
    }
    parts[3] = stored;
    int iterations = 0;
    const auto [end, ec] = std::from_chars(parts[1].data(), parts[1].data() + parts[1].size(), iterations);
    // from_chars may stop early, so "60000x" is caught by comparing end with the end of the field,
    // and "0" or "-5" by the lower limit.
    if (parts[0] != kScheme || ec != std::errc() || end != parts[1].data() + parts[1].size() || iterations < 1)
        return false;
    std::string salt, expected;
    try {
        salt = payload::base64Decode(parts[2]);
        expected = payload::base64Decode(parts[3]);
    } catch (const payload::PayloadError &) {
        return false;
    }
    // CRYPTO_memcmp below reads kHashBytes from both texts, so a shorter one must not get there.
    if (expected.size() != kHashBytes)
        return false;
    const std::string actual = derive(password, salt, iterations);
    return CRYPTO_memcmp(actual.data(), expected.data(), kHashBytes) == 0;
}

void PasswordHash::spendCheckTime(std::string_view password)
{
    // The result is dropped; only the iterations matter here.
    derive(password, std::string(kSaltBytes, '\0'), kIterations);
}

} // namespace solbargo::demo
