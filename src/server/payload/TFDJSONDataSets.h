#pragma once

#include "server/payload/DataSet.h"

#include <string>
#include <vector>

namespace solbargo::payload {

// A list of named datasets, as a remote method returns it.
class TFDJSONDataSets {
public:
    TFDJSONDataSets() = default;
    explicit TFDJSONDataSets(std::vector<DataSet> dataSets) : m_dataSets(std::move(dataSets)) { }

    int count() const { return static_cast<int>(m_dataSets.size()); }
    // Throws std::out_of_range for a position outside 0 .. count() - 1.
    const DataSet &dataSet(int position) const;
    std::string name(int position) const { return dataSet(position).name(); }
    const std::vector<DataSet> &dataSets() const { return m_dataSets; }

private:
    std::vector<DataSet> m_dataSets;
};

} // namespace solbargo::payload
