/*
 * Looks up a dataset by position, checking both ends while the position is still signed, before
 * the cast to an unsigned index.
 */
#include "server/payload/TFDJSONDataSets.h"

#include <stdexcept>

namespace solbargo::payload {

const DataSet &TFDJSONDataSets::dataSet(int position) const
{
    if (position < 0 || position >= count())
        throw std::out_of_range("dataset position " + std::to_string(position) + " outside the list of "
                                + std::to_string(count()));
    return m_dataSets[static_cast<std::size_t>(position)];
}

} // namespace solbargo::payload
