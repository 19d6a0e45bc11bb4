/*
 * Builds a tree of Values from a JSON text, or splits a reply into its error and the elements of
 * its result without building trees. Both ways measure the text against the value limit, open it
 * as a Document, walk it front to back through its Reader and finish with requireEnd, so that
 * nothing may follow the value. The tree grows by recursion, with one byte count shared by all
 * levels.
 */
#include "server/json/OnDemand.h"
#include "server/json/ReplyResult.h"

namespace solbargo::json {
namespace {

using namespace ondemand;

// Builds values, counting what they take against the limit: a long flat array becomes
// millions of values of several dozen bytes each.
class Builder {
public:
    Builder(Reader &reader, const ReadLimits &limits) : m_reader(reader), m_limits(limits) { }

    // depth is the level of v itself, 1 for the outermost container, and scalars take a level too.
    // With maxDepth 2, [[]] is built but [[1]] is refused, as its number lies at level 3.
    Value build(od::value v, std::size_t depth)
    {
        if (depth > m_limits.maxDepth)
            throw JsonError("JSON nested deeper than " + std::to_string(m_limits.maxDepth) + " levels");
        switch (m_reader.kind(v)) {
        case Value::Kind::Array: {
            Array array;
            for (auto element : m_reader.check(v.get_array(), v)) {
                Value built = build(m_reader.check(std::move(element), v), depth + 1);
                grow(array, std::move(built));
            }
            return Value(std::move(array));
        }
        case Value::Kind::Object: {
            Object object;
            for (auto field : m_reader.check(v.get_object(), v)) {
                od::field member = m_reader.check(std::move(field), v);
                std::string key(m_reader.check(member.unescaped_key(), v));
                chargeText(key);
                Value built = build(member.value(), depth + 1);
                grow(object, Member(std::move(key), std::move(built)));
            }
            return Value(std::move(object));
        }
        default: return scalar(v);
        }
    }

    template <typename T> Value scalar(T &v)
    {
        Value value = m_reader.scalar(v);
        if (value.isString())
            chargeText(value.asString());
        return value;
    }

private:
    // Charges the slots the vector reserves, not the items: a growth from 4 to 8 slots costs 4
    // times the item size, and the pushes that fill them cost nothing more.
    template <typename List, typename Item> void grow(List &list, Item &&item)
    {
        const std::size_t before = list.capacity();
        list.push_back(std::forward<Item>(item));
        if (list.capacity() != before)
            charge((list.capacity() - before) * sizeof(typename List::value_type));
    }
    void chargeText(const std::string &text)
    {
        if (text.size() >= sizeof(std::string))
            charge(text.capacity());
    }
    // m_used never passes maxBytes, so the subtraction cannot wrap, as a sum might. With a limit
    // of 100 and 90 used, 10 more are accepted and 11 throw.
    void charge(std::size_t bytes)
    {
        if (bytes > m_limits.maxBytes - m_used)
            throw JsonTooLarge("the JSON values need more than the " + std::to_string(m_limits.maxBytes)
                               + " bytes of memory they may take");
        m_used += bytes;
    }

    Reader &m_reader;
    const ReadLimits &m_limits;
    std::size_t m_used = 0;
};

Value parseDocument(const JsonText &text, const ReadLimits &limits)
{
    // Must come before the Document, whose constructor already runs the parser over the text.
    requireValuesAtMost(text.view(), limits.maxValues);
    Document document(text);
    Reader &reader = document.reader();
    od::document &doc = document.doc();
    Builder builder(reader, limits);
    Value result;
    const Value::Kind kind = reader.kind(doc);
    // The parser does not hand out a lone scalar document as a value, so one is read from the
    // document itself.
    if (kind == Value::Kind::Array || kind == Value::Kind::Object)
        result = builder.build(reader.check(doc.get_value(), doc), 1);
    else
        result = builder.scalar(doc);
    document.requireEnd();
    return result;
}

} // namespace

Value parse(std::string_view text, std::size_t maxDepth)
{
    return parseDocument(JsonText(std::string(text)), ReadLimits{.maxDepth = maxDepth});
}

Value parse(const JsonText &text, const ReadLimits &limits)
{
    return parseDocument(text, limits);
}

// The first error and the first result count; later ones of the same name are only validated, like
// other members. A text that is no object gives an empty reply, but must still be JSON.
ReplyResult readReplyResult(const JsonText &body, const std::function<bool(std::size_t)> &wantsBytes,
                            const ReadLimits &limits)
{
    requireValuesAtMost(body.view(), limits.maxValues);
    Document document(body);
    Reader &reader = document.reader();
    od::document &doc = document.doc();
    ReplyResult reply;
    if (reader.kind(doc) != Value::Kind::Object) {
        // Not an object: only whether it is JSON matters.
        if (const Value::Kind kind = reader.kind(doc); kind == Value::Kind::Array)
            validate(reader, reader.check(doc.get_value(), doc), 1, limits.maxDepth);
        else
            reader.scalar(doc);
        document.requireEnd();
        return reply;
    }
    for (auto field : reader.check(doc.get_object(), doc)) {
        od::field member = reader.check(std::move(field), doc);
        const std::string_view name = reader.check(member.unescaped_key(), doc);
        od::value value = member.value();
        if (name == "error" && !reply.error) {
            reply.error = plainText(reader, value);
            continue;
        }
        if (name != "result" || reply.resultKind) {
            validate(reader, value, 2, limits.maxDepth);
            continue;
        }
        // Set before the array test, so it also records that a result was seen: an empty array
        // leaves a kind and no elements, a missing result leaves neither.
        reply.resultKind = reader.kind(value);
        if (*reply.resultKind != Value::Kind::Array) {
            validate(reader, value, 2, limits.maxDepth);
            continue;
        }
        std::size_t index = 0;
        for (auto item : reader.check(value.get_array(), value)) {
            od::value element = reader.check(std::move(item), value);
            ResultElement out;
            out.kind = reader.kind(element);
            if (out.kind == Value::Kind::Array && wantsBytes(index)) {
                out.bytes = readBytes(reader, element);
                out.isBytes = true;
            } else if (out.kind == Value::Kind::Array || out.kind == Value::Kind::Object) {
                // The span shares the document's buffer, so it stays readable after the Document
                // is gone.
                out.text = document.text().part(spanOf(reader, element));
            } else {
                out.scalar = reader.scalar(element);
            }
            reply.elements.push_back(std::move(out));
            ++index;
        }
    }
    document.requireEnd();
    return reply;
}

} // namespace solbargo::json
