#include "SqlDataSet.h"

#include "json/JsonValue.h"
#include "payload/BinaryStorage.h"
#include "payload/DataSetBuilder.h"
#include "payload/DataSetList.h"

#include <vector>

namespace solbargo::demo {

std::string encodeDataSetList(SqlStatement &statement, const std::string &name, std::span<const SqlColumn> columns)
{
    using payload::DataType;
    payload::DataSetBuilder declared(name);
    for (const SqlColumn &c : columns)
        declared.addColumn(c.name, c.type, c.size, c.precision, c.scale);
    // Each worker writes its streams into the same storage, which stays with it.
    thread_local std::string storage;
    payload::BinaryStorageStream stream(declared, std::move(storage));

    std::vector<payload::CellValue> row(columns.size());
    while (statement.step()) {
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const int col = int(i);
            if (statement.isNull(col)) {
                row[i] = payload::Null{};
                continue;
            }
            switch (columns[i].type) {
            case DataType::dtInt32: row[i] = statement.integer(col); break;
            case DataType::dtDouble: row[i] = double(statement.integer(col)) / 10'000.0; break;
            case DataType::dtFmtBCD: row[i] = payload::Decimal::fromScaled(statement.integer(col), kAmountScale); break;
            default: row[i] = payload::WideText{statement.text16(col)}; break;
            }
        }
        stream.addRow(row);
    }
    storage = stream.finish();
    std::vector<payload::EncodedDataSet> list;
    list.push_back({name, payload::encodeBinaryStorage(storage)});
    return json::write(payload::writeDataSetList(std::move(list)));
}

} // namespace solbargo::demo
