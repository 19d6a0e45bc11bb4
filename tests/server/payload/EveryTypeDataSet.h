#pragma once

#include "server/payload/CellValue.h"
#include "server/payload/DataSet.h"

#include <string>
#include <vector>

namespace solbargo::payload::test {

// A column of each supported type with a value that tests its limits.
struct TypeCase {
    DataType type;
    int size, precision, scale;
    CellValue value;
    CellValue expected; // what the cell reads back as
};
const std::vector<TypeCase> &everyTypeCases();

// One column of every supported type, a row of values and a row of nulls. The payload tests
// use it, and the fuzz targets start from it.
DataSet everyTypeDataSet(const std::string &name);

} // namespace solbargo::payload::test
