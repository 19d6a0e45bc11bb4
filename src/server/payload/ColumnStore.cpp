#include "ColumnStore.h"

#include "NumberBytes.h"

#include <cstring>

namespace solbargo::payload {
namespace {

template <typename T>
T load(const char *p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

} // namespace

ColumnStore::ColumnStore(DataType type)
    : m_type(type), m_layout(valueLayout(type)), m_width(static_cast<std::uint8_t>(fixedValueSize(type)))
{
    if (m_layout != ValueLayout::Fixed)
        m_offsets.push_back(0);
}

void ColumnStore::appendNull()
{
    m_nulls.push_back(1);
    if (m_layout == ValueLayout::Fixed)
        std::memset(m_bytes.extend(m_width), 0, m_width);
    else
        m_offsets.push_back(m_offsets.back());
}

void ColumnStore::appendVariable(const char *data, std::size_t size)
{
    m_nulls.push_back(0);
    if (m_layout == ValueLayout::WideText) {
        const std::size_t start = m_wide.size();
        m_wide.resize(start + size / 2);
        std::memcpy(m_wide.data() + start, data, size & ~std::size_t(1));
        m_offsets.push_back(static_cast<std::uint32_t>(m_wide.size()));
    } else {
        m_bytes.append(data, size);
        m_offsets.push_back(static_cast<std::uint32_t>(m_bytes.size()));
    }
}

void ColumnStore::removeLast()
{
    m_nulls.pop_back();
    if (m_layout == ValueLayout::Fixed) {
        m_bytes.shrink(m_bytes.size() - m_width);
        return;
    }
    m_offsets.pop_back();
    if (m_layout == ValueLayout::WideText)
        m_wide.resize(m_offsets.back());
    else
        m_bytes.shrink(m_offsets.back());
}

void ColumnStore::reserve(std::size_t records, std::size_t variableBytes)
{
    m_nulls.reserve(m_nulls.size() + records);
    if (m_layout == ValueLayout::Fixed) {
        m_bytes.reserve(m_bytes.size() + records * m_width);
        return;
    }
    m_offsets.reserve(m_offsets.size() + records);
    if (m_layout == ValueLayout::WideText)
        m_wide.reserve(m_wide.size() + variableBytes / 2);
    else
        m_bytes.reserve(m_bytes.size() + variableBytes);
}

std::size_t ColumnStore::memoryBytes() const
{
    return m_nulls.capacity() + m_bytes.capacity() + m_wide.capacity() * 2 + m_offsets.capacity() * 4;
}

std::string_view ColumnStore::bytes(std::size_t record) const
{
    if (m_layout == ValueLayout::Fixed)
        return isNull(record) ? std::string_view() : std::string_view(m_bytes.data() + record * m_width, m_width);
    const std::uint32_t start = m_offsets[record];
    const std::uint32_t end = m_offsets[record + 1];
    if (m_layout == ValueLayout::WideText)
        return {reinterpret_cast<const char *>(m_wide.data() + start), (end - start) * 2u};
    return {m_bytes.data() + start, end - start};
}

CellValue ColumnStore::value(std::size_t record) const
{
    if (isNull(record))
        return Null{};
    const std::string_view raw = bytes(record);
    const char *p = raw.data();
    using enum DataType;
    switch (m_type) {
    case dtBoolean: return load<std::uint16_t>(p) != 0;
    case dtSByte: return std::int64_t{load<std::int8_t>(p)};
    case dtByte: return std::int64_t{load<std::uint8_t>(p)};
    case dtInt16: return std::int64_t{load<std::int16_t>(p)};
    case dtUInt16: return std::int64_t{load<std::uint16_t>(p)};
    case dtInt32: return std::int64_t{load<std::int32_t>(p)};
    case dtUInt32: case dtParentRowRef: return std::int64_t{load<std::uint32_t>(p)};
    case dtInt64: return load<std::int64_t>(p);
    case dtUInt64: return load<std::uint64_t>(p);
    case dtSingle: return double{load<float>(p)};
    case dtDouble: return load<double>(p);
    case dtExtended: return extendedToDouble(reinterpret_cast<const unsigned char *>(p));
    case dtCurrency: return Decimal::fromScaled(load<std::int64_t>(p), 4);
    case dtBCD: case dtFmtBCD: return bcdToDecimal(raw);
    case dtDateTime: return DateTime{load<double>(p)};
    case dtDate: return Date{load<std::int32_t>(p)};
    case dtTime: return Time{load<std::int32_t>(p)};
    case dtDateTimeStamp: {
        DateTimeStamp s;
        s.year = load<std::uint16_t>(p);
        s.month = load<std::uint16_t>(p + 2);
        s.day = load<std::uint16_t>(p + 4);
        s.hour = load<std::uint16_t>(p + 6);
        s.minute = load<std::uint16_t>(p + 8);
        s.second = load<std::uint16_t>(p + 10);
        s.fraction = load<std::uint32_t>(p + 12);
        return s;
    }
    case dtGUID: {
        Guid g;
        std::memcpy(g.bytes.data(), p, 16);
        return g;
    }
    default: break;
    }
    switch (m_layout) {
    case ValueLayout::WideText:
        return WideText{std::u16string_view(m_wide.data() + m_offsets[record], raw.size() / 2)};
    case ValueLayout::AnsiText: return AnsiText{raw};
    default: return Bytes{raw};
    }
}

} // namespace solbargo::payload
