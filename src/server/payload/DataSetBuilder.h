#pragma once

#include "server/payload/CellValue.h"
#include "server/payload/DataSet.h"

#include <initializer_list>
#include <span>
#include <string>

namespace solbargo::payload {

// Builds a dataset from scratch, stored as a server writes it: stream version 16, the
// manager, table and column properties seen in real files, each row stored with its RowID
// and an Original version.
class DataSetBuilder {
public:
    // `tableName` defaults to `name`, or "FDMemTable1" when that is empty.
    explicit DataSetBuilder(std::string name, std::string tableName = {});

    // Size is in characters for strings; precision and scale for decimals.
    DataSetBuilder &addColumn(std::string name, DataType type, int size = 0, int precision = 0, int scale = 0,
                              bool allowNull = true);
    // One value per column, in column order; throws PayloadError naming the row and column
    // when a value does not fit its column.
    DataSetBuilder &addRow(std::span<const CellValue> values);
    DataSetBuilder &addRow(std::initializer_list<CellValue> values)
    {
        return addRow(std::span<const CellValue>(values.begin(), values.size()));
    }

    std::size_t rowCount() const { return m_content.rows.size(); }
    // The dataset so far, stored as a server stores it.
    const DataSetContent &content() const { return m_content; }
    DataSet build() const;

private:
    DataSetContent m_content;
};

} // namespace solbargo::payload
