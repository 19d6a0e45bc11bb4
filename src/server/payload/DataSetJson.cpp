/*
 * Converts datasets to JSON and back, keeping stored details such as property lists, row states
 * and row versions. ToJson yields either a JSON tree or the same text in pieces, both from the
 * same helper methods. FromJson starts from the defaults of a DataSetBuilder, replaces what the
 * JSON states, adds the row records column by column and lets the DataSet constructor check the
 * result. Its steps depend on one another: the version comes before any properties, columns before
 * rows, and rows before the default journal.
 */
#include "server/payload/DataSetJson.h"

#include "server/payload/CellJson.h"
#include "server/payload/CodePage.h"
#include "server/payload/DataSetBuilder.h"
#include "server/payload/PayloadError.h"
#include "server/payload/PropertySchema.h"
#include "server/payload/Utf.h"

#include <array>

namespace solbargo::payload {
namespace {

// The two arrays run in parallel, and readRow uses the same positions in its `has` array: 0 is
// Original, 1 Current, 2 Proposed. Changing the order here means changing it there.
constexpr std::array<RowVersion, 3> kVersions = {RowVersion::Original, RowVersion::Current, RowVersion::Proposed};
constexpr std::array<const char *, 3> kVersionNames = {"Original", "Current", "Proposed"};

// --- to JSON ------------------------------------------------------------------------------

json::Value propertiesToJson(const PropertyList &list)
{
    // List order is kept. JSON does not record whether a number was signed or a string was an enum
    // name, so reading back takes the type from propertyInfo by the property's name.
    json::Object out;
    for (const Property &p : list) {
        json::Value v = std::visit(
            [](const auto &x) -> json::Value {
                using T = std::decay_t<decltype(x)>;
                if constexpr (std::is_same_v<T, bool>)
                    return x;
                else if constexpr (std::is_same_v<T, std::int32_t>)
                    return json::Number::fromInt(x);
                else if constexpr (std::is_same_v<T, std::uint32_t>)
                    return json::Number::fromUInt(x);
                else if constexpr (std::is_same_v<T, std::u16string>)
                    return utf16ToUtf8(x);
                else
                    return x.name;
            },
            p.value);
        out.emplace_back(p.name, std::move(v));
    }
    return out;
}

// Text written by parts: handed on to its sink whenever a good amount has gathered.
struct TextOut {
    // Only referred to, so the caller's sink must outlive this object.
    const TextSink &sink;
    std::string text;

    // Called between rows rather than inside them, so a piece may grow past 65536 bytes by up to
    // the row just added. Whatever is left at the end needs a flush() by the caller.
    void flushWhenFull()
    {
        if (text.size() >= (std::size_t(1) << 16))
            flush();
    }
    void flush()
    {
        sink(text);
        text.clear();
    }
};

// Turns one dataset into JSON, as a tree with run() or as text with write(). Both must give the
// members in the same order: head, rows, tail and, only where needed, rowInfo. A member added to
// head() or tail() appears in both. The dataset is held by reference and must outlive the
// converter.
class ToJson {
public:
    ToJson(const DataSet &ds, CodePage cp) : m_ds(ds), m_c(ds.content()), m_cp(cp)
    {
        // One scratch store per column, of that column's type, lent to storedCellToJson for each
        // cell. They are kept for the whole dataset instead of being made anew per cell, which is
        // why row() and record() are not const.
        for (const Column &c : m_c.columns)
            m_scratch.emplace_back(c.dataType);
    }

    json::Value run()
    {
        json::Object out = head();
        json::Array rows;
        rows.reserve(m_c.rows.size());
        for (std::size_t r = 0; r < m_c.rows.size(); ++r)
            rows.push_back(row(r));
        out.emplace_back("rows", std::move(rows));
        for (json::Member &member : tail())
            out.push_back(std::move(member));
        // Last in the object and left out for plain rows, which readRow can rebuild from "rows"
        // alone.
        if (!plainRows()) {
            json::Array infos;
            for (std::size_t r = 0; r < m_c.rows.size(); ++r)
                infos.push_back(rowInfo(r));
            out.emplace_back("rowInfo", std::move(infos));
        }
        return out;
    }

