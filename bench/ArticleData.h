#pragma once

#include "server/payload/DataSet.h"

namespace solbargo::bench {

// A category of `rows` articles with the columns the article list reads, as a SQL server
// would send them.
payload::DataSet articleDataSet(int rows);

} // namespace solbargo::bench
