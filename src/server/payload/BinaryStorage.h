#pragma once

#include "DataSet.h"
#include "Zlib.h"

#include <memory>
#include <string>
#include <string_view>

namespace solbargo::payload {

class MemoryBudget;

struct StorageReadOptions {
    std::shared_ptr<BufferPool> pool; // where the value buffers come from, when given
    MemoryBudget *budget = nullptr;   // counts the memory the values and rows take
};

// Reads a dataset saved in the binary storage format ("ADBS", stream versions 5 to 16).
// `name` is the member name the dataset had in its list. Throws PayloadError saying what is
// wrong and where (byte offset, table, row, column), BudgetExceeded when the values would
// take more memory than the budget has left.
DataSet readBinaryStorage(std::string_view bytes, std::string name = {}, const StorageReadOptions &options = {});
// The same for a stream in the buffer it was inflated into: its text and byte values stay
// there (moved together at its front), so that a dataset costs its inflated size once.
DataSet readBinaryStorage(InflatedBytes bytes, std::string name = {}, const StorageReadOptions &options = {});

// Writes the dataset in the same format and stream version. A stream read and written again
// comes out byte for byte the same, except the two padding bytes of the header (written 0).
std::string writeBinaryStorage(const DataSet &dataSet);

} // namespace solbargo::payload
