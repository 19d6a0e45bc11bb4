#pragma once

#include "payload/DataSet.h"

#include <string>

namespace solbargo::payload::test {

// One column of every supported type, a row of values and a row of nulls.
DataSet everyTypeDataSet(const std::string &name);

} // namespace solbargo::payload::test