    // The same text as json::write(run()), a row at a time.
    void write(TextOut &out)
    {
        // The brace must go in before the members, because writeMember looks at the last character
        // to decide on a comma.
        out.text += '{';
        for (const json::Member &member : head())
            writeMember(out, member);
        writeRows(out, "rows", &ToJson::row);
        for (const json::Member &member : tail())
            writeMember(out, member);
        if (!plainRows())
            writeRows(out, "rowInfo", &ToJson::rowInfo);
        out.text += '}';
    }

private:
    // ,"name":[...] with one element a row.
    void writeRows(TextOut &out, const char *name, json::Value (ToJson::*element)(std::size_t))
    {
        // The comma needs no test, since head() has always written members before this.
        out.text += ',';
        json::writeString(out.text, name);
        out.text += ":[";
        for (std::size_t r = 0; r < m_c.rows.size(); ++r) {
            if (r > 0)
                out.text += ',';
            json::writeTo(out.text, (this->*element)(r));
            // Flushing can leave the buffer empty, but the closing bracket is appended after the
            // loop, so a writeMember call that follows still finds a last character to look at.
            out.flushWhenFull();
        }
        out.text += ']';
    }

    static void writeMember(TextOut &out, const json::Member &member)
    {
        // Only the first member follows the opening brace directly. A finished member cannot end
        // in one, as JSON values end in a quote, a closing bracket or brace, a digit or a letter.
        // The text must not be empty here.
        if (out.text.back() != '{')
            out.text += ',';
        json::writeString(out.text, member.first);
        out.text += ':';
        json::writeTo(out.text, member.second);
    }

    // The members before "rows".
    json::Object head() const
    {
        json::Array columns;
        for (const Column &c : m_c.columns)
            columns.push_back(json::Object{{"name", c.name},
                                           {"type", std::string(dataTypeName(c.dataType))},
                                           {"size", c.size},
                                           {"precision", c.precision},
                                           {"scale", c.scale},
                                           {"properties", propertiesToJson(c.properties)}});
        return {{"name", m_ds.name()}, {"version", static_cast<int>(m_c.version)}, {"columns", std::move(columns)}};
    }

    // The members after "rows", but "rowInfo".
    json::Object tail() const
    {
        json::Array objects;
        // Lists the names of the objects that are present, so an absent one shows by its missing
        // name. With no view list, for example, "ViewList" is not in the array, and readObjects
        // turns that back into false.
        for (auto [present, name] : {std::pair{m_c.hasConstraintList, "ConstraintList"},
                                     {m_c.hasViewList, "ViewList"},
                                     {m_c.hasRowList, "RowList"},
                                     {m_c.hasRelationList, "RelationList"},
                                     {m_c.hasUpdatesJournal, "UpdatesJournal"},
                                     {m_c.hasChanges, "Changes"}})
            if (present)
                objects.emplace_back(name);
        json::Array changes;
        for (const PropertyList &change : m_c.changes)
            changes.push_back(propertiesToJson(change));
        return {{"manager", propertiesToJson(m_c.manager)},
                {"table", propertiesToJson(m_c.table)},
                {"constraints", propertiesToJson(m_c.constraints)},
                {"journal", propertiesToJson(m_c.journal)},
                {"changes", std::move(changes)},
                {"objects", std::move(objects)}};
    }

    // Without a Current or Original version this gives a row of nulls, so "rows" keeps one entry
    // per row and its positions match "rowInfo".
    json::Value row(std::size_t r) { return record(m_c.rows.visibleRecord(r)); }

    // Rows stored as a server stores them need no more than "rows".
    bool plainRows() const
    {
        for (std::size_t r = 0; r < m_c.rows.size(); ++r) {
            const RowInfo info = m_c.rows[r];
            // These are the values readRow assumes when there is no "rowInfo": RowID equal to the
            // position, no other flag, and an Original version only. The flags are compared as a
            // whole, so a stored RowState is enough to make a row not plain. One such row brings
            // out "rowInfo" for all rows, since the reader wants one entry per row.
            if (info.stored != RowInfo::RowIdStored || info.rowId != r || info.original == RowInfo::kNoRecord
                || info.current != RowInfo::kNoRecord || info.proposed != RowInfo::kNoRecord)
                return false;
        }
        return true;
    }

