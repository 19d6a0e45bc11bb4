// A reply, a dataset list, Base64 or a stream: datasets or a PayloadError, never more than
// the inflate cap.
#include "server/payload/DataSetJson.h"
#include "server/payload/PayloadDetect.h"
#include "server/payload/PayloadError.h"

using namespace solbargo::payload;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    try {
        const TFDJSONDataSets list = decodePayload(std::string_view(reinterpret_cast<const char *>(data), size),
                                                   Limits{.inflateCap = std::size_t(1) << 24});
        (void)dataSetsToJson(list);
    } catch (const PayloadError &) {
    }
    return 0;
}
