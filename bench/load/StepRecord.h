#pragma once

#include <QStringList>

#include <vector>

namespace solbargo::load {

// What one step gave, in one session or, merged, in the whole run.
struct StepRecord {
    long long successes = 0;
    long long errors = 0;
    QStringList firstErrors; // the first few distinct texts
    std::vector<double> millis; // one per success

    void success(double ms);
    void error(const QString &text);
    void merge(const StepRecord &other);
};

struct Percentiles {
    double p50 = 0, p90 = 0, p99 = 0, max = 0;
};

// Nearest-rank percentiles; all zero for no samples.
Percentiles percentiles(std::vector<double> millis);

} // namespace solbargo::load
