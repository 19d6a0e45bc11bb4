/*
 * Finds and reads sample files and test data, and prepares streams for comparison. Contents come
 * back as raw bytes in a string.
 */
#pragma once

#include "tests/support/RealSamples.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace solbargo::payload::test {

inline std::string readFile(const std::string &path)
{
    // Binary mode, since text mode on Windows would change line breaks inside a stream.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot open " + path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A real sample file: only in tests that start with SKIP_WITHOUT_REAL_SAMPLES().
inline std::string fixturePath(const std::string &name)
{
    return solbargo::testing::realSampleFolder() + "/" + name;
}
inline std::string fixture(const std::string &name)
{
    return readFile(fixturePath(name));
}
inline std::string testData(const std::string &name)
{
    return readFile(std::string(SOLBARGO_TEST_DATA) + "/" + name);
}

inline const std::vector<std::string> &allFixtures()
{
    // Built once and shared by the tests that loop over the samples.
    static const std::vector<std::string> names = {"country.FDS",  "nextcust.FDS",   "orders.FDS",
                                                   "reservat.FDS", "pagpdv_v16.fds", "worktypes_v15.fds"};
    return names;
}

// The header's two padding bytes are garbage: compare without them.
inline std::string withoutPadding(std::string bytes)
{
    // A stream too short to hold both bytes is returned unchanged.
    if (bytes.size() >= 8)
        bytes[6] = bytes[7] = 0;
    return bytes;
}

} // namespace solbargo::payload::test
