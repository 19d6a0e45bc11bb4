/*
 * Packs the places of an item's ranked fields with its designation's word bits.
 */
#include "app/list/SearchRank.h"

namespace solbargo {

RankedFields rankedFields(std::string_view text, std::size_t referenceStart, std::size_t referenceLength,
                          std::size_t designationStart, std::size_t designationLength)
{
    // substr throws if designationStart lies beyond the text's end.
    return {std::uint32_t(referenceStart), std::uint32_t(referenceLength), std::uint32_t(designationStart),
            std::uint32_t(designationLength), wordBits(text.substr(designationStart, designationLength))};
}

} // namespace solbargo
