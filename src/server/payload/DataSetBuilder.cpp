/*
 * Assembles a DataSetContent step by step: the constructor fills in the table's defaults, then
 * columns are added, then rows. Columns and stores grow together, and a row adds one value to each
 * store or leaves them all as they were. The column list is therefore fixed once the first row is
 * in. The content is usable between any two calls, and build() hands a copy of it to DataSet,
 * which checks it.
 */
#include "server/payload/DataSetBuilder.h"

#include "server/payload/PayloadError.h"
#include "server/payload/Utf.h"
#include "server/payload/ValueCodec.h"

namespace solbargo::payload {

DataSetBuilder::DataSetBuilder(std::string name, std::string tableName)
{
    // Both names must be settled before `name` is moved into the content below.
    if (tableName.empty())
        tableName = name.empty() ? "FDMemTable1" : name;
    const std::u16string table = utf8ToUtf16(tableName);
    m_content.name = std::move(name);
    m_content.version = 16;
    m_content.manager = {{"UpdatesRegistry", true}};
    m_content.table = {{"Name", table},
                       {"SourceName", table},
                       {"TabID", std::int32_t{0}},
                       {"EnforceConstraints", false},
                       {"MinimumCapacity", std::int32_t{50}},
                       {"CheckNotNull", false}};
}

DataSetBuilder &DataSetBuilder::addColumn(std::string name, DataType type, int size, int precision, int scale,
                                          bool allowNull)
{
    // Records already stored would have no value in the new column's store, and DataSet refuses a
    // store whose size differs from recordCount.
    if (!m_content.rows.empty())
        throw PayloadError("column '" + name + "' added after the first row");
    if (valueLayout(type) == ValueLayout::Unsupported)
        throw PayloadError("column '" + name + "': data type " + std::string(dataTypeName(type)) + " is not supported");
    const std::u16string wide = utf8ToUtf16(name);
    Column c;
    c.name = std::move(name);
    c.dataType = type;
    c.size = size;
    c.precision = precision;
    c.scale = scale;
    PropertyList &p = c.properties;
    p.push_back({"Name", wide});
    p.push_back({"SourceName", wide});
    // Counts from 1: the column is not in the list yet, so the first one finds size 0 and gets
    // SourceID 1.
    p.push_back({"SourceID", static_cast<std::int32_t>(m_content.columns.size() + 1)});
    p.push_back({"DataType", EnumValue{std::string(dataTypeName(type))}});
    // Zero means "not given" for precision, scale and size, and leaves out both the property and
    // its Source counterpart.
    if (precision != 0)
        p.push_back({"Precision", std::int32_t{precision}});
    if (scale != 0)
        p.push_back({"Scale", std::int32_t{scale}});
    if (size != 0)
        p.push_back({"Size", std::int32_t{size}});
    const bool blob = isBlobType(type);
    if (!blob)
        p.push_back({"Searchable", true});
    if (allowNull)
        p.push_back({"AllowNull", true});
    if (blob)
        p.push_back({"BlobData", true});
    p.push_back({"Base", true});
    if (allowNull)
        p.push_back({"OAllowNull", true});
    p.push_back({"OInUpdate", true});
    p.push_back({"OInWhere", true});
    p.push_back({"OriginColName", wide});
    if (precision != 0)
        p.push_back({"SourcePrecision", std::int32_t{precision}});
    if (scale != 0)
        p.push_back({"SourceScale", std::int32_t{scale}});
    if (size != 0)
        p.push_back({"SourceSize", std::int32_t{size}});
    // Column and store are added as a pair, so that one index serves both lists.
    m_content.columns.push_back(std::move(c));
    m_content.stores.emplace_back(type);
    return *this;
}

DataSetBuilder &DataSetBuilder::addRow(std::span<const CellValue> values)
{
    const std::size_t row = m_content.rows.size();
    if (values.size() != m_content.columns.size())
        throw PayloadError("row " + std::to_string(row) + " has " + std::to_string(values.size()) + " values for "
                           + std::to_string(m_content.columns.size()) + " columns");
    for (std::size_t i = 0; i < values.size(); ++i) {
        try {
            // The undo below covers only the columns before this one, so it relies on appendCell
            // leaving its own store unchanged when it throws.
            appendCell(m_content.stores[i], m_content.columns[i], values[i]);
        } catch (const PayloadError &e) {
            // Keep the columns even: drop what this row already added.
            for (std::size_t k = 0; k < i; ++k)
                m_content.stores[k].removeLast();
            throw PayloadError("row " + std::to_string(row) + ", column '" + m_content.columns[i].name
                               + "': " + e.what());
        }
    }
    RowInfo info;
    info.rowId = static_cast<std::uint32_t>(row);
    info.stored = RowInfo::RowIdStored;
    // The record index is the count before the increment: the first row gets record 0 and
    // recordCount becomes 1.
    info.original = static_cast<std::uint32_t>(m_content.recordCount++);
    m_content.rows.push_back(info);
    // Replaced on each row, so SavePoint equals the number of rows so far: 3 after three rows.
    // Without rows the journal stays empty.
    m_content.journal = {{"SavePoint", static_cast<std::uint32_t>(m_content.rows.size())}};
    return *this;
}

DataSet DataSetBuilder::build() const
{
    return DataSet(m_content);
}

} // namespace solbargo::payload
