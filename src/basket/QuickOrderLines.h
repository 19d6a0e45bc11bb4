#pragma once

#include "basket/QuickOrderRows.h"

#include <QString>

#include <vector>

namespace solbargo {

// One line of a quick order, read from its row: the reference and quantity it asks for, or
// why it cannot be read. Nothing is guessed: a line is taken as written or refused.
struct QuickOrderLine {
    enum class Problem { None, NoReference, BadQuantity, TooManyCells };

    int line = 0; // where it stood in the source, from 1
    QString written; // the row as written
    QString reference; // without the spaces around it
    int quantity = 0; // when the line has no problem
    Problem problem = Problem::None;
};

struct QuickOrderLines {
    std::vector<QuickOrderLine> lines;
    bool headerSkipped = false;
};

// The lines of a source's rows. A first row naming its columns ("Référence", "Qté"...) is
// skipped, and its columns are the ones read (other columns are left aside); without one the
// reference is the first cell and the quantity the second, and further cells are refused. A
// reference alone asks for 1; a quantity is a whole number from 1 to MaximumQuantity, its
// digits grouped by spaces or not.
QuickOrderLines linesOfRows(const std::vector<QuickOrderRow> &rows);

// Why a line is refused, in the buyer's words; empty when it is not.
QString problemText(const QuickOrderLine &line);

// The key two references are the same by.
QString referenceKey(const QString &reference);

} // namespace solbargo
