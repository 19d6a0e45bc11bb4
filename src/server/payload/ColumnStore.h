#pragma once

#include "CellValue.h"
#include "DataType.h"
#include "RawBuffer.h"

#include <bit>
#include <cstring>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace solbargo::payload {

// Text and fixed values are copied as little-endian bytes.
static_assert(std::endian::native == std::endian::little, "the stored layout is little-endian");

// The values of one column for every stored row version ("record"), as stored: fixed-size
// values side by side, variable ones in one buffer with offsets, a null flag per record.
class ColumnStore {
public:
    explicit ColumnStore(DataType type);

    DataType type() const { return m_type; }
    std::size_t size() const { return m_nulls.size(); }
    bool isNull(std::size_t record) const { return m_nulls[record] != 0; }
    CellValue value(std::size_t record) const;
    // The stored bytes of a value without its length prefix (UTF-16LE for wide text);
    // empty for null.
    std::string_view bytes(std::size_t record) const;

    void appendNull();
    // fixedValueSize(type()) bytes.
    void appendFixed(const char *data)
    {
        m_nulls.push_back(0);
        char *to = m_bytes.extend(m_width);
        // Constant sizes let the copy be a single move.
        switch (m_width) {
        case 2: std::memcpy(to, data, 2); break;
        case 4: std::memcpy(to, data, 4); break;
        case 8: std::memcpy(to, data, 8); break;
        default: std::memcpy(to, data, m_width); break;
        }
    }
    // Variable layouts; wide text takes an even byte count of UTF-16LE.
    void appendVariable(const char *data, std::size_t size);
    // Drops the last record (a row that failed half-way).
    void removeLast();
    // Room for `records` more records, of `variableBytes` more bytes for variable layouts.
    void reserve(std::size_t records, std::size_t variableBytes);
    // Bytes of values stored so far (fixed or variable).
    std::size_t valueBytes() const { return m_bytes.size() + m_wide.size() * 2; }
    std::size_t memoryBytes() const;

    bool operator==(const ColumnStore &) const = default;

private:
    DataType m_type;
    ValueLayout m_layout;
    std::uint8_t m_width;
    std::vector<std::uint8_t> m_nulls;
    RawBuffer m_bytes;               // fixed values, or the variable bytes
    std::u16string m_wide;           // wide text
    std::vector<std::uint32_t> m_offsets; // variable layouts: start of each record, then the end
};

} // namespace solbargo::payload
