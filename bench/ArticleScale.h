#pragma once

#include <QtGlobal>

namespace solbargo::bench {

// The catalogue size of the benchmarks at scale: 100,000 articles in the test run, a
// distributor's 1,000,000 with SOLBARGO_BENCH_ARTICLES=1000000.
inline int scaledArticleCount()
{
    bool ok = false;
    const int count = qEnvironmentVariableIntValue("SOLBARGO_BENCH_ARTICLES", &ok);
    return ok && count > 0 ? count : 100'000;
}

} // namespace solbargo::bench