    json::Value record(std::uint32_t index)
    {
        json::Array values;
        values.reserve(m_c.columns.size());
        for (std::size_t col = 0; col < m_c.columns.size(); ++col) {
            // A missing record still gives one null per column, which keeps the array as long as
            // the column list.
            if (index == RowInfo::kNoRecord)
                values.emplace_back(nullptr);
            else
                values.push_back(storedCellToJson(m_c.stores[col], index, m_c.columns[col], m_cp, m_scratch[col]));
        }
        return values;
    }

    // Writes only the members whose flag is set, so that reading sets the same flags again. A
    // state that was not stored is left out rather than written with its default value.
    json::Value rowInfo(std::size_t r)
    {
        const RowInfo info = m_c.rows[r];
        json::Object o;
        if (info.stored & RowInfo::RowIdStored)
            o.emplace_back("RowID", json::Number::fromUInt(info.rowId));
        if (info.stored & RowInfo::StateStored)
            o.emplace_back("RowState", std::string(rowStateName(info.state)));
        if (info.stored & RowInfo::PriorStateStored)
            o.emplace_back("RowPriorState", std::string(rowStateName(info.priorState)));
        if (info.stored & RowInfo::ExceptionStored)
            o.emplace_back("Exception", true);
        // Always written, even when empty: on reading, a missing "versions" would mean Original
        // alone, while an empty array means that the row has no version.
        json::Array versions;
        for (std::size_t v = 0; v < kVersions.size(); ++v)
            if (info.record(kVersions[v]) != RowInfo::kNoRecord)
                versions.emplace_back(kVersionNames[v]);
        o.emplace_back("versions", std::move(versions));
        // "rows" already shows the Original when there is no Current, so it is repeated here only
        // when Current hides it. Proposed values never appear in "rows" and are written whenever
        // they exist.
        if (info.current != RowInfo::kNoRecord && info.original != RowInfo::kNoRecord)
            o.emplace_back("original", record(info.original));
        if (info.proposed != RowInfo::kNoRecord)
            o.emplace_back("proposed", record(info.proposed));
        return o;
    }

    const DataSet &m_ds;
    const DataSetContent &m_c;
    CodePage m_cp;
    std::vector<ColumnStore> m_scratch;
};

// --- from JSON ----------------------------------------------------------------------------

class FromJson {
public:
    // Keeps a reference to the JSON value, which must live until run() is done.
    FromJson(const json::Value &v, CodePage cp) : m_v(v), m_cp(cp) { }

    // Meant for one call per object: it fills m_columns and m_out and then moves m_out into the
    // result.
    DataSet run()
    {
        if (!m_v.isObject())
            fail("a dataset must be an object, found a " + kind(m_v));
        const std::string name = optionalString("name");
        // From here on fail() puts the dataset's name before its messages. Earlier failures carry
        // no prefix, which dataSetsFromJson notices and makes up for with the position in the
        // list.
        m_where = "dataset '" + name + "'";
        const json::Value *version = m_v.find("version");
        int streamVersion = 16;
        if (version != nullptr) {
            const auto n = wholeNumber(*version, "version");
            if (n < 5 || n > 16)
                fail("version " + std::to_string(n) + " is not a stream version 5 to 16");
            streamVersion = static_cast<int>(n);
        }
        // Must be set before properties are read, because properties() compares it with the lowest
        // version that stores each property.
        m_version = static_cast<std::uint16_t>(streamVersion);
        DataSetBuilder defaults(name);
        readColumns(defaults);
        // Copies the builder's table defaults, its columns and one empty store per column. The
        // builder always states version 16, so the version from the JSON has to be put in
        // afterwards.
        m_out = defaults.content();
        m_out.version = m_version;
        overrideProperties("manager", ManagerObject, m_out.manager);
        overrideProperties("table", TableObject, m_out.table);
        overrideProperties("constraints", ConstraintListObject, m_out.constraints);
        readObjects();
        readRows();
        // Rows are added to m_out directly and not through the builder, so its journal is still
        // empty here. Without a "journal" member it is derived from the rows read: 3 rows give
        // SavePoint 3, no rows an empty list.
        if (m_v.find("journal") != nullptr)
            overrideProperties("journal", UpdatesJournalObject, m_out.journal);
        else
            m_out.journal = m_out.rows.empty()
                                ? PropertyList{}
                                : PropertyList{{"SavePoint", static_cast<std::uint32_t>(m_out.rows.size())}};
        if (const json::Value *changes = m_v.find("changes")) {
            if (!changes->isArray())
                fail("\"changes\" must be an array");
            for (const json::Value &change : changes->asArray())
                m_out.changes.push_back(properties(change, ChangeObject, "change"));
        }
        // m_out still has the builder's default columns. Those in m_columns carry the properties
        // given in the JSON; both lists have the same length and order, as readColumns adds to
        // them in step.
        for (std::size_t i = 0; i < m_out.columns.size(); ++i)
            m_out.columns[i] = m_columns[i];
        return DataSet(std::move(m_out));
    }

private:
    [[noreturn]] void fail(const std::string &what) const
    {
        throw PayloadError(m_where.empty() ? what : m_where + ": " + what);
    }

