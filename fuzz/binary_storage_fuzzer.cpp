// Any bytes: a dataset or a PayloadError. What is read is written and read back the same,
// whether its buffers come from a pool and its memory is counted or not, and whether its
// values are copied or left in the buffer the stream lies in.
#include "server/payload/BinaryStorage.h"
#include "server/payload/MemoryBudget.h"
#include "server/payload/PayloadError.h"

#include <cstdlib>

using namespace solbargo::payload;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const auto pool = std::make_shared<BufferPool>(std::size_t(64) << 20);
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    DataSet ds;
    try {
        MemoryBudget budget(std::size_t(64) << 20);
        ds = readBinaryStorage(bytes, "fuzz", {pool, &budget});
    } catch (const PayloadError &) {
        return 0;
    }
    for (std::size_t r = 0; r < ds.rowCount(); ++r)
        for (std::size_t c = 0; c < ds.columnCount(); ++c)
            for (auto v : {RowVersion::Original, RowVersion::Current, RowVersion::Proposed})
                (void)ds.cell(r, c, v);
    RawBuffer inPlace(pool);
    inPlace.append(bytes.data(), bytes.size());
    if (readBinaryStorage(InflatedBytes(std::move(inPlace)), "fuzz", {pool}) != ds
        || readBinaryStorage(bytes, "fuzz") != ds || readBinaryStorage(writeBinaryStorage(ds), "fuzz") != ds)
        std::abort();
    return 0;
}
