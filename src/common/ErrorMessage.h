#pragma once

#include <QString>

#include <exception>

namespace solbargo {

// The text an error gives the user: its own message, or a French word when it has none.
QString errorMessage(std::exception_ptr error);

} // namespace solbargo
