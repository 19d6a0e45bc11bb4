#pragma once

#include <QString>

namespace solbargo {

// Hands web addresses to the desktop's default application for them.
namespace UrlLauncher {

// Passes the address on as it is, does not wait for the application that opens it, and
// ignores a failure: the user simply sees nothing open.
void open(const QString &address);

} // namespace UrlLauncher

} // namespace solbargo
