#pragma once

#include "Sqlite.h"
#include "server/payload/DataType.h"

#include <span>
#include <string>

namespace solbargo::demo {

// How one result column of a query travels, as a SQL-backed server types it. Amounts and
// quantities are kept in the database as whole ten-thousandths.
struct SqlColumn {
    const char *name;
    payload::DataType type; // dtWideString, dtInt32, dtDouble or dtFmtBCD
    int size = 0; // characters, for text
    int precision = 0; // for dtFmtBCD
    int scale = 0;
};

inline constexpr int kAmountScale = 4; // ten-thousandths

// Runs the statement to its end, one SqlColumn per result column in order, and gives the
// JSON text of a dataset list holding its rows as one dataset named `name`: the value a
// method returns. Each row goes straight from the statement into the dataset stream.
std::string encodeDataSetList(SqlStatement &statement, const std::string &name, std::span<const SqlColumn> columns);

} // namespace solbargo::demo