    static std::string kind(const json::Value &v) { return json::kindName(v.kind()); }

    std::string optionalString(const char *member) const
    {
        const json::Value *v = m_v.find(member);
        if (v == nullptr)
            return {};
        if (!v->isString())
            fail(std::string("\"") + member + "\" must be a string");
        return v->asString();
    }

    // Accepts a number of any JSON kind as long as its value is whole: 3.0 counts as 3, while 3.5
    // is refused. Unsigned values above INT64_MAX are refused too. Narrower ranges are left to the
    // callers, which check before they cast.
    std::int64_t wholeNumber(const json::Value &v, const std::string &what) const
    {
        if (!v.isNumber())
            fail(what + " must be a number, found a " + kind(v));
        const json::Number &n = v.asNumber();
        if (n.kind == json::Number::Kind::Int)
            return n.i;
        if (n.kind == json::Number::Kind::UInt && n.u <= INT64_MAX)
            return static_cast<std::int64_t>(n.u);
        if (n.kind == json::Number::Kind::Double && n.d == static_cast<double>(static_cast<std::int64_t>(n.d)))
            return static_cast<std::int64_t>(n.d);
        fail(what + " must be a whole number");
    }

    // Builds the list in the order of the JSON members. A name must be known, belong to this kind
    // of object, be stored by the chosen stream version and occur once; anything else fails with
    // the property's name in the message.
    PropertyList properties(const json::Value &v, StoredObject object, const std::string &what) const
    {
        if (!v.isObject())
            fail(what + " properties must be an object, found a " + kind(v));
        PropertyList out;
        for (const auto &[name, value] : v.asObject()) {
            const PropertyInfo *info = propertyInfo(name);
            const std::string where = what + " property '" + name + "'";
            if (info == nullptr)
                fail("unknown " + where);
            // `objects` is a set of bits, as one property may belong in several kinds of object.
            if ((info->objects & object) == 0)
                fail(where + " does not belong in a " + std::string(storedObjectName(object)) + " object");
            if (m_version < info->minVersion)
                fail(where + " is not stored by version " + std::to_string(m_version) + " streams");
            if (findProperty(out, name) != nullptr)
                fail(where + " given twice");
            out.push_back({name, propertyValue(*info, value, where)});
        }
        return out;
    }

