#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace solbargo {

// One row of a quick order's source, as the buyer wrote it.
struct QuickOrderRow {
    int line = 0; // where it starts in the source, from 1
    QString text; // the row as written, to give back when it is refused
    QStringList cells;
};

// The rows of a source, or why it cannot be read: a French sentence (empty when it can), and
// the reader's own words for the details.
struct QuickOrderSource {
    std::vector<QuickOrderRow> rows;
    QString problem;
    QString detail;
};

// Bounds of one quick order: far beyond a job site's list, well within what the window checks
// at once.
inline constexpr int MaximumQuickOrderRows = 10000;
inline constexpr qsizetype MaximumQuickOrderFileBytes = 2 * 1024 * 1024;

// Why a source is not read, in the buyer's words.
QString quickOrderFileTooLarge();
QString quickOrderTooManyRows();

// Typed or pasted text: one row per line that holds more than spaces, its cells split at the
// line's separator: a tab when it holds one (what a spreadsheet puts on the clipboard), else
// ";", else ",", else runs of spaces.
QuickOrderSource rowsOfText(const QString &text);

// A CSV file as French spreadsheets save it: UTF-8 (with or without its mark), else
// Windows-1252; cells separated by ";" or ",", whichever the first line uses outside quotes;
// a quoted cell may hold separators, line breaks and doubled quotes.
QuickOrderSource rowsOfCsv(const QByteArray &bytes);

// A file's text: UTF-8 when it is valid UTF-8 (its mark dropped), else Windows-1252.
QString textOfFileBytes(const QByteArray &bytes);

} // namespace solbargo
