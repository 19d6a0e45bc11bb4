#pragma once

#include <cstdint>
#include <string_view>

namespace solbargo::payload {

// The stream does not say how big a property value is: the name decides.
enum class PropertyKind : std::uint8_t {
    Boolean, // 1 byte
    Integer, // int32
    LongWord, // uint32
    String, // uint32 byte count + UTF-16LE
    DataType, // uint16 dictionary index of a data type name
    RowState, // uint16 dictionary index of a row state name
};

// Objects that carry properties (bit flags).
enum StoredObject : std::uint8_t {
    ManagerObject = 1,
    TableObject = 2,
    ColumnObject = 4,
    ConstraintListObject = 8,
    RowObject = 16,
    UpdatesJournalObject = 32,
    ChangeObject = 64,
};

struct PropertyInfo {
    std::string_view name;
    PropertyKind kind;
    std::uint8_t objects; // StoredObject flags of the objects that may carry it
    std::uint16_t minVersion; // first stream version that stores it
};

// nullptr for a name the format does not know.
const PropertyInfo *propertyInfo(std::string_view name);
std::string_view storedObjectName(StoredObject object);

} // namespace solbargo::payload
