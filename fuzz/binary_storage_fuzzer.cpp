// Any bytes: a dataset or a PayloadError. What is read is written and read back the same.
#include "payload/BinaryStorage.h"
#include "payload/PayloadError.h"

#include <cstdlib>

using namespace solbargo::payload;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    DataSet ds;
    try {
        ds = readBinaryStorage(std::string_view(reinterpret_cast<const char *>(data), size), "fuzz");
    } catch (const PayloadError &) {
        return 0;
    }
    for (std::size_t r = 0; r < ds.rowCount(); ++r)
        for (std::size_t c = 0; c < ds.columnCount(); ++c)
            for (auto v : {RowVersion::Original, RowVersion::Current, RowVersion::Proposed})
                (void)ds.cell(r, c, v);
    if (readBinaryStorage(writeBinaryStorage(ds), "fuzz") != ds)
        std::abort();
    return 0;
}
