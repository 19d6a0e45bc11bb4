#pragma once

#include "server/payload/PayloadError.h"

#include <cstddef>
#include <string>

namespace solbargo::payload {

// The memory that the datasets of one reply may take together: their inflated bytes and
// their decoded values. Each decoding step counts what it takes before or as it takes it.
class MemoryBudget {
public:
    explicit MemoryBudget(std::size_t limit) : m_limit(limit) { }

    std::size_t left() const { return m_limit - m_used; }

    // Counts `bytes` more; throws BudgetExceeded when that passes the limit.
    void charge(std::size_t bytes)
    {
        if (bytes > left())
            exceeded();
        m_used += bytes;
    }
    [[noreturn]] void exceeded() const
    {
        throw BudgetExceeded("the datasets need more than the " + std::to_string(m_limit)
                             + " bytes of memory a reply may use");
    }

private:
    std::size_t m_limit;
    std::size_t m_used = 0;
};

} // namespace solbargo::payload
