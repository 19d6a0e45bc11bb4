/*
 * Checks a Base64 codec and a zlib wrapper: good input must survive the round trip, and bad input
 * must be refused with a known text. Generated sample bytes serve both parts, so line lengths and
 * caps can be worked out by hand. For zlib, one good stream is damaged in several ways, and
 * errorOf supplies the text of the refusal.
 */
#include "server/payload/Base64.h"
#include "server/payload/PayloadError.h"
#include "server/payload/Zlib.h"

#include "tests/support/ErrorText.h"

#include <gtest/gtest.h>

using namespace solbargo::payload;

using solbargo::testing::errorOf;

namespace {

// Byte i is (i * 131 + i / 7) mod 256, so i = 1 gives 131 and i = 7 gives 918 mod 256 = 150. The
// pattern is the same on every run and repeats after 1792 bytes.
std::string sampleBytes(std::size_t n)
{
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>((i * 131 + i / 7) & 0xFF);
    return s;
}

} // namespace

TEST(Base64, KnownTextsBothWays)
{
    // The last input holds a zero byte, so its length is given. FB FF 00 splits into 62, 63, 60
    // and 0, which covers '+' and '/'.
    const struct {
        std::string_view bytes, text;
    } cases[] = {{"", ""},        {"f", "Zg=="},        {"fo", "Zm8="},
                 {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {std::string_view("\xFB\xFF\x00", 3), "+/8A"}};
    for (const auto &c : cases) {
        EXPECT_EQ(base64Encode(c.bytes), c.text);
        EXPECT_EQ(base64Decode(c.text), c.bytes);
    }
}

TEST(Base64, LinesOf76WithCrLfAndTheirWhiteSpaceSkipped)
{
    const std::string bytes = sampleBytes(1000);
    const std::string text = base64Encode(bytes);
    std::size_t start = 0;
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", start)) {
        EXPECT_EQ(at - start, 76u);
        start = at + 2;
    }
    EXPECT_EQ(text.size() - start, 1336u % 76u); // 1000 bytes -> 1336 characters, the last line shorter
    EXPECT_EQ(base64Decode(text), bytes);
    EXPECT_EQ(base64Encode(bytes, false).find('\r'), std::string::npos);
    EXPECT_EQ(base64Decode(" Zm9v\r\n Yg= =\n"), "foob");
    // Exactly one full line: no break after it.
    EXPECT_EQ(base64Encode(sampleBytes(57)).find('\r'), std::string::npos);
}

TEST(Base64, BadTextNamesTheOffset)
{
    // In Zm9vYh== the h stands for 33, binary 100001. A single byte needs only its top two bits,
    // so the leftover 0001 is refused.
    const struct {
        std::string_view text, message;
    } cases[] = {
        {"Zm9v!Yg==", "character 0x21 is not Base64 at offset 4"},
        {"Zm9vY", "text ends inside a group at offset 5"},
        {"Zm9=v", "data after the padding at offset 4"},
        {"Zg===", "too much padding at offset 4"},
        {"Z===", "padding too early at offset 1"},
        {"Zm9vYh==", "non-zero bits in the last group at offset 6"},
        {"Zg=", "padding does not complete the group at offset 3"},
        {"Zm9v\xC3\xA9", "character 0xC3 is not Base64 at offset 4"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(errorOf([&] { base64Decode(c.text); }), "invalid Base64: " + std::string(c.message)) << c.text;
}

TEST(Zlib, DeflatesAtTheDefaultLevelAndInflatesBack)
{
    const std::string bytes = sampleBytes(300000);
    const std::string z = deflateDefault(bytes);
    // The next lines index z, so a shorter result must stop the test here.
    ASSERT_GE(z.size(), 2u);
    EXPECT_EQ(static_cast<unsigned char>(z[0]), 0x78);
    EXPECT_EQ(static_cast<unsigned char>(z[1]), 0x9C);
    EXPECT_EQ(inflateCapped(z, bytes.size()).view(), bytes);
    // Highly compressible: about a thousand times.
    const std::string zeros(5'000'000, '\0');
    EXPECT_EQ(inflateCapped(deflateDefault(zeros), 10'000'000).view(), zeros);
    EXPECT_EQ(inflateCapped(deflateDefault(zeros), zeros.size()).view(), zeros) << "a cap of exactly the size";
    EXPECT_EQ(inflateCapped(deflateDefault(""), 0).view(), "");
}

TEST(Zlib, BrokenStreamsAndTheCap)
{
    const std::string bytes = sampleBytes(100000);
    const std::string z = deflateDefault(bytes);
    std::string corrupt = z;
    corrupt[z.size() / 2] = static_cast<char>(corrupt[z.size() / 2] ^ 0x55);
    std::string badChecksum = z;
    // The last byte belongs to the Adler-32 checksum, so the mismatch shows only after the data
    // has been inflated.
    badChecksum.back() = static_cast<char>(badChecksum.back() ^ 1);
    // A zlib header must be a multiple of 31: 0x789C is, 0x789D is not. A lone x is 0x78, a good
    // first byte, so it counts as cut short.
    const struct {
        std::string input;
        std::size_t cap;
        std::string message;
    } cases[] = {
        {z.substr(0, z.size() / 2), 1 << 20, "truncated zlib stream"},
        {z.substr(0, z.size() - 1), 1 << 20, "truncated zlib stream"},
        {"x", 1 << 20, "truncated zlib stream"},
        {corrupt, 1 << 20, "corrupt zlib stream"},
        {badChecksum, 1 << 20, "corrupt zlib stream: incorrect data check"},
        {"\x78\x9D" + z.substr(2), 1 << 20, "corrupt zlib stream: incorrect header check"},
        {z + "junk", 1 << 20, "4 bytes after the end of the zlib stream"},
        {z, bytes.size() - 1, "dataset larger than 99999 bytes once inflated"},
    };
    for (const auto &c : cases) {
        const std::string message = errorOf([&] { inflateCapped(c.input, c.cap); });
        // Only the start is compared, since the corrupt case leaves open which detail follows.
        EXPECT_EQ(message.substr(0, c.message.size()), c.message) << message;
    }
}
