#pragma once

#include "app/list/SearchWords.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace solbargo {

// Where an item found by a search stands: the items of the first rank come first.
enum class SearchRank : std::uint8_t {
    ExactReference, // the whole text typed is its reference
    ReferenceStart, // its reference starts with one of the words
    DesignationWords, // every word is a whole word of its designation
    Other,
};
constexpr std::size_t SearchRankCount = 4;

// The rank of an item the words found, from its folded reference and designation.
SearchRank searchRank(const SearchWords &words, std::string_view reference, std::string_view designation);

// Puts the items in the order of their ranks (ranks[i] is that of items[i]), keeping their
// order within each rank.
template <typename Item> void orderByRank(std::vector<Item> &items, const std::vector<SearchRank> &ranks)
{
    std::array<std::size_t, SearchRankCount + 1> starts{};
    for (const SearchRank rank : ranks)
        ++starts[std::size_t(rank) + 1];
    for (std::size_t r = 1; r < starts.size(); ++r)
        starts[r] += starts[r - 1];
    std::vector<Item> ordered(items.size());
    for (std::size_t i = 0; i < items.size(); ++i)
        ordered[starts[std::size_t(ranks[i])]++] = std::move(items[i]);
    items = std::move(ordered);
}

} // namespace solbargo
