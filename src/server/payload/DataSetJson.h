#pragma once

#include "server/json/JsonValue.h"
#include "server/payload/TFDJSONDataSets.h"

#include <functional>
#include <string>
#include <string_view>

namespace solbargo::payload {

struct DataSetJsonOptions {
    // Code page of 8-bit text (dtAnsiString, dtMemo, dtHMemo): windows-1252, iso-8859-1, utf-8.
    std::string codePage = "windows-1252";
};

// {"datasets": [{"name", "version", "columns": [{"name", "type", "size", "precision",
// "scale", "properties"}], "rows": [[...]], "manager", "table", "constraints", "journal",
// "changes", "objects", "rowInfo"}]}. "rows" holds each row's current values; the other
// members hold everything else the stream stores, so that dataSetsFromJson gives back the
// same stream. A value whose plain form would not give back its stored bytes is written
// {"raw": "<Base64>"}.
json::Value dataSetsToJson(const TFDJSONDataSets &list, const DataSetJsonOptions &options = {});

// Where text written by parts goes.
using TextSink = std::function<void(std::string_view)>;

// The text of json::write(dataSetsToJson(list)) written a row at a time, so that millions of
// rows never stand in memory as JSON values.
void writeDataSetsJson(const TFDJSONDataSets &list, const TextSink &sink, const DataSetJsonOptions &options = {});

// The reverse. Only "columns" (name and type; size, precision, scale and allowNull
// optional) and "rows" are needed: what is missing is stored as a server stores it.
// Members it does not know are ignored. Throws PayloadError naming the dataset, row and
// column of a bad value.
TFDJSONDataSets dataSetsFromJson(const json::Value &document, const DataSetJsonOptions &options = {});

} // namespace solbargo::payload
