#pragma once

#include "basket/OrderHistory.h"
#include "server/wire/Failure.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace solbargo {

// What the buyer's own copy of an order is written as, in the order a save dialog offers them.
enum class ExportType { Pdf, Csv };

// The types as a file dialog lists them: "PDF (*.pdf)", "CSV (*.csv)".
QStringList exportTypeFilters();

// The file name offered for an order, without its type's suffix: "Commande <number>", the
// number's characters that a folder name or a file system would take otherwise (a slash, a
// colon...) turned into "_".
QString exportFileName(const QString &orderNumber);

// An order sent earlier as its PDF shows it: its document with, on paper only, what the preview
// shows above it: "Commande n° <number> · envoyée le <date> à <time>".
QString printableDocument(const PastOrder &order);

// Writes `bytes` to `path` whole or not at all: into a temporary file beside it, renamed over
// it once complete, so that a file already there stays as it was when anything fails. Returns
// what to tell the buyer when the file could not be written, the system's words in its details.
std::optional<Failure> saveExport(const QString &path, const QByteArray &bytes);

// What to tell the buyer when the browser could not make the order's PDF.
Failure pdfNotMade();

} // namespace solbargo
