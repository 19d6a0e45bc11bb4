#pragma once

#include "server/payload/CellValue.h"
#include "server/payload/DataSet.h"
#include "server/payload/Zlib.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace solbargo::payload {

class MemoryBudget;

struct StorageReadOptions {
    std::shared_ptr<BufferPool> pool; // where the value buffers come from, when given
    MemoryBudget *budget = nullptr; // counts the memory the values and rows take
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

class DataSetBuilder;

// Writes a dataset in the same format as its rows come, without keeping them: a server
// streams a query's rows straight into it. The stream is byte for byte what
// writeBinaryStorage gives for the builder's dataset with the same rows added.
class BinaryStorageStream {
public:
    // The dataset's columns, as declared on a builder that has no row yet. The stream is
    // written into `storage` (its content dropped, its capacity kept): a caller that writes
    // many streams hands back the one finish() gave, and touches no fresh memory.
    explicit BinaryStorageStream(const DataSetBuilder &columns, std::string storage = {});
    ~BinaryStorageStream();

    // One value per column, in column order; throws PayloadError naming the row and column
    // when a value does not fit its column (nothing of that row is written then).
    void addRow(std::span<const CellValue> values);
    std::size_t rowCount() const;
    // The whole stream; the object is spent.
    std::string finish();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace solbargo::payload
