#pragma once

#include "CellValue.h"
#include "Column.h"
#include "ColumnStore.h"

namespace solbargo::payload {

// Appends `value` to `store` in the stored form of the column's type. Numbers convert when
// exact (an int64 into a dtInt16 column if it fits, a Decimal into dtCurrency with at most 4
// decimals); anything else throws PayloadError saying why, without a position.
void appendCell(ColumnStore &store, const Column &column, const CellValue &value);

// The kind of value a column of this type takes, for messages ("a whole number", "text").
std::string_view expectedValue(DataType type);

} // namespace solbargo::payload
