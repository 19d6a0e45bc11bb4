/*
 * Takes over decoded table content and answers questions about it. The constructor refuses parts
 * that don't fit: a store must have its column's type and recordCount values, and row versions
 * must point to existing records. The unchecked cell reads of the class rest on that check.
 */
#include "server/payload/DataSet.h"

#include "server/payload/PayloadError.h"
#include "server/payload/Utf.h"

namespace solbargo::payload {

DataSet::DataSet(DataSetContent content) : m_content(std::move(content))
{
    const auto &c = m_content;
    if (c.stores.size() != c.columns.size())
        throw PayloadError("dataset has " + std::to_string(c.columns.size()) + " columns but "
                           + std::to_string(c.stores.size()) + " value stores");
    for (std::size_t i = 0; i < c.columns.size(); ++i) {
        if (c.stores[i].type() != c.columns[i].dataType || c.stores[i].size() != c.recordCount)
            throw PayloadError("values of column '" + c.columns[i].name + "' do not match the column");
    }
    // Rows stored alike hold their own record each: only their number needs checking.
    const std::size_t listed = c.rows.alike() ? 0 : c.rows.size();
    // With 5 records and 6 rows stored alike, rows 0 to 4 have a record, so the message names row
    // 5.
    if (c.rows.alike() && c.rows.size() > c.recordCount)
        throw PayloadError("row " + std::to_string(c.recordCount) + " refers to a missing row version");
    for (std::size_t r = 0; r < listed; ++r) {
        for (auto v : {RowVersion::Original, RowVersion::Current, RowVersion::Proposed}) {
            const auto rec = c.rows[r].record(v);
            if (rec != RowInfo::kNoRecord && rec >= c.recordCount)
                throw PayloadError("row " + std::to_string(r) + " refers to a missing row version");
        }
    }
}

std::string DataSet::tableName() const
{
    return utf16ToUtf8(stringProperty(m_content.table, "Name"));
}

std::optional<std::size_t> DataSet::findColumn(std::string_view name) const
{
    for (std::size_t i = 0; i < m_content.columns.size(); ++i)
        if (m_content.columns[i].name == name)
            return i;
    return std::nullopt;
}

std::size_t DataSet::memoryBytes() const
{
    std::size_t total = sizeof *this + m_content.rows.memoryBytes();
    const RawBuffer *arena = nullptr; // the columns share one
    for (const auto &s : m_content.stores) {
        total += sizeof s + s.memoryBytes();
        // Comparing with the arena counted last adds a shared arena of 1000 bytes once, not once
        // per column. Stores without an arena are passed over.
        if (s.arena() && s.arena().get() != arena) {
            arena = s.arena().get();
            total += arena->size();
        }
    }
    return total;
}

std::vector<std::size_t> storedValueOrder(const std::vector<Column> &columns, std::uint16_t version)
{
    std::vector<std::size_t> order;
    order.reserve(columns.size());
    auto group = [&](int g) {
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const DataType t = columns[i].dataType;
            // For a blob, a parent-row reference and an integer column, version 15 gives the order
            // 2, 1, 0. Version 14 keeps the reference in the first group, which gives 1, 2, 0.
            const int mine = isStoredLast(t) ? 2 : (version >= 15 && t == DataType::dtParentRowRef) ? 1 : 0;
            if (mine == g)
                order.push_back(i);
        }
    };
    group(0);
    group(1);
    group(2);
    return order;
}

} // namespace solbargo::payload
