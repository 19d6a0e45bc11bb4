#pragma once

// The real FireDAC sample files stay outside the project: in the folder named by the
// environment variable SOLBARGO_FIXTURES, else in the one the build was configured with
// (../shared/fixtures beside the checkout). Tests that read them start with
// SKIP_WITHOUT_REAL_SAMPLES(), so that a checkout without them runs everything else.

#include <cstdlib>
#include <filesystem>
#include <string>

namespace solbargo::testing {

inline std::string realSampleFolder()
{
    const char *fromEnvironment = std::getenv("SOLBARGO_FIXTURES");
    const std::filesystem::path root = fromEnvironment && *fromEnvironment ? fromEnvironment : SOLBARGO_FIXTURES;
    return (root / "firedac").lexically_normal().string();
}

inline bool realSamplesPresent()
{
    return std::filesystem::is_directory(realSampleFolder());
}

} // namespace solbargo::testing

#define SKIP_WITHOUT_REAL_SAMPLES()                                                                                    \
    if (!solbargo::testing::realSamplesPresent())                                                                      \
    GTEST_SKIP() << "real sample files not found in " << solbargo::testing::realSampleFolder()                         \
                 << " (set SOLBARGO_FIXTURES to the folder that holds firedac/)"
