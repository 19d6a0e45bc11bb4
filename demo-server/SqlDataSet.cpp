#include "SqlDataSet.h"

#include "payload/DataSetBuilder.h"

#include <vector>

namespace solbargo::demo {

payload::DataSet readDataSet(SqlStatement &statement, const std::string &name, std::span<const SqlColumn> columns)
{
    using payload::DataType;
    payload::DataSetBuilder builder(name);
    for (const SqlColumn &c : columns)
        builder.addColumn(c.name, c.type, c.size, c.precision, c.scale);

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
        builder.addRow(row);
    }
    return builder.build();
}

} // namespace solbargo::demo
