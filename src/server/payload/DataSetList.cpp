/*
 * Turns a marshalled list of datasets into a TFDJSONDataSets and back. Reading checks the JSON
 * text, works out which of three shapes it has and gathers each dataset's name with a view of its
 * Base64 text. Each text is then decoded, inflated and parsed as binary storage, with one memory
 * budget shared by the list. The views point into storage held by the JSON document and the list
 * reader, so both must live until the last dataset is decoded. Writing encodes each dataset first
 * and then wraps the texts in numbered reflection objects or in a plain object.
 */
#include "server/payload/DataSetList.h"

#include "server/json/OnDemand.h"
#include "server/payload/Base64.h"
#include "server/payload/BinaryStorage.h"
#include "server/payload/MemoryBudget.h"
#include "server/payload/PayloadError.h"
#include "server/payload/Utf.h"
#include "server/payload/Zlib.h"

#include <deque>

namespace solbargo::payload {
namespace {

namespace od = json::ondemand::od;
using json::ondemand::Reader;

[[noreturn]] void fail(const std::string &what)
{
    throw PayloadError("dataset list: " + what);
}

// The value of the first member of that name, when it is there.
template <typename Object> std::optional<od::value> member(Reader &reader, Object &object, std::string_view name)
{
    // A missing member is an ordinary answer here, not an error. Every other outcome goes through
    // the reader's check, so malformed JSON is not taken for an absent member.
    auto found = object.find_field_unordered(name);
    if (found.error() == simdjson::NO_SUCH_FIELD)
        return std::nullopt;
    return reader.check(std::move(found), object);
}

// The "fields" object of a reflected value, when it has one.
std::optional<od::value> reflectedFields(Reader &reader, od::value &value)
{
    // A "fields" member that is not an object does not count as reflection. A plain list holding a
    // dataset called "fields", {"fields":"<Base64>"}, is therefore still read as a plain list.
    if (reader.kind(value) != json::Value::Kind::Object)
        return std::nullopt;
    std::optional<od::value> fields = member(reader, value, "fields");
    if (!fields || reader.kind(*fields) != json::Value::Kind::Object)
        return std::nullopt;
    return fields;
}

// Walks a dataset list where its text lies and gathers each dataset's name and Base64 text
// without a copy: the texts are read where the parser unescaped them.
class ListReader {
public:
    // Only references are kept, so the document must outlive this reader.
    explicit ListReader(json::ondemand::Document &document) : m_document(document), m_reader(document.reader()) { }

    // The name is a copy, but the Base64 text is a view into the document's unescaped strings or
    // into m_cut. It must be used before the document is rewound and while the ListReader still
    // exists.
    struct Member {
        std::string name;
        std::string_view base64;
    };

    // The members, in list order; none for null.
    std::vector<Member> read()
    {
        od::document &doc = m_document.doc();
        const json::Value::Kind kind = m_reader.kind(doc);
        if (kind == json::Value::Kind::Null)
            return {};
        if (kind != json::Value::Kind::Object)
            fail(std::string("expected an object or null, found a ") + json::kindName(kind));
        // The structure first: looking members up out of order takes it as sound. Then the
        // shape, reading no text; then the texts, in a last pass: going back to the start
        // would reuse the room where they were unescaped.
        json::ondemand::validate(m_reader, m_reader.check(doc.get_value(), doc), 1, json::ReadLimits{}.maxDepth, false);
        m_document.requireEnd();
        doc.rewind();
        const Shape shape = findShape();
        doc.rewind();
        od::value top = m_reader.check(doc.get_value(), doc);
        if (shape == Shape::Plain)
            return plainMembers(top);
        // The members are dereferenced without a test because findShape has just found them in the
        // same text. A change to what findShape accepts must be matched here.
        od::value listFields = *member(m_reader, top, "fields");
        od::value dataSets = *member(m_reader, listFields, "FDataSets");
        if (shape == Shape::PlainInReflection)
            return plainMembers(dataSets);
        return reflectedMembers(*member(m_reader, dataSets, "fields"));
    }

private:
    // Plain is a top object of names and texts. PlainInReflection is a reflected list whose
    // FDataSets is such an object. Reflected means that FDataSets has a "fields" object of its
    // own, with the pairs in its FMembers.
    enum class Shape { Plain, PlainInReflection, Reflected };

