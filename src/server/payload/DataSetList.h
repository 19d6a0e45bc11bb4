#pragma once

#include "server/json/JsonText.h"
#include "server/json/JsonValue.h"
#include "server/payload/TFDJSONDataSets.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace solbargo::payload {

struct Limits {
    // Largest inflated size of one dataset.
    std::size_t inflateCap = std::size_t(256) << 20;
    // What all the datasets of a list may take together: inflated bytes and decoded values.
    std::size_t memoryBudget = std::size_t(1) << 30;
    // Where the buffers come from, when given.
    std::shared_ptr<BufferPool> pool = nullptr;
};

// Reads the marshalled dataset list X of a reply {"result":[X]} where its text lies: the
// plain object {"name":"<base64>", ...}, either reflection form, or null (an empty list).
// Nothing of it becomes a tree of values, and its Base64 texts are decoded where the parser
// unescaped them. Each dataset is Base64, then zlib, then the binary storage format. Errors
// name the dataset; a list beyond the memory budget raises BudgetExceeded.
TFDJSONDataSets readDataSetList(const json::JsonText &list, const Limits &limits = {});
// The same for a list held as values.
TFDJSONDataSets readDataSetList(const json::Value &list, const Limits &limits = {});

// The newer reflection form, as a current server writes it.
json::Value writeDataSetList(const TFDJSONDataSets &list);

// A dataset already in its travelling text, under its member name.
struct EncodedDataSet {
    std::string name;
    std::string text;
};
// The same form for datasets encoded beforehand (a server that streams its rows).
json::Value writeDataSetList(std::vector<EncodedDataSet> list);
// The plain form {"name":"<base64>", ...}.
json::Value writeDataSetListPlain(const TFDJSONDataSets &list);

// One dataset to its travelling text: binary storage, zlib, Base64 with CR LF line breaks.
std::string encodeDataSet(const DataSet &dataSet);
// The same from a binary storage stream already written, compressed at the fastest level,
// as a server does with the large lists it builds as they are asked for.
std::string encodeBinaryStorage(std::string_view stream);
DataSet decodeDataSet(std::string_view base64, std::string name, const Limits &limits = {});

} // namespace solbargo::payload