    // The schema, not the JSON value, decides the type: 5 becomes a signed value for an Integer
    // property and an unsigned one for a LongWord.
    PropertyValue propertyValue(const PropertyInfo &info, const json::Value &v, const std::string &where) const
    {
        switch (info.kind) {
        case PropertyKind::Boolean:
            if (!v.isBool())
                fail(where + " must be true or false");
            return v.asBool();
        case PropertyKind::Integer: {
            const auto n = wholeNumber(v, where);
            // Checked in 64 bits before the cast, which would otherwise change the value silently.
            if (n < INT32_MIN || n > INT32_MAX)
                fail(where + " is out of the 32-bit range");
            return static_cast<std::int32_t>(n);
        }
        case PropertyKind::LongWord: {
            const auto n = wholeNumber(v, where);
            if (n < 0 || n > UINT32_MAX)
                fail(where + " is out of the unsigned 32-bit range");
            return static_cast<std::uint32_t>(n);
        }
        case PropertyKind::String:
            if (!v.isString())
                fail(where + " must be a string");
            return utf8ToUtf16(v.asString());
        case PropertyKind::DataType:
        case PropertyKind::RowState: {
            // The name is only looked up to prove that it exists; the property keeps the text
            // itself.
            const bool ok = v.isString()
                            && (info.kind == PropertyKind::DataType ? dataTypeFromName(v.asString()).has_value()
                                                                    : rowStateFromName(v.asString()).has_value());
            if (!ok)
                fail(where + " must name a " + (info.kind == PropertyKind::DataType ? "data type" : "row state"));
            return EnumValue{v.asString()};
        }
        }
        fail(where + " has an unknown kind");
    }

    // A given member replaces the whole default list and is not merged with it: an empty object
    // leaves no properties at all. Without the member the target stays as it is.
    void overrideProperties(const char *member, StoredObject object, PropertyList &target) const
    {
        if (const json::Value *v = m_v.find(member))
            target = properties(*v, object, member);
    }

    // Each column goes through the builder, which checks its type and supplies default properties
    // and a store. The finished column is kept in m_columns, possibly with other properties than
    // the builder's copy.
    void readColumns(DataSetBuilder &defaults)
    {
        const json::Value *columns = m_v.find("columns");
        if (columns == nullptr || !columns->isArray())
            fail("\"columns\" must be an array");
        for (std::size_t i = 0; i < columns->asArray().size(); ++i) {
            const json::Value &c = columns->asArray()[i];
            const std::string where = "column " + std::to_string(i);
            if (!c.isObject())
                fail(where + " must be an object");
            const json::Value *name = c.find("name");
            const json::Value *type = c.find("type");
            if (name == nullptr || !name->isString())
                fail(where + " needs a \"name\" string");
            const std::string columnWhere = "column '" + name->asString() + "'";
            if (type == nullptr || !type->isString() || !dataTypeFromName(type->asString()))
                fail(columnWhere + " needs a \"type\" naming a data type (\"dtWideString\")");
            auto number = [&](const char *member) {
                const json::Value *v = c.find(member);
                // An absent member counts as 0, which the builder takes as "leave the property
                // out". The range check below makes the cast to int exact.
                if (v == nullptr)
                    return 0;
                const auto n = wholeNumber(*v, columnWhere + " \"" + member + "\"");
                if (n < 0 || n > INT32_MAX)
                    fail(columnWhere + " \"" + member + "\" is out of range");
                return static_cast<int>(n);
            };
            const json::Value *allowNull = c.find("allowNull");
            if (allowNull != nullptr && !allowNull->isBool())
                fail(columnWhere + " \"allowNull\" must be true or false");
            const DataType dataType = *dataTypeFromName(type->asString());
            try {
                // "allowNull" defaults to true and only shapes the builder's default properties.
                // If "properties" is given, that list replaces them along with this choice.
                defaults.addColumn(name->asString(), dataType, number("size"), number("precision"), number("scale"),
                                   allowNull == nullptr || allowNull->asBool());
            } catch (const PayloadError &e) {
                fail(e.what());
            }
            Column column = defaults.content().columns.back();
            if (const json::Value *stored = c.find("properties")) {
                column.properties = properties(*stored, ColumnObject, columnWhere);
                // The short members and the stored properties must tell the same story.
                const bool agrees = utf16ToUtf8(stringProperty(column.properties, "Name")) == column.name
                                    && enumProperty(column.properties, "DataType", "") == type->asString()
                                    && intProperty(column.properties, "Size", 0) == column.size
                                    && intProperty(column.properties, "Precision", 0) == column.precision
                                    && intProperty(column.properties, "Scale", 0) == column.scale;
                if (!agrees)
                    fail(columnWhere + ": name, type, size, precision or scale disagrees with its \"properties\"");
            }
            m_columns.push_back(std::move(column));
        }
    }