    // Decides by the presence of object-valued "fields" members alone and unescapes no string
    // values. What lies deeper, such as FMembers, is checked later by the pass that reads it.
    Shape findShape()
    {
        od::document &doc = m_document.doc();
        od::value top = m_reader.check(doc.get_value(), doc);
        const std::optional<od::value> fields = reflectedFields(m_reader, top);
        if (!fields)
            return Shape::Plain;
        od::value listFields = *fields;
        std::optional<od::value> dataSets = member(m_reader, listFields, "FDataSets");
        if (!dataSets)
            fail("reflected list without fields.FDataSets");
        if (const json::Value::Kind kind = m_reader.kind(*dataSets); kind != json::Value::Kind::Object)
            fail(std::string("fields.FDataSets is a ") + json::kindName(kind) + ", not an object");
        return reflectedFields(m_reader, *dataSets) ? Shape::Reflected : Shape::PlainInReflection;
    }

    // Members that share a name are all kept, in their order in the text. One value that is not a
    // string refuses the whole list.
    std::vector<Member> plainMembers(od::value &object)
    {
        std::vector<Member> members;
        for (auto field : m_reader.check(object.get_object(), object)) {
            od::field pair = m_reader.check(std::move(field), object);
            // The key is taken before the value because the on-demand parser moves forward through
            // the text. It is copied since both the error message and the Member need it.
            std::string name(m_reader.check(pair.unescaped_key(), object));
            od::value value = pair.value();
            if (const json::Value::Kind kind = m_reader.kind(value); kind != json::Value::Kind::String)
                fail("member '" + name + "' is a " + json::kindName(kind) + ", not Base64 text");
            members.push_back({std::move(name), m_reader.check(value.get_string(), value)});
        }
        return members;
    }

    std::vector<Member> reflectedMembers(od::value objectFields)
    {
        // Pairs keep their array order, and one malformed pair refuses the whole list. The index i
        // only serves to name the pair in errors, since its name may not be readable yet.
        std::optional<od::value> pairs = member(m_reader, objectFields, "FMembers");
        if (!pairs || m_reader.kind(*pairs) != json::Value::Kind::Array)
            fail("reflected JSON object without an FMembers array");
        std::vector<Member> members;
        std::size_t i = 0;
        for (auto item : m_reader.check(pairs->get_array(), *pairs)) {
            od::value pair = m_reader.check(std::move(item), *pairs);
            const std::string notAPair =
                "member " + std::to_string(i) + " is not a reflected pair with FJsonString and FJsonValue";
            std::optional<od::value> fields = reflectedFields(m_reader, pair);
            if (!fields)
                fail(notAPair);
            std::optional<od::value> name = member(m_reader, *fields, "FJsonString");
            if (!name)
                fail(notAPair);
            // The name is read to its end before FJsonValue is looked up, as the parser has a
            // single position in the text. The lookup ignores order, so the two members may come
            // either way round.
            std::string text(textOf(*name, "name of member " + std::to_string(i)));
            std::optional<od::value> value = member(m_reader, *fields, "FJsonValue");
            if (!value)
                fail(notAPair);
            const std::string_view base64 = textOf(*value, "value of member '" + text + "'");
            members.push_back({std::move(text), base64});
            ++i;
        }
        return members;
    }

    // A JSON string, or a reflected string: the newer fields.FValue or the older
    // fields.FStrBuffer.fields.FData (of which the first FLength UTF-16 units count).
    std::string_view textOf(od::value &value, const std::string &what)
    {
        const json::Value::Kind kind = m_reader.kind(value);
        if (kind == json::Value::Kind::String)
            return m_reader.check(value.get_string(), value);
        std::optional<od::value> fields = reflectedFields(m_reader, value);
        if (!fields)
            fail(what + " is a " + json::kindName(kind) + ", neither a string nor a reflected string");
        // One pass gathers everything and the choice is made after it, because the members may
        // come in any order: with {"FValue":"", "FIsNull":true} the null flag is seen last and
        // must still win. The seen flags make the first of repeated members count.
        bool isNull = false, seenIsNull = false, seenValue = false, seenBuffer = false;
        std::optional<std::string_view> text, data;
        std::optional<json::Number> length;
        for (auto field : m_reader.check(fields->get_object(), *fields)) {
            od::field f = m_reader.check(std::move(field), *fields);
            const std::string_view key = m_reader.check(f.unescaped_key(), *fields);
            od::value v = f.value();
            if (key == "FIsNull" && !seenIsNull) {
                seenIsNull = true;
                // An FIsNull that is not a boolean counts as false.
                isNull = m_reader.kind(v) == json::Value::Kind::Bool && m_reader.check(v.get_bool(), v);
            } else if (key == "FValue" && !seenValue) {
                seenValue = true;
                // An FValue of another kind leaves the text unset, so that an FStrBuffer can still
                // supply it.
                if (m_reader.kind(v) == json::Value::Kind::String)
                    text = m_reader.check(v.get_string(), v);
            } else if (key == "FStrBuffer" && !seenBuffer) {
                seenBuffer = true;
                readBuffer(v, data, length);
            }
        }
        if (isNull)
            fail(what + " is a null string");
        // Presence decides, not content: an empty FValue is a valid text and is preferred to the
        // buffer.
        if (text)
            return *text;
        // The cut waits until now because FLength may stand before or after FData.
        if (data)
            return cut(*data, length, what);
        fail(what + " is a " + json::kindName(kind) + ", neither a string nor a reflected string");
    }

