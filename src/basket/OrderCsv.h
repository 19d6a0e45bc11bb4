#pragma once

#include "basket/BasketLine.h"

#include <QByteArray>

#include <vector>

namespace solbargo {

// The lines of an order as a spreadsheet opens them: UTF-8 with its byte order mark (without
// it spreadsheets read accents as Windows-1252), a French header row, then one row per line:
// reference; designation; quantity; unit price; line total. Cells are separated by ";", rows
// end with CR LF, and a cell holding ";", a quote or a line break is quoted, its quotes
// doubled. Amounts are written as the order shows them, with a decimal comma. A text that a
// spreadsheet would take for a formula (starting with =, +, -, @, a tab or a carriage return)
// starts with an apostrophe, so that opening the file computes nothing.
QByteArray orderCsv(const std::vector<BasketLine> &lines);

} // namespace solbargo
