#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace solbargo::payload {

// Column data types with the ordinals that the oldest streams store.
enum class DataType : std::uint8_t {
    dtUnknown = 0,
    dtBoolean,
    dtSByte,
    dtInt16,
    dtInt32,
    dtInt64,
    dtByte,
    dtUInt16,
    dtUInt32,
    dtUInt64,
    dtSingle,
    dtDouble,
    dtExtended,
    dtCurrency,
    dtBCD,
    dtFmtBCD,
    dtDateTime,
    dtTime,
    dtDate,
    dtDateTimeStamp,
    dtTimeIntervalFull,
    dtTimeIntervalYM,
    dtTimeIntervalDS,
    dtAnsiString,
    dtWideString,
    dtByteString,
    dtBlob,
    dtMemo,
    dtWideMemo,
    dtXML,
    dtHBlob,
    dtHMemo,
    dtWideHMemo,
    dtHBFile,
    dtRowSetRef,
    dtCursorRef,
    dtRowRef,
    dtArrayRef,
    dtParentRowRef,
    dtGUID,
    dtObject,
};

inline constexpr int kDataTypeCount = 41;

std::string_view dataTypeName(DataType type);
std::optional<DataType> dataTypeFromName(std::string_view name);

// How a value of the type is stored in a row.
enum class ValueLayout : std::uint8_t {
    Fixed, // a fixed number of bytes (fixedValueSize)
    Bcd, // one length byte, then that many bytes
    AnsiText, // uint32 byte count + bytes in the server's code page
    WideText, // uint32 byte count + UTF-16LE
    Bytes, // uint32 byte count + bytes
    Unsupported, // nested data, intervals, unknown
};

ValueLayout valueLayout(DataType type);
// Bytes of a Fixed value; 0 for the other layouts.
int fixedValueSize(DataType type);
// Blob and ByteString columns are stored after the other columns of a row.
bool isStoredLast(DataType type);
bool isBlobType(DataType type);

} // namespace solbargo::payload
