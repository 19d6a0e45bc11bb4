#include "app/list/SearchRank.h"

namespace solbargo {

SearchRank searchRank(const SearchWords &words, std::string_view reference, std::string_view designation)
{
    if (words.isReference(reference))
        return SearchRank::ExactReference;
    if (words.startReference(reference))
        return SearchRank::ReferenceStart;
    if (words.wholeWordsOf(designation))
        return SearchRank::DesignationWords;
    return SearchRank::Other;
}

} // namespace solbargo
