/*
 * Reads a quick order from a file, telling its format by the first bytes and not by its name. A
 * workbook is opened in memory with libzip; its relationships lead to the first sheet, and stream
 * readers turn the cells into text, looking up shared strings by index. The helpers throw
 * Unreadable, which rowsOfWorkbook() turns into a problem with its detail, so callers get a
 * QuickOrderSource either way. Other files go to rowsOfCsv(), and both kinds share the same size
 * and row limits.
 */
#include "basket/QuickOrderWorkbook.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QXmlStreamReader>

#include <zip.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace solbargo {

namespace {

// What one part of the archive may inflate to, and the columns read: a sheet of references
// and quantities needs far less of either.
constexpr zip_uint64_t MaximumPartBytes = 16 * 1024 * 1024;
constexpr int MaximumColumns = 256;

// The buyer gets one sentence for whatever is wrong inside the archive; the detail tells the cases
// apart.
QuickOrderSource unreadable(const QString &detail)
{
    return {
        {},
        QCoreApplication::translate("solbargo::QuickOrderWorkbook",
                                    "Ce classeur ne se lit pas : enregistrez-le à nouveau au format XLSX ou CSV, puis "
                                    "ouvrez-le ici."),
        detail};
}

// Why the workbook cannot be read, in the reader's words (for the details).
struct Unreadable {
    QString detail;
};

// The archive is only read, so it is discarded rather than closed: nothing is written back, and
// its source is freed with it.
struct ArchiveCloser {
    void operator()(zip_t *archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

// A part of the archive, whole; none when the archive has no such part. Throws Unreadable when
// the part is larger than allowed or cannot be inflated.
std::optional<QByteArray> part(zip_t *archive, const QString &name)
{
    const QByteArray path = name.toUtf8();
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat(archive, path.constData(), 0, &stat) != 0)
        return std::nullopt;
    // Checked before the buffer is allocated, since the size comes from the archive itself. A part
    // that gives no size is refused too.
    if (!(stat.valid & ZIP_STAT_SIZE) || stat.size > MaximumPartBytes)
        throw Unreadable{
            QCoreApplication::translate("solbargo::QuickOrderWorkbook", "%1 : plus de %2 octets une fois décompressé")
                .arg(name)
                .arg(MaximumPartBytes)};
    std::unique_ptr<zip_file_t, int (*)(zip_file_t *)> file(zip_fopen(archive, path.constData(), 0), zip_fclose);
    if (!file)
        throw Unreadable{name + QStringLiteral(" : ") + QString::fromUtf8(zip_strerror(archive))};
    QByteArray data(qsizetype(stat.size), Qt::Uninitialized);
    // Never more than the size the archive gave, whatever the part inflates to.
    const zip_int64_t read = zip_fread(file.get(), data.data(), stat.size);
    // A short read would leave the end of the uninitialized buffer undefined, so it counts as a
    // failure.
    if (read < 0 || zip_uint64_t(read) != stat.size)
        throw Unreadable{name + QStringLiteral(" : ") + QString::fromUtf8(zip_file_strerror(file.get()))};
    return data;
}

// Called after a read loop: atEnd() is true both at the end of the document and on malformed XML,
// and hasError() tells which it was.
void throwOnError(const QXmlStreamReader &xml, const QString &name)
{
    if (xml.hasError())
        throw Unreadable{QStringLiteral("%1, ligne %2 : %3").arg(name).arg(xml.lineNumber()).arg(xml.errorString())};
}

// An absent attribute gives an empty string, which the callers treat as "not given".
QString attribute(const QXmlStreamReader &xml, QLatin1String name)
{
    return xml.attributes().value(name).toString();
}

// The text of a string item (<si>, <is>) up to its end: its runs, without phonetic guides.
QString stringItemText(QXmlStreamReader &xml)
{
    // The reader must stand on the item's start element and is left on its end element. Formatted
    // text comes in several runs that are joined: "CAB" and "0200" give "CAB0200". On malformed
    // XML the text so far is returned, and the caller's throwOnError() reports it.
    QString text;
    int phonetic = 0;
    // Copied, because name() is a view into the reader that changes with the next token.
    const QString item = xml.name().toString();
    while (xml.readNext() != QXmlStreamReader::Invalid) {
        if (xml.isStartElement() && xml.name() == u"rPh")
            ++phonetic;
        else if (xml.isEndElement() && xml.name() == u"rPh")
            --phonetic;
        else if (xml.isStartElement() && xml.name() == u"t" && phonetic == 0)
            text += xml.readElementText();
        else if (xml.isEndElement() && xml.name() == item)
            break;
    }
    return text;
}

QStringList sharedStrings(const QByteArray &data)
{
    QStringList strings;
    QXmlStreamReader xml(data);
    while (!xml.atEnd()) {
        // An item's position is the index that cells use, so an empty item is appended as well.
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"si")
            strings.append(stringItemText(xml));
    }
    throwOnError(xml, QStringLiteral("xl/sharedStrings.xml"));
    return strings;
}

// Where the first sheet lies: the workbook's first <sheet>, through its relationship.
QString firstSheetPath(zip_t *archive)
{
    const QString fallback = QStringLiteral("xl/worksheets/sheet1.xml");
    const std::optional<QByteArray> workbook = part(archive, QStringLiteral("xl/workbook.xml"));
    const std::optional<QByteArray> relations = part(archive, QStringLiteral("xl/_rels/workbook.xml.rels"));
    if (!workbook || !relations)
        return fallback;
    QString id;
    QXmlStreamReader xml(*workbook);
    while (!xml.atEnd() && id.isEmpty()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"sheet") {
            for (const QXmlStreamAttribute &a : xml.attributes()) {
                // Matched by namespace because the prefix is the file's choice; the transitional
                // and strict forms of the format use different namespaces, both ending this way.
                if (a.name() == u"id" && a.namespaceUri().endsWith(u"/relationships"))
                    id = a.value().toString();
            }
        }
    }
    throwOnError(xml, QStringLiteral("xl/workbook.xml"));
    QXmlStreamReader rels(*relations);
    while (!rels.atEnd()) {
        if (rels.readNext() == QXmlStreamReader::StartElement && rels.name() == u"Relationship"
            && attribute(rels, QLatin1String("Id")) == id) {
            const QString target = attribute(rels, QLatin1String("Target"));
            // A target is relative to xl/ unless it starts with a slash: "worksheets/sheet2.xml"
            // becomes "xl/worksheets/sheet2.xml". Names in the archive have no leading slash, so
            // that one is cut.
            return target.startsWith(u'/') ? target.mid(1) : QStringLiteral("xl/") + target;
        }
    }
    throwOnError(rels, QStringLiteral("xl/_rels/workbook.xml.rels"));
    return fallback;
}

