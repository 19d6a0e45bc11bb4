#pragma once

#include "server/payload/CellValue.h"
#include "server/payload/Column.h"
#include "server/payload/ColumnStore.h"
#include "server/payload/PayloadError.h"

#include <cstdint>
#include <string>

namespace solbargo::payload {

// One value of a record written straight into a stream, as the stored layout has it: the
// column's number, the value's length where the layout has one, then its bytes. A null
// writes nothing; an empty text or byte string writes its column and a zero length.
class StoredValueWriter {
public:
    StoredValueWriter(std::string &out, std::uint16_t column, DataType type)
        : m_out(out),
          m_column(column),
          m_layout(valueLayout(type)),
          m_width(static_cast<std::uint8_t>(fixedValueSize(type)))
    {
    }

    void appendNull() { }
    void appendFixed(const char *data)
    {
        putColumn();
        m_out.append(data, m_width);
    }
    void appendVariable(const char *data, std::size_t size)
    {
        if (m_layout == ValueLayout::WideText)
            size &= ~std::size_t(1); // whole UTF-16 units only
        if (size > UINT32_MAX)
            throw PayloadError("a value of more than 4 GiB");
        putColumn();
        if (m_layout == ValueLayout::Bcd) {
            m_out.push_back(static_cast<char>(size));
        } else {
            const auto length = static_cast<std::uint32_t>(size);
            m_out.append(reinterpret_cast<const char *>(&length), 4);
        }
        m_out.append(data, size);
    }

private:
    void putColumn() { m_out.append(reinterpret_cast<const char *>(&m_column), 2); }

    std::string &m_out;
    std::uint16_t m_column;
    ValueLayout m_layout;
    std::uint8_t m_width;
};

// Appends `value` to `store` in the stored form of the column's type. Numbers convert when
// exact (an int64 into a dtInt16 column if it fits, a Decimal into dtCurrency with at most 4
// decimals); anything else throws PayloadError saying why, without a position.
void appendCell(ColumnStore &store, const Column &column, const CellValue &value);
void appendCell(StoredValueWriter &record, const Column &column, const CellValue &value);

// The kind of value a column of this type takes, for messages ("a whole number", "text").
std::string_view expectedValue(DataType type);

} // namespace solbargo::payload
