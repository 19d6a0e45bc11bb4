#pragma once

#include "server/payload/CellValue.h"
#include "server/payload/Column.h"
#include "server/payload/ColumnStore.h"
#include "server/payload/Property.h"
#include "server/payload/RowList.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace solbargo::payload {

// Everything a dataset stream holds, kept so that it can be written again unchanged.
struct DataSetContent {
    std::string name; // the member name in the dataset list
    std::uint16_t version = 16;
    PropertyList manager;
    PropertyList table;
    std::vector<Column> columns;
    // Objects that a stream may leave out, and the properties of those that have some.
    bool hasConstraintList = true;
    PropertyList constraints;
    bool hasViewList = true;
    bool hasRowList = true;
    bool hasRelationList = true;
    bool hasUpdatesJournal = true;
    PropertyList journal;
    bool hasChanges = true;
    std::vector<PropertyList> changes;
    RowList rows;
    // Row versions ("records") are stored column by column: one store per column.
    std::size_t recordCount = 0;
    std::vector<ColumnStore> stores;

    bool operator==(const DataSetContent &) const = default;
};

// A decoded dataset: one table of columns and rows.
class DataSet {
public:
    DataSet() = default;
    // Throws PayloadError when the parts do not fit together.
    explicit DataSet(DataSetContent content);

    const std::string &name() const { return m_content.name; }
    void setName(std::string name) { m_content.name = std::move(name); }
    std::uint16_t version() const { return m_content.version; }
    std::string tableName() const;

    std::size_t rowCount() const { return m_content.rows.size(); }
    std::size_t columnCount() const { return m_content.columns.size(); }
    const Column &column(std::size_t index) const { return m_content.columns.at(index); }
    std::optional<std::size_t> findColumn(std::string_view name) const;
    RowInfo rowInfo(std::size_t row) const { return m_content.rows.at(row); }

    // The row's current value (Current, else Original); Null when the row has neither.
    // Unchecked for speed: row < rowCount(), column < columnCount().
    CellValue cell(std::size_t row, std::size_t column) const
    {
        return record(m_content.rows.visibleRecord(row), column);
    }
    // One version of the row; Null when the row has no such version.
    CellValue cell(std::size_t row, std::size_t column, RowVersion version) const
    {
        return record(m_content.rows.at(row).record(version), column);
    }

    const DataSetContent &content() const { return m_content; }
    std::size_t memoryBytes() const;

    bool operator==(const DataSet &) const = default;

private:
    CellValue record(std::uint32_t index, std::size_t column) const
    {
        return index == RowInfo::kNoRecord ? CellValue(Null{}) : m_content.stores[column].value(index);
    }

    DataSetContent m_content;
};

// The order in which a row stores its column values: other columns, then (version 15 on)
// parent-row references, then blob and ByteString columns, each group in column order.
std::vector<std::size_t> storedValueOrder(const std::vector<Column> &columns, std::uint16_t version);

} // namespace solbargo::payload