// The column of a cell reference ("C12" → 2); -1 when it names none.
int columnOf(const QString &reference)
{
    int column = 0;
    qsizetype i = 0;
    for (; i < reference.size() && reference[i].isUpper() && reference[i].unicode() < 128; ++i) {
        // Letters count in base 26 from A = 1: for "AB7", A gives 1, then B gives 1 * 26 + 2 = 28,
        // and the result from 0 is 27.
        column = column * 26 + (reference[i].unicode() - 'A' + 1);
        // Column XFD, the last one an XLSX sheet can have; stopping here also keeps a long run of
        // letters from overflowing the int.
        if (column > 16384)
            return -1;
    }
    return i == 0 ? -1 : column - 1;
}

// A number cell as a spreadsheet shows it in its general format: whole numbers without a
// decimal part, others as written.
QString numberText(const QString &value)
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    // "12.0" and "1.2E1" both become "12", while "2.5" stays as it is. Below 1e15 a double holds
    // whole numbers exactly and the cast to qint64 is in range. An empty value fails the
    // conversion and is returned empty.
    if (ok && std::isfinite(number) && number == std::floor(number) && std::fabs(number) < 1e15)
        return QString::number(qint64(number));
    return value;
}

// One <c> up to its end: its value as text.
QString cellText(QXmlStreamReader &xml, const QStringList &strings)
{
    // Read before the loop, since the attributes belong to the element the reader stands on now.
    const QString type = attribute(xml, QLatin1String("t"));
    QString value;
    QString inlineText;
    while (xml.readNext() != QXmlStreamReader::Invalid) {
        if (xml.isStartElement() && xml.name() == u"v")
            value = xml.readElementText();
        else if (xml.isStartElement() && xml.name() == u"is")
            inlineText = stringItemText(xml);
        else if (xml.isEndElement() && xml.name() == u"c")
            break;
    }
    if (type == u"s") {
        bool ok = false;
        const int index = value.toInt(&ok);
        // An index outside the table gives an empty cell and does not fail the workbook.
        return ok && index >= 0 && index < strings.size() ? strings[index] : QString();
    }
    if (type == u"inlineStr")
        return inlineText;
    // A cell without a type is a number by default.
    if (type.isEmpty() || type == u"n")
        return numberText(value);
    return value; // a formula's text, a Boolean, an error such as #N/A
}

