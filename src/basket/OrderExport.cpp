/*
 * Prepares a past order for saving as the buyer's own copy and writes the bytes to disk. One part
 * offers the dialog its file types and a file name, another adds a printed heading to the kept
 * document, and saveExport takes finished bytes of either type. Failures come back as values
 * holding a message for the buyer and separate details.
 */
#include "basket/OrderExport.h"

#include "basket/HtmlEscape.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace solbargo {

QStringList exportTypeFilters()
{
    // Same order as ExportType, PDF then CSV; a change to one needs the same change to the other.
    return {QStringLiteral("PDF (*.pdf)"), QStringLiteral("CSV (*.csv)")};
}

QString exportFileName(const QString &orderNumber)
{
    QString name = orderNumber;
    for (QChar &c : name) {
        // Letters and digits of any script stay, accents included; anything else but - and _ is
        // replaced, so "12/A:3" gives "Commande 12_A_3". Numbers that differ only in replaced
        // characters get the same name.
        if (!c.isLetterOrNumber() && c != u'-' && c != u'_')
            c = u'_';
    }
    return QStringLiteral("Commande ") + name;
}

QString printableDocument(const PastOrder &order)
{
    // The style hides the heading on screen and leaves it visible in print. The three values are
    // filled in by one arg() call, so a "%2" inside an order number is not taken for a
    // placeholder.
    const QString heading = QStringLiteral("<style>@media screen { #printedHeading { display: none; } }</style>"
                                           "<p id=\"printedHeading\"><strong>Commande n° %1</strong> · %2 le %3</p>")
                                .arg(htmlEscaped(order.number), stateText(order.state),
                                     order.sentAt.toString(QStringLiteral("dd/MM/yyyy 'à' HH:mm")));
    // A copy, so the order's kept document stays as it was sent.
    QString document = order.document;
    // Case is ignored because orderDocument writes the tag as BODY.
    const qsizetype body = document.indexOf(QLatin1String("<body"), 0, Qt::CaseInsensitive);
    const qsizetype bodyEnd = body < 0 ? -1 : document.indexOf(u'>', body);
    // The heading goes right after the body tag's closing >. When no such tag is found bodyEnd is
    // -1, so it goes in at position 0, ahead of the whole document.
    return document.insert(bodyEnd + 1, heading);
}

std::optional<Failure> saveExport(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    // Each step runs only if the one before succeeded, so a short write never reaches commit(),
    // the step that puts the file in place.
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return std::nullopt;
    // The temporary file goes with `file`; the one at `path`, if any, was never touched.
    return Failure{QCoreApplication::translate(
                       "solbargo::OrderExport",
                       "La commande n'a pas pu être enregistrée dans « %1 ». Choisissez un autre dossier ou "
                       "un autre nom, ou libérez de la place sur le disque, puis exportez-la à nouveau.")
                       .arg(QFileInfo(path).fileName()),
                   file.errorString() + QCoreApplication::translate("solbargo::OrderExport", "\nFichier : ")
                       + QDir::toNativeSeparators(path)};
}

Failure pdfNotMade()
{
    // CSV is offered as the way out because orderCsv builds it without the browser.
    return {QCoreApplication::translate(
                "solbargo::OrderExport",
                "Le PDF de la commande n'a pas pu être préparé. Réessayez, ou exportez la commande en CSV."),
            QCoreApplication::translate("solbargo::OrderExport",
                                        "Le navigateur de l'aperçu n'a rendu aucun document PDF.")};
}

} // namespace solbargo
