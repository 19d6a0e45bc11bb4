/*
 * Gives a cursor over one dataset of a shared, read-only list, and turns its cells into text or
 * numbers. Load picks the dataset and indexes its column names; the navigation methods then move
 * m_row and m_eof. A TField holds the table and a column index but no value, so it reads whatever
 * row is current when asked. The table's share of the list keeps m_dataSet valid until Close or
 * the next Load.
 */
#include "server/table/TFDMemTable.h"

#include "common/NumberText.h"
#include "server/payload/CellText.h"
#include "server/payload/CodePage.h"

#include <QDate>
#include <QLocale>

namespace solbargo {
namespace {

// Load and the name lookups must fold names the same way, or a column would not be found.
QString fold(const QString &name)
{
    return name.toCaseFolded();
}

QString decimalText(const payload::Decimal &d)
{
    QString text = QString::fromStdString(d.toString());
    const QString separator = QLocale().decimalPoint();
    // With a comma as the locale's decimal point, 12.5 becomes "12,5".
    return separator == QLatin1String(".") ? text : text.replace(QLatin1Char('.'), separator);
}

QString dateText(std::int64_t dayNumber)
{
    std::int64_t year;
    unsigned month, day;
    payload::civilDate(dayNumber, year, month, day);
    return QLocale().toString(QDate(int(year), int(month), int(day)), QLocale::ShortFormat);
}

QString timeText(std::int64_t ms)
{
    // The remainder drops whole days, so a time of day and a full date-time both work: 90,000,000
    // ms is one day and one hour, and gives 01:00:00.
    return QTime::fromMSecsSinceStartOfDay(int(ms % payload::kMsPerDay)).toString(QStringLiteral("HH:mm:ss"));
}

} // namespace

void TFDMemTable::Close()
{
    m_list.reset();
    m_dataSet = nullptr;
    m_columnByName.clear();
    m_row = 0;
    m_eof = true;
}

void TFDMemTable::Load(std::shared_ptr<const payload::TFDJSONDataSets> list, int position)
{
    // Closing first leaves the table closed, not on its old data, if the position is refused
    // below. The list must not be null, so a caller holding the result of a null reply has to test
    // it before loading.
    Close();
    const payload::DataSet &dataSet = list->dataSet(position);
    QHash<QString, int> byName;
    byName.reserve(qsizetype(dataSet.columnCount()));
    // Inserting replaces an earlier entry, hence the backward walk: with columns "ID", "Name",
    // "id", index 2 is stored first and then replaced by 0. The test comes before the decrement,
    // so the unsigned index stops at 0 without wrapping.
    for (std::size_t i = dataSet.columnCount(); i-- > 0;) // the first of equal names wins
        byName.insert(fold(QString::fromStdString(dataSet.column(i).name)), int(i));
    m_list = std::move(list);
    // Moving the shared pointer does not move the list, so the reference taken above still holds.
    m_dataSet = &dataSet;
    m_columnByName = std::move(byName);
    First();
}

void TFDMemTable::requireOpen() const
{
    if (!Active())
        throw EDatabaseError(QStringLiteral("Impossible d'effectuer cette opération sur un ensemble de données fermé"));
}

void TFDMemTable::First()
{
    requireOpen();
    m_row = 0;
    // An empty table is at its end from the start, so a loop on Eof does not run.
    m_eof = RecordCount() == 0;
}

void TFDMemTable::Next()
{
    requireOpen();
    // Eof rises only on a step past the last row, and the cursor stays there. With 3 rows, m_row
    // goes 0, 1, 2, and the third Next sets m_eof with m_row still 2.
    if (m_row + 1 < RecordCount())
        ++m_row;
    else
        m_eof = true;
}

void TFDMemTable::Prior()
{
    requireOpen();
    // On the first row nothing changes, m_eof included.
    if (m_row > 0) {
        --m_row;
        m_eof = false;
    }
}

void TFDMemTable::Last()
{
    requireOpen();
    // The floor of 0 keeps m_row from becoming -1 when there are no rows.
    m_row = qMax(0, RecordCount() - 1);
    m_eof = true;
}

bool TFDMemTable::Eof() const
{
    // A closed table counts as ended, so loops over it stop at once instead of throwing.
    return !Active() || m_eof;
}

int TFDMemTable::RecordCount() const
{
    return Active() ? int(m_dataSet->rowCount()) : 0;
}

int TFDMemTable::RecNo() const
{
    // Record numbers start at 1; 0 means there is no record, in an empty or a closed table.
    return RecordCount() == 0 ? 0 : m_row + 1;
}

void TFDMemTable::SetRecNo(int recNo)
{
    requireOpen();
    // An empty table refuses every number, since no value is both at least 1 and at most 0.
    if (recNo < 1 || recNo > RecordCount())
        throw EDatabaseError(QStringLiteral("Enregistrement %1 hors limites (1 à %2)").arg(recNo).arg(RecordCount()));
    m_row = recNo - 1;
    m_eof = false;
}

TField TFDMemTable::FieldByName(const QString &name) const
{
    // Close empties the name index, so a closed table answers with the unknown-field error, not
    // the closed-table one.
    const auto found = m_columnByName.constFind(fold(name));
    if (found == m_columnByName.cend())
        throw EDatabaseError(QStringLiteral("Champ '%1' non trouvé").arg(name));
    return TField(*this, std::size_t(found.value()));
}

bool TFDMemTable::HasField(const QString &name) const
{
    return m_columnByName.contains(fold(name));
}

int TFDMemTable::FieldCount() const
{
    return Active() ? int(m_dataSet->columnCount()) : 0;
}

QString TFDMemTable::FieldName(int index) const
{
    requireOpen();
    return QString::fromStdString(m_dataSet->column(std::size_t(index)).name);
}

payload::DataType TFDMemTable::FieldType(int index) const
{
    requireOpen();
    return m_dataSet->column(std::size_t(index)).dataType;
}

int TFDMemTable::FieldSize(int index) const
{
    requireOpen();
    return m_dataSet->column(std::size_t(index)).size;
}

payload::CellValue TField::value() const
{
    // Without rows m_row is 0 but points at no cell, so every field of an empty or closed table
    // reads as null.
    if (m_table.RecordCount() == 0)
        return payload::Null{};
    return m_table.m_dataSet->cell(std::size_t(m_table.m_row), m_column);
}

bool TField::IsNull() const
{
    return payload::isNull(value());
}

QString TField::AsString() const
{
    return std::visit(
        [](const auto &v) -> QString {
            using T = std::decay_t<decltype(v)>;
            using namespace payload;
            if constexpr (std::is_same_v<T, Null>)
                return {};
            else if constexpr (std::is_same_v<T, bool>)
                return v ? QStringLiteral("True") : QStringLiteral("False");
            else if constexpr (std::is_same_v<T, std::int64_t> || std::is_same_v<T, std::uint64_t>)
                return QString::number(v);
            else if constexpr (std::is_same_v<T, double>)
                return localeGeneralNumberText(v);
            else if constexpr (std::is_same_v<T, Decimal>)
                return decimalText(v);
            else if constexpr (std::is_same_v<T, Date>)
                return dateText(v.day);
            else if constexpr (std::is_same_v<T, Time>)
                return timeText(v.ms);
            else if constexpr (std::is_same_v<T, DateTime>) {
                const auto ms = std::int64_t(v.ms);
                const QString date = dateText(ms / kMsPerDay);
                // The time is left out at exactly midnight. One and a half days in milliseconds
                // gives the date of day 1 followed by 12:00:00.
                return ms % kMsPerDay == 0 ? date : date + QLatin1Char(' ') + timeText(ms);
            } else if constexpr (std::is_same_v<T, DateTimeStamp>) {
                // Unlike the DateTime case, the time is written even at midnight.
                const QDateTime stamp(QDate(v.year, v.month, v.day), QTime(v.hour, v.minute, v.second));
                return QLocale().toString(stamp.date(), QLocale::ShortFormat) + QLatin1Char(' ')
                       + stamp.time().toString(QStringLiteral("HH:mm:ss"));
            } else if constexpr (std::is_same_v<T, Guid>)
                return QString::fromStdString(formatGuid(v));
            else if constexpr (std::is_same_v<T, WideText>)
                return QString::fromUtf16(v.text.data(), qsizetype(v.text.size()));
            else if constexpr (std::is_same_v<T, AnsiText>)
                return QString::fromStdString(decodeToUtf8(v.bytes, CodePage::Windows1252));
            else
                return QString::fromLatin1(v.bytes.data(), qsizetype(v.bytes.size()));
        },
        value());
}

bool TField::IsEmptyText() const
{
    const payload::CellValue v = value();
    // Text cells are tested on their stored form, which spares decoding them just to learn whether
    // they are empty. A null falls through to AsString and counts as empty.
    if (const auto *wide = std::get_if<payload::WideText>(&v))
        return wide->text.empty();
    if (const auto *ansi = std::get_if<payload::AnsiText>(&v))
        return ansi->bytes.empty();
    return AsString().isEmpty();
}

double TField::AsFloat() const
{
    const payload::CellValue v = value();
    // Stored numbers are converted directly; only what is left goes through text and the locale.
    if (const auto *d = std::get_if<double>(&v))
        return *d;
    if (const auto *i = std::get_if<std::int64_t>(&v))
        return double(*i);
    if (const auto *u = std::get_if<std::uint64_t>(&v))
        return double(*u);
    if (const auto *dec = std::get_if<payload::Decimal>(&v))
        return dec->toDouble();
    if (const auto *b = std::get_if<bool>(&v))
        return *b ? 1 : 0;
    if (payload::isNull(v))
        return 0;
    const QString text = AsString().trimmed();
    bool ok = false;
    // AsString writes numbers in the default locale and text cells may hold either form, so
    // parsing depends on that locale: "12,5" is 12.5 where the comma is the decimal point. A null
    // gave 0 above, but an empty text fails here and throws.
    const double parsed = QLocale().toDouble(text, &ok);
    if (!ok)
        throw EDatabaseError(QStringLiteral("'%1' n'est pas une valeur en virgule flottante correcte").arg(text));
    return parsed;
}

} // namespace solbargo
