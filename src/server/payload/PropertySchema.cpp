/*
 * Holds the fixed table that tells, for a property name, how its value is encoded, which objects
 * may carry it and from which stream version on. A reader looks the name up first and takes the
 * value's size from the kind, since the stream gives no size. The lookup itself checks neither
 * object nor version: it hands back the row, and those tests are left to the caller. A second
 * function turns an object flag into a word for messages.
 */
#include "server/payload/PropertySchema.h"

#include <array>

namespace solbargo::payload {
namespace {

using K = PropertyKind;
// Shorthands for the table: MT is 1 | 2 = 3, and MT | C is 7, a property that manager, table and
// column may all carry.
constexpr std::uint8_t MT = ManagerObject | TableObject;
constexpr std::uint8_t C = ColumnObject;

// The array takes its length from the rows, so a new property needs just a row. Names must stay
// unique, because the lookup stops at the first match and a second row would never be found. Case
// counts: "ROWID" is a Boolean of columns, while "RowID" is a LongWord of rows and changes. A
// wrong kind would make a reader take the wrong number of bytes and lose its place in the stream.
// A minimum version of 0 sets no lower bound; "CheckPrecision" starts at version 14.
constexpr std::array kProperties = {
    PropertyInfo{"Name", K::String, MT | C, 0},
    PropertyInfo{"SourceName", K::String, TableObject | C, 0},
    PropertyInfo{"SourceID", K::Integer, TableObject | C, 0},
    PropertyInfo{"TabID", K::Integer, TableObject | ChangeObject, 0},
    PropertyInfo{"CaseSensitive", K::Boolean, MT, 0},
    PropertyInfo{"EnforceConstraints", K::Boolean, MT, 0},
    PropertyInfo{"Locale", K::LongWord, MT, 0},
    PropertyInfo{"UpdatesRegistry", K::Boolean, ManagerObject, 0},
    PropertyInfo{"MinimumCapacity", K::Integer, TableObject, 0},
    PropertyInfo{"Nested", K::Boolean, TableObject, 0},
    PropertyInfo{"Round2Scale", K::Boolean, MT, 0},
    PropertyInfo{"CheckPrecision", K::Boolean, MT, 14},
    PropertyInfo{"StrsTrim2Len", K::Boolean, MT, 7},
    PropertyInfo{"CheckNotNull", K::Boolean, MT, 0},
    PropertyInfo{"CheckReadOnly", K::Boolean, MT, 6},
    PropertyInfo{"InlineDataSize", K::Integer, TableObject, 12},
    PropertyInfo{"DataType", K::DataType, C, 0},
    PropertyInfo{"Precision", K::Integer, C, 0},
    PropertyInfo{"Scale", K::Integer, C, 0},
    PropertyInfo{"Size", K::Integer, C, 0},
    PropertyInfo{"Searchable", K::Boolean, C, 0},
    PropertyInfo{"AllowNull", K::Boolean, C, 0},
    PropertyInfo{"FixedLen", K::Boolean, C, 0},
    PropertyInfo{"BlobData", K::Boolean, C, 0},
    PropertyInfo{"ReadOnly", K::Boolean, C, 0},
    PropertyInfo{"AutoInc", K::Boolean, C, 0},
    PropertyInfo{"ROWID", K::Boolean, C, 0},
    PropertyInfo{"Default", K::Boolean, C, 0},
    PropertyInfo{"RowVersion", K::Boolean, C, 0},
    PropertyInfo{"Internal", K::Boolean, C, 0},
    PropertyInfo{"Calculated", K::Boolean, C, 0},
    PropertyInfo{"Volatile", K::Boolean, C, 0},
    PropertyInfo{"Unnamed", K::Boolean, C, 0},
    PropertyInfo{"Virtual", K::Boolean, C, 0},
    PropertyInfo{"Base", K::Boolean, C, 7},
    PropertyInfo{"Expr", K::Boolean, C, 7},
    PropertyInfo{"AutoIncrement", K::Boolean, C, 0},
    PropertyInfo{"AutoIncrementSeed", K::Integer, C, 0},
    PropertyInfo{"AutoIncrementStep", K::Integer, C, 0},
    PropertyInfo{"Caption", K::String, C, 0},
    PropertyInfo{"Expression", K::String, C, 0},
    PropertyInfo{"OAllowNull", K::Boolean, C, 0},
    PropertyInfo{"OUnique", K::Boolean, C, 0},
    PropertyInfo{"OReadOnly", K::Boolean, C, 0},
    PropertyInfo{"OInUpdate", K::Boolean, C, 0},
    PropertyInfo{"OInWhere", K::Boolean, C, 0},
    PropertyInfo{"OInKey", K::Boolean, C, 0},
    PropertyInfo{"OAfterInsChanged", K::Boolean, C, 0},
    PropertyInfo{"OAfterUpdChanged", K::Boolean, C, 0},
    PropertyInfo{"OriginTabName", K::String, C, 0},
    PropertyInfo{"OriginColName", K::String, C, 0},
    PropertyInfo{"SourceDataType", K::DataType, C, 0},
    PropertyInfo{"SourcePrecision", K::Integer, C, 0},
    PropertyInfo{"SourceScale", K::Integer, C, 0},
    PropertyInfo{"SourceSize", K::Integer, C, 0},
    PropertyInfo{"SourceDataTypeName", K::String, C, 0},
    PropertyInfo{"SourceDirectory", K::String, C, 0},
    PropertyInfo{"SourceGenerator", K::String, C, 0},
    PropertyInfo{"Enforce", K::Boolean, ConstraintListObject, 0},
    PropertyInfo{"RowID", K::LongWord, RowObject | ChangeObject, 0},
    PropertyInfo{"RowState", K::RowState, RowObject, 0},
    PropertyInfo{"RowPriorState", K::RowState, RowObject, 0},
    PropertyInfo{"SavePoint", K::LongWord, UpdatesJournalObject, 0},
    PropertyInfo{"ChangeNumber", K::LongWord, ChangeObject, 0},
};

} // namespace

// Scans the table in order and compares whole names exactly. The returned pointer refers to static
// data, so it stays valid and the caller must not free it.
const PropertyInfo *propertyInfo(std::string_view name)
{
    for (const PropertyInfo &p : kProperties)
        if (p.name == name)
            return &p;
    return nullptr;
}

// Expects a single flag. The texts are literals, so the returned view does not expire.
std::string_view storedObjectName(StoredObject object)
{
    switch (object) {
    case ManagerObject: return "Manager";
    case TableObject: return "Table";
    case ColumnObject: return "Column";
    case ConstraintListObject: return "ConstraintList";
    case RowObject: return "Row";
    case UpdatesJournalObject: return "UpdatesJournal";
    case ChangeObject: return "Change";
    }
    // Reached by a value that is no single flag, such as a combination of two.
    return "object";
}

} // namespace solbargo::payload
