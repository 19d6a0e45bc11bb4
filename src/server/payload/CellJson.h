#pragma once

#include "server/json/JsonValue.h"
#include "server/payload/CellValue.h"
#include "server/payload/CodePage.h"
#include "server/payload/Column.h"
#include "server/payload/ColumnStore.h"

namespace solbargo::payload {

// The JSON form of one value: null, true/false, integers, numbers (shortest text that
// reads back the same), decimals, dates, times and GUIDs as strings, text as strings
// (8-bit text decoded with the code page), bytes as Base64.
json::Value cellToJson(const CellValue &value, DataType type, CodePage codePage);

// The same, unless that form would not give back the stored bytes (an x87 value past
// double precision, text the code page cannot map back...): then {"raw": "<Base64 of the
// stored bytes>"}.
json::Value storedCellToJson(const ColumnStore &store, std::size_t record, const Column &column, CodePage codePage,
                             ColumnStore &scratch);

// Appends a value in either JSON form to the store; throws PayloadError (no position)
// when it does not fit the column.
void appendJsonCell(ColumnStore &store, const Column &column, const json::Value &value, CodePage codePage);

} // namespace solbargo::payload
