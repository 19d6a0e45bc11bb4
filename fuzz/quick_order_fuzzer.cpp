// A quick order's source, as a workbook, as a CSV file and as pasted text: rows and lines, or a sentence
// saying why not; never a crash, and every line taken as written.
#include "basket/QuickOrderLines.h"
#include "basket/QuickOrderRows.h"
#include "basket/QuickOrderWorkbook.h"
#include "common/QuantityRule.h"

#include <cstdlib>

using namespace solbargo;

namespace {

void checkLines(const QuickOrderSource &source)
{
    if (!source.problem.isEmpty() && !source.rows.empty())
        std::abort();
    const QuickOrderLines read = linesOfRows(source.rows);
    for (const QuickOrderLine &line : read.lines) {
        const bool taken = line.problem == QuickOrderLine::Problem::None;
        if (taken && (line.quantity < 1 || line.quantity > MaximumQuantity || line.reference.isEmpty()))
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    checkLines(rowsOfWorkbook(bytes));
    checkLines(rowsOfCsv(bytes));
    checkLines(rowsOfText(textOfFileBytes(bytes)));
    return 0;
}
