#include "server/payload/DataSetList.h"

#include "server/payload/Base64.h"
#include "server/payload/BinaryStorage.h"
#include "server/payload/MemoryBudget.h"
#include "server/payload/PayloadError.h"
#include "server/payload/Utf.h"
#include "server/payload/Zlib.h"

namespace solbargo::payload {
namespace {

[[noreturn]] void fail(const std::string &what)
{
    throw PayloadError("dataset list: " + what);
}

std::string kind(const json::Value &v)
{
    return json::kindName(v.kind());
}

// The "fields" object of a reflected value, or nullptr.
const json::Value *reflectedFields(const json::Value &v)
{
    const json::Value *f = v.find("fields");
    return f != nullptr && f->isObject() ? f : nullptr;
}

// A JSON string, or a reflected string: the newer fields.FValue or the older
// fields.FStrBuffer.fields.FData (of which the first FLength UTF-16 units count).
std::string textOf(const json::Value &v, const std::string &what)
{
    if (v.isString())
        return v.asString();
    if (const json::Value *fields = reflectedFields(v)) {
        if (const json::Value *isNull = fields->find("FIsNull");
            isNull != nullptr && isNull->isBool() && isNull->asBool())
            fail(what + " is a null string");
        if (const json::Value *value = fields->find("FValue"); value != nullptr && value->isString())
            return value->asString();
        if (const json::Value *buffer = fields->find("FStrBuffer")) {
            const json::Value *bufferFields = reflectedFields(*buffer);
            const json::Value *data = bufferFields != nullptr ? bufferFields->find("FData") : nullptr;
            if (data != nullptr && data->isString()) {
                const json::Value *length = bufferFields->find("FLength");
                if (length == nullptr || !length->isNumber())
                    return data->asString();
                const std::u16string units = utf8ToUtf16(data->asString());
                const double n = length->asNumber().toDouble();
                if (n < 0 || n > static_cast<double>(units.size())
                    || n != static_cast<double>(static_cast<std::size_t>(n)))
                    fail(what + " has FLength " + json::write(*length) + " for a text of "
                         + std::to_string(units.size()) + " characters");
                return utf16ToUtf8(std::u16string_view(units).substr(0, static_cast<std::size_t>(n)));
            }
        }
    }
    fail(what + " is a " + kind(v) + ", neither a string nor a reflected string");
}

// An object of the members moved in. A braced list would copy them, and with them the
// datasets' texts, megabytes long, once for every level of the list.
template <typename... Members> json::Object objectOf(Members &&...members)
{
    json::Object object;
    object.reserve(sizeof...(members));
    (object.push_back(std::forward<Members>(members)), ...);
    return object;
}

json::Value reflected(const char *type, int id, json::Object fields)
{
    return objectOf(json::Member{"type", type}, json::Member{"id", id}, json::Member{"fields", std::move(fields)});
}

} // namespace

std::string encodeDataSet(const DataSet &dataSet)
{
    return base64Encode(deflateDefault(writeBinaryStorage(dataSet)));
}

std::string encodeBinaryStorage(std::string_view stream)
{
    return base64Encode(deflateFast(stream));
}

namespace {

DataSet decodeCounted(std::string_view base64, std::string name, const Limits &limits, MemoryBudget &budget)
{
    RawBuffer zlib(limits.pool);
    zlib.reserve(base64DecodedBound(base64.size()));
    zlib.extend(base64DecodeTo(base64, zlib.data()));
    return readBinaryStorage(
        inflateCapped(std::string_view(zlib.data(), zlib.size()), limits.inflateCap, limits.pool, &budget),
        std::move(name), {limits.pool, &budget});
}

} // namespace

DataSet decodeDataSet(std::string_view base64, std::string name, const Limits &limits)
{
    MemoryBudget budget(limits.memoryBudget);
    return decodeCounted(base64, std::move(name), limits, budget);
}

TFDJSONDataSets readDataSetList(const json::Value &list, const Limits &limits)
{
    if (list.isNull())
        return {};
    if (!list.isObject())
        fail("expected an object or null, found a " + kind(list));
    std::vector<std::pair<std::string, std::string>> members; // name, Base64
    const json::Value *node = &list;
    if (const json::Value *fields = reflectedFields(list)) {
        node = fields->find("FDataSets");
        if (node == nullptr)
            fail("reflected list without fields.FDataSets");
        if (!node->isObject())
            fail("fields.FDataSets is a " + kind(*node) + ", not an object");
    }
    if (const json::Value *fields = reflectedFields(*node)) {
        const json::Value *pairs = fields->find("FMembers");
        if (pairs == nullptr || !pairs->isArray())
            fail("reflected JSON object without an FMembers array");
        for (std::size_t i = 0; i < pairs->asArray().size(); ++i) {
            const json::Value *pair = reflectedFields(pairs->asArray()[i]);
            const json::Value *name = pair != nullptr ? pair->find("FJsonString") : nullptr;
            const json::Value *value = pair != nullptr ? pair->find("FJsonValue") : nullptr;
            if (name == nullptr || value == nullptr)
                fail("member " + std::to_string(i) + " is not a reflected pair with FJsonString and FJsonValue");
            std::string text = textOf(*name, "name of member " + std::to_string(i));
            members.emplace_back(text, textOf(*value, "value of member '" + text + "'"));
        }
    } else {
        for (const auto &[name, value] : node->asObject()) {
            if (!value.isString())
                fail("member '" + name + "' is a " + kind(value) + ", not Base64 text");
            members.emplace_back(name, value.asString());
        }
    }
    std::vector<DataSet> dataSets;
    dataSets.reserve(members.size());
    MemoryBudget budget(limits.memoryBudget); // one for the whole list
    for (std::size_t i = 0; i < members.size(); ++i) {
        const std::string where = "dataset '" + members[i].first + "' (position " + std::to_string(i) + "): ";
        try {
            dataSets.push_back(decodeCounted(members[i].second, members[i].first, limits, budget));
        } catch (const BudgetExceeded &e) {
            throw BudgetExceeded(where + e.what());
        } catch (const PayloadError &e) {
            throw PayloadError(where + e.what());
        }
    }
    return TFDJSONDataSets(std::move(dataSets));
}

json::Value writeDataSetList(const TFDJSONDataSets &list)
{
    std::vector<EncodedDataSet> encoded;
    for (const DataSet &ds : list.dataSets())
        encoded.push_back({ds.name(), encodeDataSet(ds)});
    return writeDataSetList(std::move(encoded));
}

json::Value writeDataSetList(std::vector<EncodedDataSet> list)
{
    int id = 3; // 1 is the list, 2 its JSON object
    auto string = [&id](std::string text) {
        return reflected("System.JSON.TJSONString", id++,
                         objectOf(json::Member{"FValue", std::move(text)}, json::Member{"FIsNull", false},
                                  json::Member{"FOwned", true}));
    };
    json::Array pairs;
    for (EncodedDataSet &ds : list) {
        const int pairId = id++;
        json::Value name = string(std::move(ds.name));
        json::Value value = string(std::move(ds.text));
        pairs.push_back(
            reflected("System.JSON.TJSONPair", pairId,
                      objectOf(json::Member{"FJsonString", std::move(name)},
                               json::Member{"FJsonValue", std::move(value)}, json::Member{"FOwned", true})));
    }
    json::Value object = reflected("System.JSON.TJSONObject", 2,
                                   objectOf(json::Member{"FMembers", std::move(pairs)}, json::Member{"FOwned", true}));
    return reflected("Data.FireDACJSONReflect.TFDJSONDataSets", 1,
                     objectOf(json::Member{"FDataSets", std::move(object)}));
}

json::Value writeDataSetListPlain(const TFDJSONDataSets &list)
{
    json::Object members;
    for (const DataSet &ds : list.dataSets())
        members.emplace_back(ds.name(), encodeDataSet(ds));
    return members;
}

} // namespace solbargo::payload
