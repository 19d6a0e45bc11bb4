#pragma once

#include <QRgb>

// The named colours of the design: the usual web colours of the same names.
namespace solbargo::colour {

inline constexpr QRgb Yellow = 0xFFFFFF00;
inline constexpr QRgb Aqua = 0xFF00FFFF;
inline constexpr QRgb White = 0xFFFFFFFF;
inline constexpr QRgb Antiquewhite = 0xFFFAEBD7;
inline constexpr QRgb Crimson = 0xFFDC143C;
inline constexpr QRgb Beige = 0xFFF5F5DC;
inline constexpr QRgb Lemonchiffon = 0xFFFFFACD;
inline constexpr QRgb Aquamarine = 0xFF7FFFD4;
inline constexpr QRgb Lightyellow = 0xFFFFFFE0;
inline constexpr QRgb Chartreuse = 0xFF7FFF00;
inline constexpr QRgb Orange = 0xFFFFA500;
// The web-site caption's own green, written xFFA4D603 in the design.
inline constexpr QRgb WebSiteGreen = 0xFFA4D603;

} // namespace solbargo::colour
