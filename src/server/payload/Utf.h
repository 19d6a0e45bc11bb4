#pragma once

#include <string>
#include <string_view>

namespace solbargo::payload {

// Ill-formed input (lone surrogates, bad UTF-8 sequences) becomes U+FFFD.
std::string utf16ToUtf8(std::u16string_view text);
std::u16string utf8ToUtf16(std::string_view text);
// Appends to `out`, for callers that reuse one buffer for many texts.
void appendUtf16(std::u16string &out, std::string_view utf8);
void appendUtf8(std::string &out, char32_t codePoint);
// The UTF-16 units that well-formed UTF-8 text makes, counted without converting it.
std::size_t utf16Length(std::string_view utf8);

} // namespace solbargo::payload
