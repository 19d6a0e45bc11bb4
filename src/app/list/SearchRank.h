#pragma once

#include "app/list/SearchWords.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace solbargo {

constexpr std::size_t SearchRankCount = 4;

// Where an item's reference and designation lie in its folded search text, and the bits of
// its designation's words (wordBits): made once with the text, so that ranking the item
// seldom reads more of the text than finding it does.
struct RankedFields {
    std::uint32_t referenceStart = 0;
    std::uint32_t referenceLength = 0;
    std::uint32_t designationStart = 0;
    std::uint32_t designationLength = 0;
    std::uint64_t designationWords = 0;
};
RankedFields rankedFields(std::string_view text, std::size_t referenceStart, std::size_t referenceLength,
                          std::size_t designationStart, std::size_t designationLength);

// SearchWords::rank of an item from its search text and those fields.
inline std::optional<SearchRank> findAndRank(const SearchWords &words, std::string_view text,
                                             const RankedFields &fields)
{
    return words.rank(text, text.substr(fields.referenceStart, fields.referenceLength),
                      text.substr(fields.designationStart, fields.designationLength), fields.designationWords);
}

// Puts the items in the order of their ranks (ranks[i] is that of items[i]), keeping their
// order within each rank.
template <typename Item> void orderByRank(std::vector<Item> &items, const std::vector<SearchRank> &ranks)
{
    // All of one rank (often, as when one letter is typed): in order already.
    if (std::all_of(ranks.begin(), ranks.end(), [&ranks](SearchRank rank) { return rank == ranks.front(); }))
        return;
    // A pass per rank present: plain loops, quicker than counting and scattering.
    std::vector<Item> ordered;
    ordered.reserve(items.size());
    for (std::size_t r = 0; r < SearchRankCount; ++r) {
        const SearchRank rank = SearchRank(r);
        if (std::find(ranks.begin(), ranks.end(), rank) == ranks.end())
            continue;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (ranks[i] == rank)
                ordered.push_back(std::move(items[i]));
        }
    }
    items = std::move(ordered);
}

} // namespace solbargo
