#pragma once

#include <cstddef>
#include <string>

namespace solbargo::testing {

// Replies a hostile or broken server could send, built at run time so that no large file
// lives in the sources.

// A dataset stream of `rows` rows in `columns` GUID columns whose every value is null: six
// stream bytes a row, so 2.8 million rows inflate to 16 MiB from a few kilobytes of zlib.
std::string emptyGuidRowsStream(std::size_t rows, int columns);

// The reply of a dataset method carrying `dataSets` such datasets of 2.8 million empty rows
// of 24 GUID columns each.
std::string amplifyingReply(int dataSets = 1);

// A GetPhoto reply {"result":[<size>,[b,b,...]]} whose picture travels as a JSON byte array,
// its text about `textBytes` long.
std::string photoByteArrayReply(std::size_t textBytes);

// A dataset stream of `bytes` bytes: its 12-byte header, whose name dictionary starts right
// after it, then zeros, which read as one empty name for every two bytes. 31 MiB travel in a
// reply of 46 KB, 234 MiB in one of 348 KB.
std::string zeroDictionaryStream(std::size_t bytes);
// The reply of a dataset method carrying one such dataset.
std::string zeroDictionaryReply(std::size_t streamBytes);

// A reply {"result":[[0,0,...]]}: one long flat array of zeros, its text about `textBytes` long.
std::string flatArrayReply(std::size_t textBytes);

} // namespace solbargo::testing
