#pragma once

#include "DataSet.h"

#include <string>
#include <string_view>

namespace solbargo::payload {

// Reads a dataset saved in the binary storage format ("ADBS", stream versions 5 to 16).
// `name` is the member name the dataset had in its list. Throws PayloadError saying what is
// wrong and where (byte offset, table, row, column).
DataSet readBinaryStorage(std::string_view bytes, std::string name = {});

// Writes the dataset in the same format and stream version. A stream read and written again
// comes out byte for byte the same, except the two padding bytes of the header (written 0).
std::string writeBinaryStorage(const DataSet &dataSet);

} // namespace solbargo::payload