    // Without "objects" all the flags keep their default of true. With it, a name that is not
    // listed means that the object is absent; entries that are not strings or not known names have
    // no effect.
    void readObjects()
    {
        const json::Value *objects = m_v.find("objects");
        if (objects == nullptr)
            return;
        if (!objects->isArray())
            fail("\"objects\" must be an array of object names");
        auto has = [&](std::string_view name) {
            for (const json::Value &o : objects->asArray())
                if (o.isString() && o.asString() == name)
                    return true;
            return false;
        };
        m_out.hasConstraintList = has("ConstraintList");
        m_out.hasViewList = has("ViewList");
        m_out.hasRowList = has("RowList");
        m_out.hasRelationList = has("RelationList");
        m_out.hasUpdatesJournal = has("UpdatesJournal");
        // Changes count as present only together with the journal, so listing "Changes" without
        // "UpdatesJournal" leaves both false.
        m_out.hasChanges = has("Changes") && m_out.hasUpdatesJournal;
    }

    void readRows()
    {
        const json::Value *rows = m_v.find("rows");
        // Missing "rows" means no rows. The pointer needs an array that outlives this statement,
        // hence the member; a "rowInfo" given as well must then be empty.
        if (rows == nullptr)
            rows = &m_emptyRows;
        if (!rows->isArray())
            fail("\"rows\" must be an array of arrays");
        const json::Value *info = m_v.find("rowInfo");
        if (info != nullptr && (!info->isArray() || info->asArray().size() != rows->asArray().size()))
            fail("\"rowInfo\" must be an array with one entry per row");
        for (std::size_t r = 0; r < rows->asArray().size(); ++r)
            readRow(r, rows->asArray()[r], info != nullptr ? &info->asArray()[r] : nullptr);
    }

    // Reads one row into up to three records, one per version. `values` holds what "rows" shows,
    // and `info` is null when the dataset has no "rowInfo".
    void readRow(std::size_t r, const json::Value &values, const json::Value *info)
    {
        const std::string where = "row " + std::to_string(r);
        RowInfo row;
        bool has[3] = {true, false, false};
        const json::Value *original = nullptr;
        const json::Value *proposed = nullptr;
        if (info == nullptr) {
            row.rowId = static_cast<std::uint32_t>(r);
            row.stored = RowInfo::RowIdStored;
        } else {
            if (!info->isObject())
                fail(where + ": \"rowInfo\" entries must be objects");
            if (const json::Value *id = info->find("RowID")) {
                const auto n = wholeNumber(*id, where + " RowID");
                if (n < 0 || n > UINT32_MAX)
                    fail(where + ": RowID out of range");
                row.rowId = static_cast<std::uint32_t>(n);
                row.stored |= RowInfo::RowIdStored;
            }
            // Value and flag are set together, so a state that is absent here is not marked as
            // stored and is not written again later.
            auto state = [&](const char *member, RowState &target, std::uint8_t flag) {
                if (const json::Value *s = info->find(member)) {
                    const auto parsed = s->isString() ? rowStateFromName(s->asString()) : std::nullopt;
                    if (!parsed)
                        fail(where + ": " + member + " must name a row state");
                    target = *parsed;
                    row.stored |= flag;
                }
            };
            state("RowState", row.state, RowInfo::StateStored);
            state("RowPriorState", row.priorState, RowInfo::PriorStateStored);
            if (const json::Value *e = info->find("Exception"); e != nullptr && e->isBool() && e->asBool())
                row.stored |= RowInfo::ExceptionStored;
            if (const json::Value *versions = info->find("versions")) {
                if (!versions->isArray())
                    fail(where + ": \"versions\" must be an array");
                for (std::size_t v = 0; v < 3; ++v) {
                    // A given array replaces the default of Original alone, so each entry is
                    // cleared before the names are searched.
                    has[v] = false;
                    for (const json::Value &name : versions->asArray())
                        has[v] = has[v] || (name.isString() && name.asString() == kVersionNames[v]);
                }
            }
            original = info->find("original");
            proposed = info->find("proposed");
        }
        // "rows" shows Current when there is one, else Original.
        const std::size_t visible = has[1] ? 1 : 0;
        // Records are numbered in version order. For a first row with Original and Current, the
        // Original comes from "original" as record 0 and the Current from "rows" as record 1. A
        // row with only Proposed takes its values from "proposed", and its entry in "rows" is not
        // read.
        for (std::size_t v = 0; v < 3; ++v) {
            if (!has[v])
                continue;
            const json::Value *source = v == visible ? &values : v == 0 ? original : proposed;
            if (source == nullptr)
                fail(where + ": the " + kVersionNames[v] + " version has no values (\""
                     + (v == 0 ? "original" : "proposed") + "\")");
            // Taken before readRecord raises the count, so it is the index of the record about to
            // be added.
            const auto record = static_cast<std::uint32_t>(m_out.recordCount);
            readRecord(*source, where + (v == visible ? "" : std::string(" (") + kVersionNames[v] + ")"));
            (v == 0 ? row.original : v == 1 ? row.current : row.proposed) = record;
        }
        m_out.rows.push_back(row);
    }

