/*
 * Turns typed text or the bytes of a CSV file into rows of cells, each with the source line it
 * starts on and its raw text. Typed text picks its separator line by line; a CSV is decoded first,
 * takes one separator for the whole file, then goes through a character loop that follows quotes.
 * Both paths drop blank rows while still counting their lines, and past MaximumQuickOrderRows they
 * return a problem and no rows at all.
 */
#include "basket/QuickOrderRows.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringDecoder>

namespace solbargo {

namespace {

// Windows-1252 where it differs from Latin-1 (0x80 to 0x9F); the five unassigned bytes stay
// the control characters Latin-1 gives them.
constexpr char16_t Windows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Also true when there are no cells, so an empty line and a line of bare separators such as ";;"
// are dropped alike.
bool isBlank(const QStringList &cells)
{
    for (const QString &cell : cells) {
        if (!cell.trimmed().isEmpty())
            return false;
    }
    return true;
}

// A line's cells, split at its separator (see rowsOfText). A comma separates only when what
// comes before the first one is a single word: "CAB0200 2,5" is a reference and a quantity
// with a decimal comma, not two cells.
QStringList cellsOfLine(const QString &line)
{
    // The tab goes first because a cell pasted from a spreadsheet may itself hold ";" or ",".
    if (line.contains(u'\t'))
        return line.split(u'\t');
    if (line.contains(u';'))
        return line.split(u';');
    const qsizetype comma = line.indexOf(u',');
    if (comma >= 0 && !line.left(comma).trimmed().contains(QRegularExpression(QStringLiteral("\\s"))))
        return line.split(u',');
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    // Empty parts are skipped here so that an indented line does not begin with an empty cell; the
    // splits above keep them, as an empty cell holds its column's place.
    return line.split(spaces, Qt::SkipEmptyParts);
}

// The separator a CSV uses: the one of ";" and "," its first line holds more of outside
// quotes, ";" when they are as many (a list of references alone has none).
QChar csvSeparator(const QString &text)
{
    int semicolons = 0;
    int commas = 0;
    bool quoted = false;
    for (const QChar c : text) {
        // A doubled quote flips the flag twice and so changes nothing.
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && (c == u'\n' || c == u'\r'))
            break;
        else if (!quoted && c == u';')
            ++semicolons;
        else if (!quoted && c == u',')
            ++commas;
    }
    // A tie goes to ";": a first line "CAB0200;2,5" has one of each and keeps its decimal comma.
    return commas > semicolons ? u',' : u';';
}

} // namespace

QString quickOrderTooManyRows()
{
    return QCoreApplication::translate("solbargo::QuickOrderRows",
                                       "La liste a plus de %1 lignes : partagez-la en plusieurs commandes rapides.")
        .arg(MaximumQuickOrderRows);
}

QString quickOrderFileTooLarge()
{
    return QCoreApplication::translate(
               "solbargo::QuickOrderRows",
               "Le fichier est trop gros pour une commande rapide (%1 Mo au plus) : gardez-en les "
               "références et les quantités.")
        .arg(MaximumQuickOrderFileBytes / (1024 * 1024));
}

QString textOfFileBytes(const QByteArray &bytes)
{
    QByteArrayView view(bytes);
    if (view.startsWith("\xEF\xBB\xBF"))
        view = view.sliced(3);
    // Stateless makes a sequence cut off at the end of the bytes an error instead of a state kept
    // for a next call. The conversion runs when its result becomes a QString, so hasError() is
    // asked after that.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8(view);
    if (!utf8.hasError())
        return text;
    // One byte is one character here, so the failed attempt is resized and overwritten in place.
    text.resize(view.size());
    for (qsizetype i = 0; i < view.size(); ++i) {
        const auto byte = static_cast<unsigned char>(view[i]);
        text[i] = QChar(byte >= 0x80 && byte < 0xA0 ? Windows1252High[byte - 0x80] : char16_t(byte));
    }
    return text;
}