QuickOrderSource sheetRows(const QByteArray &data, const QStringList &strings, const QString &name)
{
    QuickOrderSource source;
    QXmlStreamReader xml(data);
    int rowNumber = 0;
    QStringList cells;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"row") {
            const int given = attribute(xml, QLatin1String("r")).toInt();
            // A sheet may leave out its empty rows, so the row's own number is preferred: after
            // row 1, r="5" gives 5. Without one, the row follows the last.
            rowNumber = given > 0 ? given : rowNumber + 1;
            cells.clear();
        } else if (xml.isStartElement() && xml.name() == u"c") {
            const QString reference = attribute(xml, QLatin1String("r"));
            // A cell without a reference sits right after the last one held in its row.
            const int column = reference.isEmpty() ? int(cells.size()) : columnOf(reference);
            const QString text = cellText(xml, strings);
            if (column < 0 || column >= MaximumColumns)
                continue;
            // Empty cells may be missing from the XML, so gaps are filled to keep columns in
            // place: A1 and C1 alone give three cells, the middle one empty. The test above keeps
            // this padding below MaximumColumns.
            while (cells.size() <= column)
                cells.append(QString());
            cells[column] = text;
        } else if (xml.isEndElement() && xml.name() == u"row") {
            const bool blank =
                std::all_of(cells.cbegin(), cells.cend(), [](const QString &cell) { return cell.trimmed().isEmpty(); });
            if (blank)
                continue;
            if (int(source.rows.size()) == MaximumQuickOrderRows)
                return {{}, quickOrderTooManyRows(), {}};
            // A sheet has no line as written, so the text is the cells joined by tabs, the
            // separator rowsOfText() looks for first.
            source.rows.push_back({rowNumber, cells.join(u'\t'), cells});
        }
    }
    throwOnError(xml, name);
    return source;
}

} // namespace

QuickOrderSource rowsOfWorkbook(const QByteArray &bytes)
{
    if (bytes.size() > MaximumQuickOrderFileBytes)
        return {{}, quickOrderFileTooLarge(), {}};
    zip_error_t error;
    zip_error_init(&error);
    // The 0 leaves the buffer owned by the caller: libzip reads straight from bytes, which must
    // outlive the archive.
    zip_source_t *buffer = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
    Archive archive(buffer ? zip_open_from_source(buffer, ZIP_RDONLY, &error) : nullptr);
    if (!archive) {
        const QString detail = QString::fromUtf8(zip_error_strerror(&error));
        // A successful open hands the source to the archive; after a failed one it is still ours
        // to free.
        if (buffer)
            zip_source_free(buffer);
        zip_error_fini(&error);
        return unreadable(detail);
    }
    zip_error_fini(&error);
    try {
        const std::optional<QByteArray> strings = part(archive.get(), QStringLiteral("xl/sharedStrings.xml"));
        const QString sheetPath = firstSheetPath(archive.get());
        const std::optional<QByteArray> sheet = part(archive.get(), sheetPath);
        if (!sheet)
            return unreadable(sheetPath
                              + QCoreApplication::translate("solbargo::QuickOrderWorkbook", " : absent de l'archive"));
        // The shared strings are optional: a sheet of numbers or inline text can do without them.
        return sheetRows(*sheet, strings ? sharedStrings(*strings) : QStringList(), sheetPath);
    } catch (const Unreadable &failure) {
        return unreadable(failure.detail);
    }
}

QuickOrderSource rowsOfFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {{},
                QCoreApplication::translate(
                    "solbargo::QuickOrderWorkbook",
                    "Le fichier ne s'ouvre pas : vérifiez qu'il existe et que vous pouvez le lire."),
                file.errorString()};
    }
    if (file.size() > MaximumQuickOrderFileBytes)
        return {{}, quickOrderFileTooLarge(), {}};
    // One byte more than the limit is asked for, so a file that grew since size() is still found
    // too large by the reader it goes to, and not silently cut short.
    const QByteArray bytes = file.read(MaximumQuickOrderFileBytes + 1);
    if (bytes.startsWith("PK\x03\x04"))
        return rowsOfWorkbook(bytes);
    // Caught here so that the buyer learns how to convert the file, instead of getting the CSV
    // reader's general message.
    if (bytes.startsWith("\xD0\xCF\x11\xE0")) {
        return {{},
                QCoreApplication::translate(
                    "solbargo::QuickOrderWorkbook",
                    "Les classeurs .xls (Excel 97-2003) ne se lisent pas ici : enregistrez-le au format "
                    "XLSX ou CSV."),
                {}};
    }
    // An empty file ends up here too, and gives no rows and no problem.
    return rowsOfCsv(bytes);
}

} // namespace solbargo
