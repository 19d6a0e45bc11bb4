/*
 * Answers questions about column types: their names, how a value is laid out in a row and which
 * columns are stored after the others. The answers build on one another, as the layout depends on
 * the fixed size and the storage order on the blob test, so a type added to one switch can change
 * the result of another function.
 */
#include "server/payload/DataType.h"

#include <array>

namespace solbargo::payload {
namespace {

// Indexed by the enum's ordinal, so the order must match DataType exactly: entry 4 is dtInt32,
// whose value is 4.
constexpr std::array<std::string_view, kDataTypeCount> kNames = {
    "dtUnknown",        "dtBoolean",        "dtSByte",
    "dtInt16",          "dtInt32",          "dtInt64",
    "dtByte",           "dtUInt16",         "dtUInt32",
    "dtUInt64",         "dtSingle",         "dtDouble",
    "dtExtended",       "dtCurrency",       "dtBCD",
    "dtFmtBCD",         "dtDateTime",       "dtTime",
    "dtDate",           "dtDateTimeStamp",  "dtTimeIntervalFull",
    "dtTimeIntervalYM", "dtTimeIntervalDS", "dtAnsiString",
    "dtWideString",     "dtByteString",     "dtBlob",
    "dtMemo",           "dtWideMemo",       "dtXML",
    "dtHBlob",          "dtHMemo",          "dtWideHMemo",
    "dtHBFile",         "dtRowSetRef",      "dtCursorRef",
    "dtRowRef",         "dtArrayRef",       "dtParentRowRef",
    "dtGUID",           "dtObject",
};

} // namespace

// An ordinal beyond the table, as a cast from stored data may give, yields "dtUnknown".
std::string_view dataTypeName(DataType type)
{
    const auto i = static_cast<std::size_t>(type);
    return i < kNames.size() ? kNames[i] : std::string_view("dtUnknown");
}

// The match is exact, including case.
std::optional<DataType> dataTypeFromName(std::string_view name)
{
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name)
            return static_cast<DataType>(i);
    return std::nullopt;
}

// The default of 0 also means "not fixed", which valueLayout relies on.
int fixedValueSize(DataType type)
{
    using enum DataType;
    switch (type) {
    case dtSByte:
    case dtByte: return 1;
    case dtBoolean:
    case dtInt16:
    case dtUInt16: return 2;
    case dtInt32:
    case dtUInt32:
    case dtSingle:
    case dtDate:
    case dtTime:
    case dtParentRowRef: return 4;
    case dtInt64:
    case dtUInt64:
    case dtDouble:
    case dtCurrency:
    case dtDateTime: return 8;
    case dtExtended: return 10;
    case dtDateTimeStamp:
    case dtGUID: return 16;
    default: return 0;
    }
}

ValueLayout valueLayout(DataType type)
{
    using enum DataType;
    // A size above 0 settles the layout first, so dtParentRowRef with its 4 bytes is Fixed, while
    // the other reference types fall through to Unsupported.
    if (fixedValueSize(type) > 0)
        return ValueLayout::Fixed;
    switch (type) {
    case dtBCD:
    case dtFmtBCD: return ValueLayout::Bcd;
    case dtAnsiString:
    case dtMemo:
    case dtHMemo: return ValueLayout::AnsiText;
    case dtWideString:
    case dtWideMemo:
    case dtWideHMemo:
    case dtXML: return ValueLayout::WideText;
    case dtByteString:
    case dtBlob:
    case dtHBlob:
    case dtHBFile: return ValueLayout::Bytes;
    default: return ValueLayout::Unsupported;
    }
}

bool isBlobType(DataType type)
{
    using enum DataType;
    switch (type) {
    case dtBlob:
    case dtMemo:
    case dtWideMemo:
    case dtXML:
    case dtHBlob:
    case dtHMemo:
    case dtWideHMemo:
    case dtHBFile: return true;
    default: return false;
    }
}

bool isStoredLast(DataType type)
{
    return isBlobType(type) || type == DataType::dtByteString;
}

} // namespace solbargo::payload