    // Adds one value to each store, in column order, and counts the record only when all of them
    // are in. If column 2 fails, the values just added to columns 0 and 1 are removed again, so
    // the stores stay equally long.
    void readRecord(const json::Value &values, const std::string &where)
    {
        if (!values.isArray() || values.asArray().size() != m_columns.size())
            fail(where + " must be an array of " + std::to_string(m_columns.size()) + " values");
        for (std::size_t c = 0; c < m_columns.size(); ++c) {
            try {
                appendJsonCell(m_out.stores[c], m_columns[c], values.asArray()[c], m_cp);
            } catch (const PayloadError &e) {
                for (std::size_t k = 0; k < c; ++k)
                    m_out.stores[k].removeLast();
                fail(where + ", column '" + m_columns[c].name + "': " + e.what());
            }
        }
        ++m_out.recordCount;
    }

    const json::Value &m_v;
    const json::Value m_emptyRows = json::Array{};
    CodePage m_cp;
    std::string m_where;
    std::uint16_t m_version = 16;
    std::vector<Column> m_columns;
    DataSetContent m_out;
};

} // namespace

// Holds the whole result in memory as a tree; writeDataSetsJson gives the text in pieces instead.
json::Value dataSetsToJson(const TFDJSONDataSets &list, const DataSetJsonOptions &options)
{
    const CodePage cp = requireCodePage(options.codePage);
    json::Array dataSets;
    for (const DataSet &ds : list.dataSets())
        dataSets.push_back(ToJson(ds, cp).run());
    return json::Object{{"datasets", std::move(dataSets)}};
}

void writeDataSetsJson(const TFDJSONDataSets &list, const TextSink &sink, const DataSetJsonOptions &options)
{
    const CodePage cp = requireCodePage(options.codePage);
    // One buffer serves all datasets, so a piece may hold the end of one dataset and the start of
    // the next.
    TextOut out{sink, "{\"datasets\":["};
    for (std::size_t i = 0; i < list.dataSets().size(); ++i) {
        if (i > 0)
            out.text += ',';
        ToJson(list.dataSets()[i], cp).write(out);
    }
    out.text += "]}";
    // Needed even for short output, as the buffer is otherwise flushed only between rows when it
    // is full.
    out.flush();
}

TFDJSONDataSets dataSetsFromJson(const json::Value &document, const DataSetJsonOptions &options)
{
    const CodePage cp = requireCodePage(options.codePage);
    const json::Value *dataSets = document.find("datasets");
    if (dataSets == nullptr || !dataSets->isArray())
        throw PayloadError("expected {\"datasets\": [...]}");
    std::vector<DataSet> out;
    for (std::size_t i = 0; i < dataSets->asArray().size(); ++i) {
        try {
            out.push_back(FromJson(dataSets->asArray()[i], cp).run());
        } catch (const PayloadError &e) {
            const std::string what = e.what();
            // A message that starts with the dataset's name is passed on as it is; others get the
            // position, as in "dataset 0: a dataset must be an object". The first failure ends the
            // whole read, and no partial list is returned.
            throw PayloadError(what.rfind("dataset '", 0) == 0 ? what : "dataset " + std::to_string(i) + ": " + what);
        }
    }
    return TFDJSONDataSets(std::move(out));
}

} // namespace solbargo::payload
