#pragma once

#include <QString>

#include <optional>

namespace solbargo {

// The file that keeps the login of the last customer sign-in: "SolbargoSetting.txt" in
// the user's home folder, always joined with a forward slash.
QString rememberedLoginPath();

// Replaces the file with the login alone, in the system's 8-bit encoding, without a
// byte-order mark or line break. The file is written whole or not at all. Throws
// std::runtime_error with the reason when it cannot be written.
void writeRememberedLogin(const QString &path, const QString &login);

// The login kept in the file: its lines joined with CR LF, without a final line break;
// a UTF-8 or UTF-16 byte-order mark selects that encoding, otherwise the system's 8-bit
// one is used. Nothing when there is no file or it cannot be read.
std::optional<QString> readRememberedLogin(const QString &path);

} // namespace solbargo
