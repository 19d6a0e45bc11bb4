#pragma once

#include <QString>

namespace solbargo {

// Article families of the category tiles, rising in reading order; every other family
// falls under "Autres", which has no number of its own.
namespace family {
inline constexpr int NetworkCable = 989;
inline constexpr int FibreOptics = 990;
inline constexpr int Electrical = 992;
inline constexpr int Audiovisual = 994;
inline constexpr int Connectivity = 995;
inline constexpr int Multimedia = 996;
inline constexpr int Network = 997;
inline constexpr int VideoSurveillance = 2144;
inline constexpr int Others = 0;
} // namespace family

// The condition on the article family that the server adds to its own query for a tile:
// "and (F_Article.CL_No1 in (<family>))", or for "Autres" the families of no other tile.
QString categoryCriteria(int family);

} // namespace solbargo
