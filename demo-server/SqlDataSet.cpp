/*
 * Turns the rows of an SQL statement into the JSON text of a dataset list. Each cell is read by
 * its declared column type and added row by row to a binary stream; the finished stream is encoded
 * and wrapped as a list with one entry. The stream's buffer is borrowed from a small mutex-guarded
 * pool and handed back once it has been encoded.
 */
#include "SqlDataSet.h"

#include "server/json/JsonValue.h"
#include "server/payload/BinaryStorage.h"
#include "server/payload/DataSetBuilder.h"
#include "server/payload/DataSetList.h"
#include "server/payload/Utf.h"

#include <mutex>
#include <vector>

namespace solbargo::demo {
namespace {

// The storage that streams are written into, shared by the workers: a large list then
// writes over memory already in use instead of touching fresh pages, whichever worker
// builds it.
class StreamStorage {
public:
    static std::string take()
    {
        std::lock_guard lock(mutex());
        std::vector<std::string> &free = kept();
        if (free.empty())
            return {};
        std::string storage = std::move(free.back());
        free.pop_back();
        return storage;
    }
    static void giveBack(std::string storage)
    {
        // At most two buffers of up to 64 MiB each wait here, so idle memory stays within 128 MiB;
        // a larger or a third one is freed.
        constexpr std::size_t kKept = 2, kLargest = 64u << 20;
        if (storage.capacity() > kLargest)
            return;
        std::lock_guard lock(mutex());
        if (kept().size() < kKept)
            kept().push_back(std::move(storage));
    }

private:
    static std::mutex &mutex()
    {
        static std::mutex m;
        return m;
    }
    static std::vector<std::string> &kept()
    {
        static std::vector<std::string> v;
        return v;
    }
};

} // namespace

std::string encodeDataSetList(SqlStatement &statement, const std::string &name, std::span<const SqlColumn> columns)
{
    using payload::DataType;
    payload::DataSetBuilder declared(name);
    for (const SqlColumn &c : columns)
        declared.addColumn(c.name, c.type, c.size, c.precision, c.scale);
    payload::BinaryStorageStream stream(declared, StreamStorage::take());

    std::vector<payload::CellValue> row(columns.size());
    std::vector<std::u16string> texts(columns.size()); // one buffer per column, reused row after row
    while (statement.step()) {
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const int col = int(i);
            // NULL has to be tested first: SQLite reads it as 0 or as empty text, which would pass
            // for a real value.
            if (statement.isNull(col)) {
                row[i] = payload::Null{};
                continue;
            }
            switch (columns[i].type) {
            case DataType::dtInt32: row[i] = statement.integer(col); break;
            // A stored 12500 becomes 1.25 here; the dtFmtBCD case below hands over 12500 with
            // scale 4 instead, without a detour through floating point.
            case DataType::dtDouble: row[i] = double(statement.integer(col)) / 10'000.0; break;
            case DataType::dtFmtBCD: row[i] = payload::Decimal::fromScaled(statement.integer(col), kAmountScale); break;
            default:
                texts[i].clear();
                payload::appendUtf16(texts[i], statement.utf8(col));
                row[i] = payload::WideText{texts[i]};
                break;
            }
        }
        stream.addRow(row);
    }
    std::string storage = stream.finish();
    std::vector<payload::EncodedDataSet> list;
    list.push_back({name, payload::encodeBinaryStorage(storage)});
    // The buffer may go back only after the encoding has read it, since another worker can take it
    // at once. An exception before this line frees it, and take() then starts from an empty
    // string.
    StreamStorage::giveBack(std::move(storage));
    return json::write(payload::writeDataSetList(std::move(list)));
}

} // namespace solbargo::demo
