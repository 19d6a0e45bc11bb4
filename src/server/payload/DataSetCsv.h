#pragma once

#include "server/payload/DataSetJson.h"

#include <string>

namespace solbargo::payload {

// Each dataset as CSV (RFC 4180: CR LF line ends, fields quoted when they hold a comma,
// quote or line break): a header row of column names, then the current values in the text
// forms of the JSON form (null is an empty field). Datasets follow one another, separated
// by a blank line.
std::string dataSetsToCsv(const TFDJSONDataSets &list, const DataSetJsonOptions &options = {});
// The same, written a few rows at a time.
void writeDataSetsCsv(const TFDJSONDataSets &list, const TextSink &sink, const DataSetJsonOptions &options = {});

} // namespace solbargo::payload
