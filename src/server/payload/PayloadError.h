#pragma once

#include <stdexcept>
#include <string>

namespace solbargo::payload {

// Every fault in a dataset payload: the message says what is wrong and where.
class PayloadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The datasets would take more memory than they may (see MemoryBudget).
class BudgetExceeded : public PayloadError {
public:
    using PayloadError::PayloadError;
};

} // namespace solbargo::payload
