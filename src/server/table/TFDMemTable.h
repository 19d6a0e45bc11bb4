#pragma once

#include "server/payload/DataSet.h"
#include "server/payload/TFDJSONDataSets.h"

#include <QHash>
#include <QString>

#include <memory>
#include <stdexcept>

namespace solbargo {

// A database error with the user-facing text of the table operation that failed.
class EDatabaseError : public std::runtime_error {
public:
    explicit EDatabaseError(const QString &message) : std::runtime_error(message.toStdString()) { }
};

class TFDMemTable;

// The value of one column in the table's current row.
class TField {
public:
    bool IsNull() const;
    // Empty for null; numbers in the locale's general form; dates in the locale's short form.
    QString AsString() const;
    // 0 for null; text is read with the locale's decimal separator.
    double AsFloat() const;
    // Whether AsString() is empty, told without making the text of a string cell.
    bool IsEmptyText() const;

private:
    friend class TFDMemTable;
    TField(const TFDMemTable &table, std::size_t column) : m_table(table), m_column(column) { }
    payload::CellValue value() const;

    const TFDMemTable &m_table;
    std::size_t m_column;
};

// An in-memory table holding one dataset: the server's columns, its rows in the server's
// order, and a current row. It shares the decoded dataset rather than copying it.
class TFDMemTable {
public:
    bool Active() const { return m_dataSet != nullptr; }
    // Drops the rows and the columns.
    void Close();
    // Takes the columns and rows of one dataset of a list and opens on the first row.
    void Load(std::shared_ptr<const payload::TFDJSONDataSets> list, int position);

    void First();
    void Next();
    void Prior();
    void Last();
    bool Eof() const;
    // 0 when the table is closed.
    int RecordCount() const;
    // The current row, counted from 1 (0 when there is none).
    int RecNo() const;
    void SetRecNo(int recNo);

    // The column of that name, whatever the letter case.
    TField FieldByName(const QString &name) const;
    bool HasField(const QString &name) const;
    int FieldCount() const;
    QString FieldName(int index) const;
    payload::DataType FieldType(int index) const;
    int FieldSize(int index) const;

    const payload::DataSet *dataSet() const { return m_dataSet; }

private:
    friend class TField;
    void requireOpen() const;

    std::shared_ptr<const payload::TFDJSONDataSets> m_list;
    const payload::DataSet *m_dataSet = nullptr;
    QHash<QString, int> m_columnByName; // folded names
    int m_row = 0; // from 0
    bool m_eof = true;
};

} // namespace solbargo
