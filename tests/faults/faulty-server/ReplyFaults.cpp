/*
 * Names the faults and builds the damaged replies. For a dataset fault, the real JSON reply is
 * parsed, the first element of its result is read as a dataset list, and that element is replaced
 * by an envelope built again from the first dataset. The damage is done at a chosen layer, stored
 * bytes, zlib stream or envelope, so that the layers around it stay well formed.
 */
#include "ReplyFaults.h"

#include "server/json/JsonValue.h"
#include "server/payload/Base64.h"
#include "server/payload/BinaryStorage.h"
#include "server/payload/DataSetList.h"
#include "server/payload/Zlib.h"

#include <array>
#include <stdexcept>

namespace solbargo::testing {
namespace {

using payload::base64Encode;

// The plain envelope {"name":"<base64>", ...} that every server version accepts.
json::Value envelope(std::initializer_list<std::pair<std::string, std::string>> dataSets)
{
    json::Object object;
    for (const auto &[name, base64] : dataSets)
        object.push_back({name, json::Value(base64)});
    return json::Value(std::move(object));
}

json::Value faultyList(const payload::TFDJSONDataSets &list, Fault fault)
{
    // Checked before the fault is looked at, so even NoDataSets needs a real reply with a dataset
    // in it.
    if (list.count() == 0)
        throw std::runtime_error("the real reply has no dataset to damage");
    if (fault == Fault::NoDataSets)
        return envelope({});
    const payload::DataSet &first = list.dataSet(0);
    const std::string stored = payload::writeBinaryStorage(first);
    const std::string zlib = payload::deflateDefault(stored);
    switch (fault) {
    case Fault::TwoDataSets:
        // Both entries hold the same intact payload, so only their number is wrong.
        return envelope({{first.name(), base64Encode(zlib)}, {first.name() + "Bis", base64Encode(zlib)}});
    case Fault::CorruptPayload: {
        std::string damaged = zlib;
        // Flips every bit of the middle third and leaves the start of the zlib stream alone: of 90
        // bytes, 30 to 59 change.
        for (std::size_t i = damaged.size() / 3; i < damaged.size() * 2 / 3; ++i)
            damaged[i] = char(~damaged[i]);
        return envelope({{first.name(), base64Encode(damaged)}});
    }
    case Fault::TruncatedPayload:
        // Cut before compression: the zlib stream is complete and inflates, but what comes out
        // stops halfway.
        return envelope({{first.name(), base64Encode(payload::deflateDefault(stored.substr(0, stored.size() / 2)))}});
    case Fault::InflateBomb:
        // 64 MiB of zeros, which deflate shrinks to a small fraction of that, so the reply stays
        // small until it is inflated.
        return envelope(
            {{first.name(), base64Encode(payload::deflateDefault(std::string(std::size_t(64) << 20, '\0')))}});
    default: throw std::logic_error("not a dataset fault");
    }
}

} // namespace

std::optional<Fault> faultNamed(std::string_view name)
{
    // The size must match the list: a larger one would leave entries with an empty name, which an
    // empty fault name would then match.
    static const std::array<std::pair<std::string_view, Fault>, 14> names{{
        {"silent", Fault::Silent},
        {"trickle", Fault::Trickle},
        {"cut", Fault::Cut},
        {"html500", Fault::HtmlError},
        {"notjson", Fault::NotJson},
        {"truncjson", Fault::TruncatedJson},
        {"nosets", Fault::NoDataSets},
        {"twosets", Fault::TwoDataSets},
        {"corrupt", Fault::CorruptPayload},
        {"truncpayload", Fault::TruncatedPayload},
        {"bomb", Fault::InflateBomb},
        {"notpicture", Fault::NotPicture},
        {"huge", Fault::HugeBody},
        {"expired", Fault::Expired},
    }};
    for (const auto &[text, fault] : names)
        if (text == name)
            return fault;
    return std::nullopt;
}

std::string withDataSetFault(const std::string &body, Fault fault)
{
    json::Value reply = json::parse(body);
    if (reply.isObject()) {
        for (auto &[name, result] : reply.asObject()) {
            if (name != "result" || !result.isArray() || result.asArray().empty())
                continue;
            json::Value &list = result.asArray().front();
            // Only the first element is replaced; any others in the result go back as they came.
            list = faultyList(payload::readDataSetList(list), fault);
            return json::write(reply);
        }
    }
    throw std::runtime_error("the real reply holds no result: " + body.substr(0, 200));
}

std::string photoThatIsNoPicture()
{
    // Gives {"result":[29,[80,104,...]]}: the length, then one number for each byte, so the shape
    // is sound and only the content is no image.
    const std::string text = "Photo en cours de mise a jour";
    json::Array bytes;
    for (unsigned char c : text)
        bytes.emplace_back(int(c));
    json::Array result;
    result.emplace_back(std::int64_t(text.size()));
    result.emplace_back(std::move(bytes));
    json::Object reply;
    reply.push_back({"result", json::Value(std::move(result))});
    return json::write(json::Value(std::move(reply)));
}

} // namespace solbargo::testing
