/*
 * Gathers the outcome of timed steps and reduces the times to percentiles. Each session can fill
 * its own record, and merge then adds the records together under the same limit on error texts.
 */
#include "StepRecord.h"

#include <algorithm>
#include <cmath>

namespace solbargo::load {
namespace {

constexpr qsizetype KeptErrorTexts = 5;

void keepText(QStringList &texts, const QString &text)
{
    // Repeated texts take no room, so five places hold five different errors.
    if (texts.size() < KeptErrorTexts && !texts.contains(text))
        texts.append(text);
}

} // namespace

void StepRecord::success(double ms)
{
    ++successes;
    millis.push_back(ms);
}

void StepRecord::error(const QString &text)
{
    ++errors;
    keepText(firstErrors, text);
}

void StepRecord::merge(const StepRecord &other)
{
    successes += other.successes;
    errors += other.errors;
    for (const QString &text : other.firstErrors)
        keepText(firstErrors, text);
    millis.insert(millis.end(), other.millis.begin(), other.millis.end());
}

Percentiles percentiles(std::vector<double> millis)
{
    if (millis.empty())
        return {};
    std::sort(millis.begin(), millis.end());
    // Of 4 sorted samples, p50 gives ceil(2.0) = 2, the second, and p90 gives ceil(3.6) = 4, the
    // last.
    const auto rank = [&](double p) {
        const auto index = std::size_t(std::ceil(p * double(millis.size())));
        return millis[std::clamp<std::size_t>(index, 1, millis.size()) - 1];
    };
    return {rank(0.50), rank(0.90), rank(0.99), millis.back()};
}

} // namespace solbargo::load
