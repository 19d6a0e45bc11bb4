/*
 * Builds and reads a row list kept in one of two forms: a first row and a count, from which each
 * row is computed on demand, or a plain vector of rows. push_back picks the form, and the change
 * to the vector goes one way.
 */
#include "server/payload/RowList.h"

#include <stdexcept>
#include <string>

namespace solbargo::payload {

RowInfo RowList::alike(std::size_t row) const
{
    RowInfo info = m_first;
    info.original = static_cast<std::uint32_t>(row);
    if (info.stored & RowInfo::RowIdStored)
        info.rowId = m_first.rowId + static_cast<std::uint32_t>(row);
    return info;
}

bool RowList::isAlike(const RowInfo &info, std::size_t row) const
{
    // Row 0 is its own pattern, so it only has to hold Original record 0 and no other record.
    // Later rows are held against m_first: with a first RowID of 5, row 3 must have RowID 8.
    const RowInfo &pattern = row == 0 ? info : m_first;
    RowInfo expected = pattern;
    expected.original = static_cast<std::uint32_t>(row);
    expected.current = expected.proposed = RowInfo::kNoRecord;
    if (pattern.stored & RowInfo::RowIdStored)
        expected.rowId = pattern.rowId + static_cast<std::uint32_t>(row);
    return info == expected;
}

RowInfo RowList::at(std::size_t row) const
{
    if (row >= size())
        throw std::out_of_range("row " + std::to_string(row) + " outside the " + std::to_string(size()) + " rows");
    return (*this)[row];
}

void RowList::push_back(const RowInfo &row)
{
    if (!m_listed && isAlike(row, m_count)) {
        if (m_count == 0)
            m_first = row;
        ++m_count;
        return;
    }
    if (!m_listed) {
        // Making room first keeps the loop from reallocating. Once m_listed is set, m_count is no
        // longer read.
        m_rows.reserve(m_count + 1);
        for (std::size_t r = 0; r < m_count; ++r)
            m_rows.push_back(alike(r));
        m_listed = true;
    }
    m_rows.push_back(row);
}

bool RowList::operator==(const RowList &other) const
{
    if (size() != other.size())
        return false;
    for (std::size_t r = 0; r < size(); ++r)
        if (!((*this)[r] == other[r]))
            return false;
    return true;
}

} // namespace solbargo::payload