QuickOrderSource rowsOfText(const QString &text)
{
    QuickOrderSource source;
    // "\r\n" comes first in the pattern; otherwise a Windows line end would count as two lines and
    // shift the numbers.
    static const QRegularExpression lineBreak(QStringLiteral("\\r\\n|\\r|\\n"));
    const QStringList lines = text.split(lineBreak);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QStringList cells = cellsOfLine(lines[i]);
        if (isBlank(cells))
            continue;
        // Tested once a further non-blank row turns up, so exactly MaximumQuickOrderRows rows
        // still pass.
        if (int(source.rows.size()) == MaximumQuickOrderRows)
            return {{}, quickOrderTooManyRows(), {}};
        source.rows.push_back({int(i + 1), lines[i], std::move(cells)});
    }
    return source;
}

QuickOrderSource rowsOfCsv(const QByteArray &bytes)
{
    if (bytes.size() > MaximumQuickOrderFileBytes)
        return {{}, quickOrderFileTooLarge(), {}};
    // Ordinary UTF-8 or Windows-1252 text has no NUL byte, while UTF-16 text and many binary files
    // do.
    if (bytes.contains('\0')) {
        return {{},
                QCoreApplication::translate(
                    "solbargo::QuickOrderRows",
                    "Ce fichier ne se lit pas comme un tableau : enregistrez la liste au format CSV ou "
                    "XLSX."),
                {}};
    }
    const QString text = textOfFileBytes(bytes);
    const QChar separator = csvSeparator(text);
    QuickOrderSource source;
    QStringList cells;
    QString cell;
    bool inQuotes = false;
    // Stays set after the closing quote until the cell ends, so a later quote in the same cell is
    // an ordinary character.
    bool cellQuoted = false;
    int line = 1;
    int rowLine = 1;
    qsizetype rowStart = 0;
    // Closes the last cell and keeps the row unless it is blank; false means one row too many.
    const auto endRow = [&](qsizetype end) {
        cells.append(cell);
        if (!isBlank(cells)) {
            if (int(source.rows.size()) == MaximumQuickOrderRows)
                return false;
            source.rows.push_back({rowLine, text.mid(rowStart, end - rowStart), cells});
        }
        cells.clear();
        cell.clear();
        cellQuoted = false;
        return true;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (inQuotes) {
            // Inside quotes, "" stands for one quote: "a""b" gives a"b.
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                cell += c;
                ++i;
            } else if (c == u'"') {
                inQuotes = false;
            } else {
                // A line break in a quoted cell does not end the row but still counts, so the next
                // row gets its true line number.
                line += c == u'\n';
                cell += c;
            }
        } else if (c == u'"' && !cellQuoted && cell.trimmed().isEmpty()) {
            // Spaces before the opening quote are dropped. A quote that follows other text does
            // not come here and is kept as written.
            inQuotes = cellQuoted = true;
            cell.clear();
        } else if (c == separator) {
            cells.append(cell);
            cell.clear();
            cellQuoted = false;
        } else if (c == u'\n' || c == u'\r') {
            if (!endRow(i))
                return {{}, quickOrderTooManyRows(), {}};
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            rowLine = ++line;
            rowStart = i + 1;
        } else {
            cell += c;
        }
    }
    // An open quote has swallowed the rest of the file into one cell, so no rows are given; the
    // message names the line where that row starts.
    if (inQuotes) {
        return {{},
                QCoreApplication::translate(
                    "solbargo::QuickOrderRows",
                    "Le fichier s'arrête dans une cellule entre guillemets ouverte ligne %1 : fermez "
                    "les guillemets ou enregistrez à nouveau la liste.")
                    .arg(rowLine),
                {}};
    }
    // The last row may have no line break after it. When the file does end with one, this row is
    // empty and dropped as blank.
    if (!endRow(text.size()))
        return {{}, quickOrderTooManyRows(), {}};
    return source;
}

} // namespace solbargo
