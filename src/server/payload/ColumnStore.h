#pragma once

#include "server/payload/CellValue.h"
#include "server/payload/DataType.h"
#include "server/payload/RankedBits.h"
#include "server/payload/RawBuffer.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace solbargo::payload {

// Text and fixed values are copied as little-endian bytes.
static_assert(std::endian::native == std::endian::little, "the stored layout is little-endian");

// The values of one column for every stored row version ("record"), as stored. Only values
// with bytes take room: fixed-size values side by side, variable ones in a buffer with their
// start and end. A null or empty value costs one bit, so that a stream of empty rows cannot
// claim more memory than its values do (a second bit per record only in a column that holds
// both nulls and empty values).
//
// The variable bytes are the store's own, or, for a stream read where it was inflated, in
// that buffer (the arena), which every column of the dataset shares.
class ColumnStore {
public:
    explicit ColumnStore(DataType type, const std::shared_ptr<BufferPool> &pool = {},
                         std::shared_ptr<const RawBuffer> arena = {});

    DataType type() const { return m_type; }
    std::size_t size() const { return m_filled.size(); }
    bool isNull(std::size_t record) const
    {
        if (m_filled.test(record))
            return false;
        return m_unfilled == Unfilled::Both ? !m_empty.test(record) : m_unfilled == Unfilled::Null;
    }
    CellValue value(std::size_t record) const;
    // The stored bytes of a value without its length prefix (UTF-16LE for wide text);
    // empty for null.
    std::string_view bytes(std::size_t record) const;

    void appendNull() { appendUnfilled(Unfilled::Null); }
    // fixedValueSize(type()) bytes.
    void appendFixed(const char *data)
    {
        m_filled.push(true);
        if (m_unfilled == Unfilled::Both)
            m_empty.push(false);
        char *to = m_bytes.extend(m_width);
        m_valueBytes += m_width;
        // Constant sizes let the copy be a single move.
        switch (m_width) {
        case 2: std::memcpy(to, data, 2); break;
        case 4: std::memcpy(to, data, 4); break;
        case 8: std::memcpy(to, data, 8); break;
        default: std::memcpy(to, data, m_width); break;
        }
    }
    // Variable layouts, own bytes; wide text takes an even byte count of UTF-16LE.
    void appendVariable(const char *data, std::size_t size);
    // Variable layouts, bytes already in the arena (wide text at an even start).
    void appendPlaced(std::size_t start, std::size_t size)
    {
        if (size == 0)
            appendUnfilled(Unfilled::Empty);
        else
            appendSpan(start, size);
    }
    // The buffer the variable values are in when it is shared: counted once per dataset.
    const std::shared_ptr<const RawBuffer> &arena() const { return m_arena; }
    // Copies the values that are in the arena to the end of `to` and makes the spans point
    // there: once every column has done so, `to` can take the arena's place.
    void copyArenaValuesTo(RawBuffer &to);
    // Drops the last record (a row that failed half-way).
    void removeLast();
    // Room for `records` more records holding `valueBytes` more bytes of values.
    void reserve(std::size_t records, std::size_t valueBytes);
    // Bytes of values stored so far (fixed or variable).
    std::size_t valueBytes() const { return m_valueBytes; }
    std::size_t memoryBytes() const;

    // Same type and, record by record, the same values.
    bool operator==(const ColumnStore &other) const;

private:
    // What the records without bytes are: none yet, all null, all empty values, or both
    // (then m_empty tells them apart).
    enum class Unfilled : std::uint8_t { None, Null, Empty, Both };

    void appendUnfilled(Unfilled kind);
    void appendSpan(std::size_t start, std::size_t size)
    {
        m_filled.push(true);
        if (m_unfilled == Unfilled::Both)
            m_empty.push(false);
        const std::uint32_t span[2] = {static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(start + size)};
        std::memcpy(m_spans.extend(8), span, 8);
        m_valueBytes += size;
    }
    // Start and end of the value of a record that has bytes, in m_bytes or the arena.
    std::pair<std::size_t, std::size_t> span(std::size_t record) const;
    const char *variableBytes() const { return m_arena ? m_arena->data() : m_bytes.data(); }

    DataType m_type;
    ValueLayout m_layout;
    std::uint8_t m_width;
    Unfilled m_unfilled = Unfilled::None;
    RankedBits m_filled; // a bit per record: the value has bytes
    RankedBits m_empty; // with Unfilled::Both, a bit per record: an empty value, not a null
    RawBuffer m_bytes; // the bytes of the values that have some, in record order (own bytes)
    RawBuffer m_spans; // variable layouts: uint32 start and end of each of those values
    std::shared_ptr<const RawBuffer> m_arena;
    std::size_t m_valueBytes = 0;
};

} // namespace solbargo::payload