    // FData and FLength of a reflected string builder.
    void readBuffer(od::value &buffer, std::optional<std::string_view> &data, std::optional<json::Number> &length)
    {
        // A buffer of another form leaves both results unset, and textOf then reports the value as
        // unreadable unless an FValue was found.
        std::optional<od::value> fields = reflectedFields(m_reader, buffer);
        if (!fields)
            return;
        bool seenData = false, seenLength = false;
        for (auto field : m_reader.check(fields->get_object(), *fields)) {
            od::field f = m_reader.check(std::move(field), *fields);
            const std::string_view key = m_reader.check(f.unescaped_key(), *fields);
            od::value v = f.value();
            if (key == "FData" && !seenData) {
                seenData = true;
                if (m_reader.kind(v) == json::Value::Kind::String)
                    data = m_reader.check(v.get_string(), v);
            } else if (key == "FLength" && !seenLength) {
                seenLength = true;
                if (m_reader.kind(v) == json::Value::Kind::Number)
                    length = m_reader.number(v);
            }
        }
    }

    // The first `length` UTF-16 units of a string builder's text.
    std::string_view cut(std::string_view data, const std::optional<json::Number> &length, const std::string &what)
    {
        // Without an FLength the whole text counts.
        if (!length)
            return data;
        const std::size_t units = utf16Length(data);
        const double n = length->toDouble();
        // The range is tested before the cast, since converting a double that does not fit an
        // integer is undefined. The last test refuses fractions: for 4 characters, 2.5 casts to 2,
        // which differs from 2.5, while 3 passes and keeps the first three.
        if (n < 0 || n > static_cast<double>(units) || n != static_cast<double>(static_cast<std::size_t>(n))) {
            std::string written;
            json::writeNumber(written, *length);
            fail(what + " has FLength " + written + " for a text of " + std::to_string(units) + " characters");
        }
        // The usual case returns the parser's own view and copies nothing.
        if (static_cast<std::size_t>(n) == units)
            return data;
        // The text is cut as UTF-16 because FLength counts UTF-16 units, not UTF-8 bytes. The
        // shortened text needs an owner that outlives this call, hence m_cut.
        m_cut.push_back(utf16ToUtf8(std::u16string_view(utf8ToUtf16(data)).substr(0, static_cast<std::size_t>(n))));
        return m_cut.back();
    }

