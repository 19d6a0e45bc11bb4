/*
 * Turns rows of cells into order lines, each with a reference and a quantity or with the problem
 * that stopped it. linesOfRows has columnsOf decide whether the first row is a header and which
 * cells to read, then checks each row and leaves the number to quantityOf. A refused row still
 * gives a line, so the result follows the source row by row.
 */
#include "basket/QuickOrderLines.h"

#include "common/QuantityRule.h"

#include <QCoreApplication>

#include <optional>

namespace solbargo {

namespace {

// A header cell as compared: lower case, no accents, no dots or spaces ("Réf." → "ref").
QString headerWord(const QString &cell)
{
    QString word;
    // Decomposition splits "é" into "e" and a combining accent, which is not a letter and drops
    // out: "Qté" becomes "qte".
    for (const QChar c : cell.normalized(QString::NormalizationForm_D)) {
        if (c.isLetter())
            word += c.toLower();
    }
    return word;
}

bool namesReference(const QString &cell)
{
    static const QStringList words = {
        QStringLiteral("reference"),   QStringLiteral("references"),       QStringLiteral("ref"),
        QStringLiteral("refarticle"),  QStringLiteral("referencearticle"), QStringLiteral("code"),
        QStringLiteral("codearticle"), QStringLiteral("article")};
    return words.contains(headerWord(cell));
}

bool namesQuantity(const QString &cell)
{
    static const QStringList words = {QStringLiteral("quantite"), QStringLiteral("quantites"),
                                      QStringLiteral("qte"),      QStringLiteral("qt"),
                                      QStringLiteral("qty"),      QStringLiteral("quantity")};
    return words.contains(headerWord(cell));
}

struct Columns {
    qsizetype reference = 0;
    qsizetype quantity = 1;
    bool named = false;
};

// The columns a first row names, if it names any.
Columns columnsOf(const QStringList &firstRow)
{
    Columns columns;
    qsizetype reference = -1;
    qsizetype quantity = -1;
    for (qsizetype i = 0; i < firstRow.size(); ++i) {
        // The first cell naming a column wins; a later cell with the same meaning is left aside.
        if (reference < 0 && namesReference(firstRow[i]))
            reference = i;
        else if (quantity < 0 && namesQuantity(firstRow[i]))
            quantity = i;
    }
    if (reference < 0 && quantity < 0)
        return columns;
    columns.named = true;
    // One name is enough for a header, and the other column is then placed beside it or first. A
    // quantity alone in cell 0 puts the reference in cell 1, in cell 2 it puts the reference in
    // cell 0; a reference alone in cell 2 puts the quantity in cell 3.
    columns.reference = reference >= 0 ? reference : (quantity == 0 ? 1 : 0);
    columns.quantity = quantity >= 0 ? quantity : columns.reference + 1;
    return columns;
}

// A whole number from 1 to the maximum, its digits grouped by spaces or not; none otherwise.
std::optional<int> quantityOf(const QString &cell)
{
    QString digits = cell;
    digits.remove(u' ').remove(QChar(0x00A0)).remove(QChar(0x202F)).remove(u'\t');
    // Nine digits at most keep toInt within an int: 999999999 fits, while ten digits might not. "1
    // 200" has become "1200" by now; a sign or a decimal comma is refused below.
    if (digits.isEmpty() || digits.size() > 9)
        return std::nullopt;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    const int value = digits.toInt();
    if (value < 1 || value > MaximumQuantity)
        return std::nullopt;
    return value;
}

} // namespace

QString referenceKey(const QString &reference)
{
    // Both the typed references and the catalogue's must pass through here before they are
    // compared: " ab12 " and "AB12" give the same key.
    return reference.trimmed().toUpper();
}

QuickOrderLines linesOfRows(const std::vector<QuickOrderRow> &rows)
{
    QuickOrderLines result;
    if (rows.empty())
        return result;
    const Columns columns = columnsOf(rows.front().cells);
    result.headerSkipped = columns.named;
    for (std::size_t r = columns.named ? 1 : 0; r < rows.size(); ++r) {
        const QuickOrderRow &row = rows[r];
        QuickOrderLine line;
        line.line = row.line;
        line.written = row.text;
        // value() gives an empty string for a cell the row does not have, so a short row needs no
        // check of its size.
        line.reference = row.cells.value(columns.reference).trimmed();
        const QString quantity = row.cells.value(columns.quantity).trimmed();
        if (!columns.named) {
            // Blank cells beyond the second are let through, such as those left by trailing
            // separators.
            for (qsizetype i = 2; i < row.cells.size(); ++i) {
                if (!row.cells[i].trimmed().isEmpty())
                    line.problem = QuickOrderLine::Problem::TooManyCells;
            }
        }
        // The first problem found is kept, as the later tests run only on a line that has none so
        // far.
        if (line.problem == QuickOrderLine::Problem::None && line.reference.isEmpty())
            line.problem = QuickOrderLine::Problem::NoReference;
        if (line.problem == QuickOrderLine::Problem::None) {
            // An empty quantity asks for 1, whereas an unreadable one is refused and leaves
            // line.quantity at 0.
            if (const std::optional<int> value = quantity.isEmpty() ? 1 : quantityOf(quantity))
                line.quantity = *value;
            else
                line.problem = QuickOrderLine::Problem::BadQuantity;
        }
        result.lines.push_back(std::move(line));
    }
    return result;
}

QString problemText(const QuickOrderLine &line)
{
    switch (line.problem) {
    case QuickOrderLine::Problem::None: return {};
    case QuickOrderLine::Problem::NoReference:
        return QCoreApplication::translate("solbargo::QuickOrderLine", "Référence manquante");
    case QuickOrderLine::Problem::BadQuantity: return quantityRuleText();
    case QuickOrderLine::Problem::TooManyCells:
        return QCoreApplication::translate("solbargo::QuickOrderLine", "Une référence puis une quantité par ligne");
    }
    return {};
}

} // namespace solbargo
