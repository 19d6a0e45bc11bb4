/*
 * Writes an order's lines as CSV text and encodes it once at the end. References and designations
 * pass through textCell, which neutralises formula starts and then quotes where needed; numbers
 * are written directly.
 */
#include "basket/OrderCsv.h"

#include "common/AmountText.h"

#include <QLocale>
#include <QStringList>

namespace solbargo {

namespace {

QString quotedWhenNeeded(const QString &cell)
{
    if (!cell.contains(u';') && !cell.contains(u'"') && !cell.contains(u'\n') && !cell.contains(u'\r'))
        return cell;
    QString quoted = cell;
    // Inner quotes are doubled before the outer ones are added, or the outer ones would be doubled
    // too: a"b becomes "a""b".
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

// A reference or a designation: the distributor's data, shown as text whatever it begins with.
QString textCell(const QString &text)
{
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    // Only the first character decides. The apostrophe is added before quoting, so it lands inside
    // the quotes: =1;2 becomes "'=1;2".
    if (!text.isEmpty() && formulaStarts.contains(text.front()))
        return quotedWhenNeeded(u'\'' + text);
    return quotedWhenNeeded(text);
}

} // namespace

QByteArray orderCsv(const std::vector<BasketLine> &lines)
{
    // The locale is fixed, so the file does not change with the machine's settings.
    const QLocale french(QLocale::French, QLocale::France);
    const QString rowEnd = QStringLiteral("\r\n");
    QString text = QStringLiteral("Référence;Désignation;Quantité;Prix unitaire HT;Total HT") + rowEnd;
    for (const BasketLine &line : lines) {
        // Quantity and amounts skip textCell, so a leading minus sign gets no apostrophe and the
        // cell can still be read as a number.
        text += QStringList{textCell(line.reference), textCell(line.designation), QString::number(line.quantity),
                            amountText(line.unitPrice, french), amountText(line.total(), french)}
                    .join(u';')
                + rowEnd;
    }
    return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}

} // namespace solbargo