    json::ondemand::Document &m_document;
    Reader &m_reader;
    // A deque because appending to it leaves the earlier strings where they are. A vector could
    // move them as it grows and break the views already handed out.
    std::deque<std::string> m_cut; // texts cut to their FLength
};

// An object of the members moved in. A braced list would copy them, and with them the
// datasets' texts, megabytes long, once for every level of the list.
template <typename... Members> json::Object objectOf(Members &&...members)
{
    // The fold below appends from left to right, so the members are written in the order of the
    // arguments.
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

// Each step's result is a temporary that lasts until the return expression ends, so a large
// dataset briefly stands in memory as stream, compressed bytes and text together.
std::string encodeDataSet(const DataSet &dataSet)
{
    return base64Encode(deflateDefault(writeBinaryStorage(dataSet)));
}

std::string encodeBinaryStorage(std::string_view stream)
{
    return base64Encode(deflateFast(stream));
}

namespace {

// The common path of single datasets and lists. The caller owns the budget, which both the
// inflation and the storage reader draw on, so its scope decides whether the limit holds for one
// dataset or for many.
DataSet decodeCounted(std::string_view base64, std::string name, const Limits &limits, MemoryBudget &budget)
{
    RawBuffer zlib(limits.pool);
    // Room for the largest possible result is reserved first, because base64DecodeTo writes
    // straight into the buffer. extend then takes in the number of bytes it returned.
    zlib.reserve(base64DecodedBound(base64.size()));
    zlib.extend(base64DecodeTo(base64, zlib.data()));
    return readBinaryStorage(
        inflateCapped(std::string_view(zlib.data(), zlib.size()), limits.inflateCap, limits.pool, &budget),
        std::move(name), {limits.pool, &budget});
}

} // namespace

// A dataset read alone gets the whole memory budget to itself.
DataSet decodeDataSet(std::string_view base64, std::string name, const Limits &limits)
{
    MemoryBudget budget(limits.memoryBudget);
    return decodeCounted(base64, std::move(name), limits, budget);
}

TFDJSONDataSets readDataSetList(const json::JsonText &list, const Limits &limits)
{
    try {
        // The document and the reader are declared before the members and so outlive them, which
        // the Base64 views rely on.
        json::ondemand::Document document(list);
        ListReader reader(document);
        const std::vector<ListReader::Member> members = reader.read();
        std::vector<DataSet> dataSets;
        dataSets.reserve(members.size());
        MemoryBudget budget(limits.memoryBudget); // one for the whole list
        for (std::size_t i = 0; i < members.size(); ++i) {
            // The position is given besides the name because names may repeat.
            const std::string where = "dataset '" + members[i].name + "' (position " + std::to_string(i) + "): ";
            try {
                dataSets.push_back(decodeCounted(members[i].base64, members[i].name, limits, budget));
            } catch (const BudgetExceeded &e) {
                // Caught ahead of PayloadError and thrown again as its own type, so that a caller
                // can still tell an exhausted budget from malformed data.
                throw BudgetExceeded(where + e.what());
            } catch (const PayloadError &e) {
                throw PayloadError(where + e.what());
            }
        }
        return TFDJSONDataSets(std::move(dataSets));
    } catch (const json::JsonError &e) {
        // JSON errors leave here as PayloadError, so callers have no separate parser error to
        // handle.
        fail(e.what());
    }
}

TFDJSONDataSets readDataSetList(const json::Value &list, const Limits &limits)
{
    // The values are written out and parsed again, so that both overloads accept the same shapes
    // and report the same errors. The price is a full copy of the text.
    return readDataSetList(json::JsonText(json::write(list)), limits);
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
    // Each dataset takes three ids, for the pair, its name and its value: 3, 4, 5 for the first,
    // 6, 7, 8 for the second.
    int id = 3; // 1 is the list, 2 its JSON object
    auto string = [&id](std::string text) {
        return reflected("System.JSON.TJSONString", id++,
                         objectOf(json::Member{"FValue", std::move(text)}, json::Member{"FIsNull", false},
                                  json::Member{"FOwned", true}));
    };
    json::Array pairs;
    for (EncodedDataSet &ds : list) {
        const int pairId = id++;
        // Name and value are made in separate statements because each call advances id, and C++
        // does not fix the order in which function arguments are evaluated.
        json::Value name = string(std::move(ds.name));
        json::Value value = string(std::move(ds.text));
        pairs.push_back(
            reflected("System.JSON.TJSONPair", pairId,
                      objectOf(json::Member{"FJsonString", std::move(name)},
                               json::Member{"FJsonValue", std::move(value)}, json::Member{"FOwned", true})));
    }
    // The outer objects have the lowest ids but are built last, since their finished contents are
    // moved into them.
    json::Value object = reflected("System.JSON.TJSONObject", 2,
                                   objectOf(json::Member{"FMembers", std::move(pairs)}, json::Member{"FOwned", true}));
    return reflected("Data.FireDACJSONReflect.TFDJSONDataSets", 1,
                     objectOf(json::Member{"FDataSets", std::move(object)}));
}

json::Value writeDataSetListPlain(const TFDJSONDataSets &list)
{
    // Members are appended without a search, so datasets of the same name all stay in the text.
    json::Object members;
    for (const DataSet &ds : list.dataSets())
        members.emplace_back(ds.name(), encodeDataSet(ds));
    return members;
}

} // namespace solbargo::payload
