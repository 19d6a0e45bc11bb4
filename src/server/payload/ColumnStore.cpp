/*
 * Stores one column's values compactly and reads them back as typed cells. Each append adds a bit
 * to m_filled, and only records whose bit is set have bytes, so a value is found by ranking its
 * bit and using that number as an index into the fixed-size values or the spans. Bits, spans,
 * bytes and m_valueBytes must therefore change together, in record order.
 */
#include "server/payload/ColumnStore.h"

#include "server/payload/NumberBytes.h"
#include "server/payload/PayloadError.h"

#include <cstring>

namespace solbargo::payload {
namespace {

// memcpy because a value may start at an address that is not aligned for T.
template <typename T> T load(const char *p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// index counts the values that have bytes, not the records. Part 0 is the start and part 1 the
// end, so index 3, part 1 is read at byte 28.
std::uint32_t loadSpan(const RawBuffer &spans, std::size_t index, int part)
{
    return load<std::uint32_t>(spans.data() + index * 8 + std::size_t(part) * 4);
}

} // namespace

ColumnStore::ColumnStore(DataType type, const std::shared_ptr<BufferPool> &pool, std::shared_ptr<const RawBuffer> arena)
    : m_type(type),
      m_layout(valueLayout(type)),
      m_width(static_cast<std::uint8_t>(fixedValueSize(type))),
      m_filled(pool),
      m_empty(pool),
      m_bytes(pool),
      m_spans(pool),
      m_arena(m_layout == ValueLayout::Fixed ? nullptr : std::move(arena))
{
}

void ColumnStore::appendUnfilled(Unfilled kind)
{
    if (m_unfilled == Unfilled::None) {
        m_unfilled = kind;
    } else if (m_unfilled != kind && m_unfilled != Unfilled::Both) {
        // The first record of the other kind: from now on every record says which it is.
        const bool earlierWereEmpty = m_unfilled == Unfilled::Empty;
        // Runs before the new record is added to m_filled, so it covers the earlier ones only.
        // After a value and a null, a first empty value fills m_empty with 0, 0, and the push at
        // the end adds 1.
        m_empty.reserve(m_filled.size() + 1);
        for (std::size_t r = 0; r < m_filled.size(); ++r)
            m_empty.push(earlierWereEmpty && !m_filled.test(r));
        m_unfilled = Unfilled::Both;
    }
    m_filled.push(false);
    if (m_unfilled == Unfilled::Both)
        m_empty.push(kind == Unfilled::Empty);
}

void ColumnStore::appendVariable(const char *data, std::size_t size)
{
    if (m_layout == ValueLayout::WideText)
        size &= ~std::size_t(1); // whole UTF-16 units only, so that every value stays aligned
    if (size == 0) {
        appendUnfilled(Unfilled::Empty);
        return;
    }
    // Spans are 32-bit. Subtracting instead of adding keeps the test from overflowing, and
    // throwing before any change leaves the store as it was.
    if (size > UINT32_MAX - m_bytes.size())
        throw PayloadError("the values of one column take more than 4 GiB");
    const std::size_t start = m_bytes.size();
    m_bytes.append(data, size);
    appendSpan(start, size);
}

// The spans are rewritten for `to` while m_arena stays the same, so values must not be read until
// `to` has taken the arena's place.
void ColumnStore::copyArenaValuesTo(RawBuffer &to)
{
    if (!m_arena)
        return;
    for (std::size_t i = 0; i < m_spans.size() / 8; ++i) {
        const std::uint32_t from = loadSpan(m_spans, i, 0), end = loadSpan(m_spans, i, 1);
        if (m_layout == ValueLayout::WideText && to.size() % 2 != 0)
            to.append("", 1); // every UTF-16 value at an even offset
        // Taken before the append, while to.size() is still the start. With 5 bytes in `to`, a
        // 4-byte wide value is padded to offset 6 and gets the span 6 to 10.
        const std::uint32_t span[2] = {static_cast<std::uint32_t>(to.size()),
                                       static_cast<std::uint32_t>(to.size() + end - from)};
        to.append(m_arena->data() + from, end - from);
        std::memcpy(m_spans.data() + i * 8, span, 8);
    }
}

// Needs at least one record, as size() - 1 would wrap. m_unfilled is kept even when the last
// record of its kind goes; a later append of the other kind then just moves to Both.
void ColumnStore::removeLast()
{
    const std::size_t last = size() - 1;
    const bool filled = m_filled.test(last);
    m_filled.pop();
    if (m_unfilled == Unfilled::Both)
        m_empty.pop();
    if (!filled)
        return;
    if (m_layout == ValueLayout::Fixed) {
        m_bytes.shrink(m_bytes.size() - m_width);
        m_valueBytes -= m_width;
        return;
    }
    // Values are in record order, so the last span belongs to the record being dropped. Own bytes
    // are cut at its start; arena bytes are shared and stay.
    const std::size_t lastSpan = m_spans.size() / 8 - 1;
    m_valueBytes -= loadSpan(m_spans, lastSpan, 1) - loadSpan(m_spans, lastSpan, 0);
    if (!m_arena)
        m_bytes.shrink(loadSpan(m_spans, lastSpan, 0));
    m_spans.shrink(m_spans.size() - 8);
}

void ColumnStore::reserve(std::size_t records, std::size_t valueBytes)
{
    m_filled.reserve(size() + records);
    if (!m_arena)
        m_bytes.reserve(m_bytes.size() + valueBytes);
    if (m_layout != ValueLayout::Fixed) {
        // As many more values with bytes as the records so far suggest.
        const std::size_t filled = size() == 0 ? 0 : m_filled.count() * records / size();
        // If 50 of 100 records so far have bytes, 200 more records reserve 100 spans, or 800
        // bytes.
        m_spans.reserve(m_spans.size() + filled * 8);
    }
}

std::size_t ColumnStore::memoryBytes() const
{
    return m_filled.memoryBytes() + m_empty.memoryBytes() + m_bytes.capacity() + m_spans.capacity();
}

std::pair<std::size_t, std::size_t> ColumnStore::span(std::size_t record) const
{
    // The rank is the number of records with bytes before this one, which must have bytes itself.
    // With bits 1, 0, 1, record 2 has index 1, so at width 4 it takes bytes 4 to 8.
    const std::size_t index = m_filled.rank(record);
    if (m_layout == ValueLayout::Fixed)
        return {index * m_width, (index + 1) * m_width};
    return {loadSpan(m_spans, index, 0), loadSpan(m_spans, index, 1)};
}

std::string_view ColumnStore::bytes(std::size_t record) const
{
    if (!m_filled.test(record))
        return {};
    const auto [start, end] = span(record);
    return {(m_layout == ValueLayout::Fixed ? m_bytes.data() : variableBytes()) + start, end - start};
}

bool ColumnStore::operator==(const ColumnStore &other) const
{
    if (m_type != other.m_type || size() != other.size())
        return false;
    // Null and empty values both give empty bytes, so isNull is compared too. Where the bytes lie
    // does not matter: own bytes can equal arena bytes. Floating-point values compare by bits, not
    // by number.
    for (std::size_t r = 0; r < size(); ++r)
        if (isNull(r) != other.isNull(r) || bytes(r) != other.bytes(r))
            return false;
    return true;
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
    case dtUInt32:
    case dtParentRowRef: return std::int64_t{load<std::uint32_t>(p)};
    case dtInt64: return load<std::int64_t>(p);
    case dtUInt64: return load<std::uint64_t>(p);
    case dtSingle: return double{load<float>(p)};
    case dtDouble: return load<double>(p);
    case dtExtended: return extendedToDouble(reinterpret_cast<const unsigned char *>(p));
    // The stored integer counts ten-thousandths: 12345 becomes 1.2345.
    case dtCurrency: return Decimal::fromScaled(load<std::int64_t>(p), 4);
    case dtBCD:
    case dtFmtBCD: return bcdToDecimal(raw);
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
    // Types without a case above are told apart by their layout alone.
    switch (m_layout) {
    case ValueLayout::WideText:
        // Every wide value has an even byte count, so each starts aligned in the buffer.
        return WideText{std::u16string_view(reinterpret_cast<const char16_t *>(raw.data()), raw.size() / 2)};
    case ValueLayout::AnsiText: return AnsiText{raw};
    default: return Bytes{raw};
    }
}

} // namespace solbargo::payload
