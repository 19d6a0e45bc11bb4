/*
 * Builds binary storage streams in memory, token by token. Chained calls append to a body, and
 * names are written there as indexes into a dictionary that grows as each name is first used.
 * bytes() then puts a 12-byte header before the body and the dictionary after it. Nothing checks
 * that opened objects are closed, so unbalanced streams can be made too. openTable and closeTable
 * write the fixed surroundings of a one-table stream; rows go between the two calls.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace solbargo::payload::test {

// Writes binary storage streams token by token, so that a test can make a small stream
// with exactly the fault it is about.
class StreamMaker {
public:
    explicit StreamMaker(std::uint16_t version = 16) : m_version(version) { }

    // A repeated name shares its first entry. The index is the position in m_names, padding
    // included, and has 16 bits.
    std::uint16_t id(const std::string &name)
    {
        const auto it = m_ids.find(name);
        if (it != m_ids.end())
            return it->second;
        const auto index = static_cast<std::uint16_t>(m_names.size());
        m_names.push_back(name);
        m_ids.emplace(name, index);
        return index;
    }
    // Dictionary entries nobody uses (to push later names past index 255).
    StreamMaker &pad(std::size_t count, const std::string &text = "unused")
    {
        // Goes around m_ids, so equal texts take an entry each and a later id(text) still adds its
        // own.
        for (std::size_t i = 0; i < count; ++i)
            m_names.push_back(text);
        return *this;
    }

    // The name index takes one byte here, against two for a property, so an object's name must be
    // among the first 256 entries.
    StreamMaker &begin(const std::string &name)
    {
        const auto index = id(name);
        m_body.push_back(static_cast<char>(0xFF));
        m_body.push_back(static_cast<char>(index));
        return *this;
    }
    StreamMaker &end() { return raw("\xFE"); }
    // A plain literal ends at its first zero byte; pass a string_view with a length to write
    // zeros.
    StreamMaker &raw(std::string_view bytes)
    {
        m_body.append(bytes);
        return *this;
    }
    // Copies the value in the machine's own byte order. The width of T decides how many bytes go
    // out, so callers fix T by a cast or a typed parameter.
    template <typename T> StreamMaker &put(T value)
    {
        char b[sizeof(T)];
        std::memcpy(b, &value, sizeof(T));
        m_body.append(b, sizeof(T));
        return *this;
    }
    StreamMaker &name(const std::string &property) { return put<std::uint16_t>(id(property)); }
    StreamMaker &boolean(const std::string &property, bool v) { return name(property).put<std::uint8_t>(v); }
    StreamMaker &integer(const std::string &property, std::int32_t v) { return name(property).put(v); }
    StreamMaker &longWord(const std::string &property, std::uint32_t v) { return name(property).put(v); }
    // The length counts bytes, not characters: u"T" is written with length 2.
    StreamMaker &string(const std::string &property, const std::u16string &v)
    {
        name(property).put<std::uint32_t>(static_cast<std::uint32_t>(v.size() * 2));
        return raw(std::string_view(reinterpret_cast<const char *>(v.data()), v.size() * 2));
    }
    // The value is registered before the property, so when both are new the value gets the lower
    // index.
    StreamMaker &enumeration(const std::string &property, const std::string &value)
    {
        const auto v = id(value);
        return name(property).put<std::uint16_t>(v);
    }
    // A column value: index, then the value bytes.
    template <typename T> StreamMaker &value(std::uint16_t column, T v) { return put(column).put(v); }
    StreamMaker &text(std::uint16_t column, const std::u16string &v)
    {
        put(column).put<std::uint32_t>(static_cast<std::uint32_t>(v.size() * 2));
        return raw(std::string_view(reinterpret_cast<const char *>(v.data()), v.size() * 2));
    }

    std::string bytes() const
    {
        std::string out("ADBS", 4);
        out.append(reinterpret_cast<const char *>(&m_version), 2);
        out.append(2, '\0');
        // Offset from the start of the stream: 4 mark, 2 version, 2 zero and 4 offset bytes make
        // 12, then the body.
        const auto dictionary = static_cast<std::uint32_t>(12 + m_body.size());
        out.append(reinterpret_cast<const char *>(&dictionary), 4);
        out += m_body;
        // Each character is widened with a zero byte, so names must be ASCII; "Name" has length 8.
        for (const std::string &n : m_names) {
            const auto length = static_cast<std::uint16_t>(n.size() * 2);
            out.append(reinterpret_cast<const char *>(&length), 2);
            for (char c : n)
                out.append({c, '\0'});
        }
        return out;
    }

private:
    std::uint16_t m_version;
    std::string m_body;
    std::vector<std::string> m_names;
    std::map<std::string, std::uint16_t> m_ids;
};

// A table "T" with the given (name, data type) columns, up to the RowList's content.
inline StreamMaker &openTable(StreamMaker &s, const std::vector<std::pair<std::string, std::string>> &columns)
{
    // Leaves Manager, TableList, Table and RowList open, which are the four objects closeTable
    // ends.
    s.begin("Manager").boolean("UpdatesRegistry", true).begin("TableList").begin("Table").string("Name", u"T");
    s.begin("ColumnList");
    for (const auto &[name, type] : columns)
        s.begin("Column").string("Name", std::u16string(name.begin(), name.end())).enumeration("DataType", type).end();
    s.end().begin("ConstraintList").end().begin("ViewList").end().begin("RowList");
    return s;
}

// Closes what openTable opened.
inline StreamMaker &closeTable(StreamMaker &s)
{
    s.end().end().end(); // RowList, Table, TableList
    s.begin("RelationList").end().begin("UpdatesJournal").begin("Changes").end().end();
    return s.end(); // Manager
}

} // namespace solbargo::payload::test
