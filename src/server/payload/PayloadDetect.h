#pragma once

#include "server/payload/DataSetList.h"

#include <string_view>

namespace solbargo::payload {

// Finds out what a file holds and decodes it: a binary storage stream ("ADBS"), a zlib
// stream of one, a JSON reply {"result":[X]}, a result array [X], a dataset list X, or
// Base64 text of a stream. A single stream gives a list of one dataset with an empty name.
TFDJSONDataSets decodePayload(std::string_view bytes, const Limits &limits = {});

} // namespace solbargo::payload
