#pragma once

#include "server/payload/RowInfo.h"

#include <cstddef>
#include <iterator>
#include <vector>

namespace solbargo::payload {

// The rows of a dataset. Nearly every stream stores its rows alike: the Original values
// only, at the row's own record, the same properties, and RowIDs counting up or none. While
// that holds only the first row and the count are kept, so that millions of rows cost no
// more than their values; the first row that differs makes the list keep every row.
class RowList {
public:
    std::size_t size() const { return m_listed ? m_rows.size() : m_count; }
    // Every row is stored alike (see above): row r holds Original record r and nothing else.
    bool alike() const { return !m_listed; }
    bool empty() const { return size() == 0; }
    RowInfo operator[](std::size_t row) const { return m_listed ? m_rows[row] : alike(row); }
    // Throws std::out_of_range past the end.
    RowInfo at(std::size_t row) const;
    // The record a reader sees: Current when present, else Original.
    std::uint32_t visibleRecord(std::size_t row) const
    {
        return m_listed ? m_rows[row].visibleRecord() : static_cast<std::uint32_t>(row);
    }

    void push_back(const RowInfo &row);
    std::size_t memoryBytes() const { return m_rows.capacity() * sizeof(RowInfo); }

    bool operator==(const RowList &other) const;

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = RowInfo;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = RowInfo;
        const_iterator(const RowList &list, std::size_t row) : m_list(&list), m_row(row) { }
        RowInfo operator*() const { return (*m_list)[m_row]; }
        const_iterator &operator++()
        {
            ++m_row;
            return *this;
        }
        bool operator==(const const_iterator &other) const { return m_row == other.m_row; }

    private:
        const RowList *m_list;
        std::size_t m_row;
    };
    const_iterator begin() const { return {*this, 0}; }
    const_iterator end() const { return {*this, size()}; }

private:
    // Row `row` of a list whose rows are all alike.
    RowInfo alike(std::size_t row) const;
    bool isAlike(const RowInfo &info, std::size_t row) const;

    RowInfo m_first;
    std::size_t m_count = 0;
    bool m_listed = false;
    std::vector<RowInfo> m_rows; // every row, once one is not alike
};

} // namespace solbargo::payload
