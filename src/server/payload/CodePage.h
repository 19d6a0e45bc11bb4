#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace solbargo::payload {

// 8-bit text of dtAnsiString, dtMemo and dtHMemo columns is in the server's code page.
enum class CodePage { Windows1252, Latin1, Utf8 };

// "windows-1252" (also "cp1252", "1252"), "iso-8859-1" ("latin1", "28591"), "utf-8" ("utf8",
// "65001"); any letter case. nullopt for another name.
std::optional<CodePage> codePageFromName(std::string_view name);
// The same, throwing PayloadError for an unknown name.
CodePage requireCodePage(std::string_view name);

// Every byte decodes: the five bytes that Windows-1252 leaves undefined become the C1
// control of the same number, as Windows does; bad UTF-8 becomes U+FFFD.
std::string decodeToUtf8(std::string_view bytes, CodePage codePage);
std::u16string decodeToUtf16(std::string_view bytes, CodePage codePage);

// UTF-8 text to the code page; nullopt when a character has no byte there.
std::optional<std::string> encodeFromUtf8(std::string_view utf8, CodePage codePage);

} // namespace solbargo::payload
