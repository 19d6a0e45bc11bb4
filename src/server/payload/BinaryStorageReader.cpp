/*
 * Parses an ADBS stream into a DataSetContent and wraps it in a DataSet. The header comes first,
 * then the name dictionary at the stream's end, because the object tree names its objects,
 * properties and enum values by index into it. One cursor then walks the tree from Manager down,
 * stopping at the dictionary's start. Columns are read before rows, since their types decide how a
 * value is laid out and which store takes it. Values are copied into the stores, or stay in the
 * arena when the stream came in a buffer of its own.
 */
#include "server/payload/BinaryStorage.h"

#include "server/payload/MemoryBudget.h"
#include "server/payload/NumberBytes.h"
#include "server/payload/PayloadError.h"
#include "server/payload/PropertySchema.h"
#include "server/payload/Utf.h"

#include <algorithm>
#include <cstring>

namespace solbargo::payload {
namespace {

// Property names start with the low byte of a 16-bit index, so index 254 or 255 would look like
// one of these markers. That is why the dictionary entries at those two places are treated as
// fillers.
constexpr std::uint8_t kBeginObject = 0xFF;
constexpr std::uint8_t kEndObject = 0xFE;
constexpr std::size_t kHeaderSize = 12;
constexpr std::uint16_t kOldestVersion = 5; // enums are stored by name from here on
constexpr std::uint16_t kNewestVersion = 16;
// Manager > TableList > Table > RowList > Row > Original is the deepest a stream goes.
constexpr int kMaxDepth = 6;
// Column indexes FE FE and up could not be told from the end of a row.
constexpr std::size_t kMaxColumns = 0xFEFE;
// After this many rows the stores are sized once for the rest, in reserveFromSample.
constexpr std::size_t kSampleRows = 256;
// Names are named by 16-bit indexes: a writer never stores more, and past them a stream of
// zeros would make an empty name of every two bytes.
constexpr std::size_t kMaxNames = 0x10000;

// Copies instead of casting the pointer, because fields lie at any offset and may be unaligned.
// The bytes are taken in the machine's own order.
template <typename T> T load(const unsigned char *p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Names the reader compares often, as dictionary indexes (-1 when the stream lacks the name).
struct KnownNames {
    // Indexes read from the stream are never negative, so a name left at -1 matches nothing.
    int row = -1, rowId = -1, rowState = -1, rowPriorState = -1;
    int exception = -1, original = -1, current = -1, proposed = -1;
};

class Reader {
public:
    // The options are kept by reference and the bytes are not copied, so both must outlive the
    // Reader.
    Reader(std::string_view bytes, const StorageReadOptions &options)
        : m_data(reinterpret_cast<const unsigned char *>(bytes.data())), m_size(bytes.size()), m_options(options)
    {
    }

    // Reads the stream where it lies and leaves the variable values there. A UTF-16 value
    // that starts at an odd offset moves down one byte, over the last byte of its length.
    Reader(std::shared_ptr<RawBuffer> arena, const StorageReadOptions &options)
        : Reader(std::string_view(arena->data(), arena->size()), options)
    {
        // The view given to the other constructor stays valid: moving the shared_ptr leaves the
        // buffer where it is.
        m_arena = std::move(arena);
    }

    // Call once: the result is moved out. The order is fixed, as the tree needs the dictionary,
    // and the arena may be trimmed only after the last value has been placed in it.
    DataSetContent read()
    {
        readHeader();
        m_pos = kHeaderSize;
        readManager();
        // The tree must end exactly where the dictionary starts; a gap between them is an error.
        if (m_pos != m_end)
            fail(std::to_string(m_end - m_pos) + " unexpected bytes after the Manager object");
        trimArena();
        return std::move(m_out);
    }

private:
    // After a read into the arena: when its values fill less than half of it, they move to a
    // buffer of their size and the large one goes back to its pool.
    void trimArena()
    {
        // With a 100 MB arena, 49 MB of values are moved out and 50 MB stay where they are.
        if (!m_arena || m_arenaValueBytes >= m_arena->size() / 2)
            return;
        RawBuffer values(m_options.pool);
        values.reserve(m_arenaValueBytes + m_out.stores.size());
        // The new buffer is then assigned into the RawBuffer object, not to the pointer, because
        // the stores were given the same shared_ptr and must see the replacement.
        for (ColumnStore &store : m_out.stores)
            store.copyArenaValuesTo(values);
        *m_arena = std::move(values);
    }

    // --- errors -------------------------------------------------------------------------

    std::string where() const
    {
        // Builds texts such as "row 3, column 'ID' of table 'T'". While the columns themselves are
        // read, no row is set and the column is given by number, since its name may not be known
        // yet.
        std::string w;
        if (m_row >= 0) {
            w = "row " + std::to_string(m_row);
            if (m_column >= 0)
                w += ", column '" + m_out.columns[static_cast<std::size_t>(m_column)].name + "'";
            w += " of ";
        } else if (m_column >= 0) {
            w = "column " + std::to_string(m_column) + " of ";
        }
        if (m_inTable)
            return w + "table '" + m_table + "'";
        return w + m_section;
    }

    [[noreturn]] void failAt(const std::string &what, std::size_t at) const
    {
        throw PayloadError(what + " in " + where() + " at byte " + std::to_string(at));
    }
    [[noreturn]] void fail(const std::string &what) const { failAt(what, m_pos); }

    // Compares with the bytes left instead of adding to m_pos, so a huge count cannot wrap. This
    // relies on m_pos never passing m_end. The message is built in a separate function to keep
    // this frequent check small.
    void need(std::size_t count, const char *what) const
    {
        if (count > m_end - m_pos) [[unlikely]]
            truncated(count, what);
    }
    [[noreturn, gnu::noinline]] void truncated(std::size_t count, const char *what) const
    {
        fail(std::string("truncated ") + what + " (" + std::to_string(count) + " bytes needed, "
             + std::to_string(m_end - m_pos) + " left)");
    }

    // --- header and dictionary ----------------------------------------------------------

    void readHeader()
    {
        // m_end covers the whole stream until the dictionary is read, then drops to the
        // dictionary's start, so that no object can run into the names.
        m_section = "the header";
        m_end = m_size;
        if (m_size < kHeaderSize)
            failAt("stream of " + std::to_string(m_size) + " bytes is shorter than its 12-byte header", 0);
        if (std::memcmp(m_data, "ADBS", 4) != 0) {
            static constexpr char hex[] = "0123456789ABCDEF";
            std::string seen;
            for (int i = 0; i < 4; ++i)
                seen += std::string(i ? " " : "") + hex[m_data[i] >> 4] + hex[m_data[i] & 15];
            failAt("not a dataset stream: signature " + seen + " instead of \"ADBS\"", 0);
        }
        m_out.version = load<std::uint16_t>(m_data + 4);
        if (m_out.version < kOldestVersion || m_out.version > kNewestVersion)
            failAt("unsupported stream version " + std::to_string(m_out.version) + " (versions "
                       + std::to_string(kOldestVersion) + " to " + std::to_string(kNewestVersion) + " are read)",
                   4);
        // An offset equal to the stream's size passes and gives an empty dictionary; the tree then
        // fails at its first name.
        const auto dictionary = load<std::uint32_t>(m_data + 8);
        if (dictionary < kHeaderSize || dictionary > m_size)
            failAt("name dictionary offset " + std::to_string(dictionary) + " outside the stream of "
                       + std::to_string(m_size) + " bytes",
                   8);
        readDictionary(dictionary);
        m_end = dictionary;
        // Every row version costs at least 3 stream bytes but one value slot per column:
        // bound the slots so that a stream of empty rows cannot claim unbounded memory.
        m_cellLimit = 4 * m_size + (std::size_t(1) << 22);
    }

    void readDictionary(std::size_t start)
    {
        m_section = "the name dictionary";
        m_pos = start;
        // Entries have no count in front: they run until the stream ends, each a 16-bit byte
        // length followed by UTF-16 text.
        while (m_pos < m_end) {
            if (m_names.size() == kMaxNames)
                fail("name dictionary holds more than " + std::to_string(kMaxNames)
                     + " names, more than its 16-bit indexes can name");
            need(2, "name dictionary entry");
            const auto length = load<std::uint16_t>(m_data + m_pos);
            m_pos += 2;
            if (length % 2 != 0)
                fail("name dictionary entry " + std::to_string(m_names.size()) + " has an odd byte count "
                     + std::to_string(length));
            need(length, "name dictionary entry");
            std::u16string text(length / 2, u'\0');
            std::memcpy(text.data(), m_data + m_pos, length);
            m_names.push_back(utf16ToUtf8(text));
            // Charged name by name, so that a budget too small stops the loop early and not after
            // all names are in memory.
            charge(sizeof(std::string) + m_names.back().capacity());
            m_pos += length;
        }
        // Looks the names up once, so that reading a row compares integers and not strings. The
        // first entry with the name wins.
        auto index = [this](std::string_view name) {
            for (std::size_t i = 0; i < m_names.size(); ++i)
                if (i != 254 && i != 255 && m_names[i] == name)
                    return static_cast<int>(i);
            return -1;
        };
        m_known = {index("Row"),       index("RowID"),    index("RowState"), index("RowPriorState"),
                   index("Exception"), index("Original"), index("Current"),  index("Proposed")};
    }

    // `at` serves only the error message. The reference stays valid during the tree walk, because
    // the dictionary no longer changes by then.
    const std::string &nameAt(std::size_t index, std::size_t at) const
    {
        if (index >= m_names.size() || index == 254 || index == 255) [[unlikely]]
            badName(index, at);
        return m_names[index];
    }
    [[noreturn, gnu::noinline]] void badName(std::size_t index, std::size_t at) const
    {
        if (index >= m_names.size())
            failAt("name dictionary index " + std::to_string(index) + " out of range (" + std::to_string(m_names.size())
                       + " names)",
                   at);
        failAt("name dictionary index " + std::to_string(index) + " is a filler entry", at);
    }

    // --- objects ------------------------------------------------------------------------

    std::uint8_t peek() const
    {
        // Checks the end but does not move the cursor. After it returns, m_data[m_pos] may be read
        // without another check.
        if (m_pos >= m_end)
            fail("truncated stream: the objects end before the name dictionary");
        return m_data[m_pos];
    }

    // At a begin-object marker: enters the object and gives its dictionary index.
    std::size_t enterObject()
    {
        // The caller has already seen the begin marker; here only its two bytes, marker and name
        // index, are consumed. Each entry must be matched by leaveObject, emptyObject or the end
        // of readRecord, which lower the depth again.
        need(2, "object header");
        if (m_depth + 1 > kMaxDepth)
            fail("objects nested deeper than " + std::to_string(kMaxDepth) + " levels");
        ++m_depth;
        const std::size_t index = m_data[m_pos + 1];
        nameAt(index, m_pos + 1);
        m_pos += 2;
        return index;
    }

    // Next child object's name, or empty at the end of the current object.
    std::string_view nextChild(std::string_view parent)
    {
        // Only looks ahead: the cursor stays on the marker, so the caller can still enter the
        // object, leave its parent or try another name.
        const std::uint8_t b = peek();
        if (b == kEndObject)
            return {};
        if (b != kBeginObject)
            fail("unexpected data in " + std::string(parent) + " where an object or its end belongs");
        need(2, "object header");
        return nameAt(m_data[m_pos + 1], m_pos + 1);
    }

    void leaveObject(std::string_view name)
    {
        // A child that nobody read is an error here, which is how misplaced or unknown objects are
        // found. Otherwise the cursor is on the one-byte end marker and steps over it.
        const std::string_view child = nextChild(name);
        if (!child.empty())
            fail("unexpected object '" + std::string(child) + "' in " + std::string(name));
        ++m_pos;
        --m_depth;
    }

    // Reads `name`, which must come next.
    void expectObject(std::string_view name)
    {
        // Kept before entering, so that a wrong name is reported at the object's marker and not
        // after its header.
        const std::size_t at = m_pos;
        if (peek() != kBeginObject)
            fail("expected object '" + std::string(name) + "'");
        const std::size_t index = enterObject();
        if (m_names[index] != name)
            failAt("expected object '" + std::string(name) + "', found '" + m_names[index] + "'", at);
    }

    // An optional child: read when it comes next.
    bool optionalObject(std::string_view parent, std::string_view name)
    {
        // On false nothing is consumed. Callers ask for children in their stored order, so one
        // that comes too early or too late is left for leaveObject to report.
        if (nextChild(parent) != name)
            return false;
        enterObject();
        return true;
    }

    // An object whose members nobody has seen: only an empty one can be read.
    void emptyObject(std::string_view name)
    {
        if (peek() != kEndObject) {
            if (m_data[m_pos] == kBeginObject)
                enterObject(); // a child nested too deep is reported as such
            fail(std::string(name) + " with members is not supported (its layout is unknown)");
        }
        ++m_pos;
        --m_depth;
    }

    // --- properties ---------------------------------------------------------------------

    PropertyValue readValue(PropertyKind kind, const std::string &name)
    {
        switch (kind) {
        case PropertyKind::Boolean: need(1, "property value"); return m_data[m_pos++] != 0;
        case PropertyKind::Integer:
            need(4, "property value");
            m_pos += 4;
            return load<std::int32_t>(m_data + m_pos - 4);
        case PropertyKind::LongWord:
            need(4, "property value");
            m_pos += 4;
            return load<std::uint32_t>(m_data + m_pos - 4);
        case PropertyKind::String: {
            need(4, "string length");
            const auto length = load<std::uint32_t>(m_data + m_pos);
            // The four length bytes were checked above, so the subtraction cannot wrap. The length
            // is checked before the text is allocated, so a false length cannot claim memory.
            if (length > m_end - m_pos - 4)
                fail("length " + std::to_string(length) + " of property '" + name + "' runs past the end ("
                     + std::to_string(m_end - m_pos - 4) + " bytes left)");
            if (length % 2 != 0)
                fail("property '" + name + "' has an odd UTF-16 byte count " + std::to_string(length));
            std::u16string text(length / 2, u'\0');
            std::memcpy(text.data(), m_data + m_pos + 4, length);
            m_pos += 4 + length;
            return text;
        }
        case PropertyKind::DataType:
        case PropertyKind::RowState: {
            need(2, "enum value");
            const std::size_t at = m_pos;
            const std::string &value = nameAt(load<std::uint16_t>(m_data + m_pos), at);
            m_pos += 2;
            // Unknown names are refused here, which lets readColumn and readRow dereference the
            // result of their own lookup without a test.
            const bool known = kind == PropertyKind::DataType ? dataTypeFromName(value).has_value()
                                                              : rowStateFromName(value).has_value();
            if (!known)
                failAt(std::string(kind == PropertyKind::DataType ? "unknown data type '" : "unknown row state '")
                           + value + "' for property '" + name + "'",
                       at);
            return EnumValue{value};
        }
        }
        fail("unknown property kind");
    }

    // Properties until the first child object or the end of the object.
    void readProperties(StoredObject object, PropertyList &out)
    {
        // A marker byte ends the list; there is no count. Anything else is the low byte of a
        // property name's index.
        while (peek() != kBeginObject && peek() != kEndObject) {
            const std::size_t at = m_pos;
            need(2, "property name");
            const std::string &name = nameAt(load<std::uint16_t>(m_data + m_pos), at);
            m_pos += 2;
            // An unknown property cannot be skipped, because nothing in the stream tells the
            // length of its value: that follows from the kind found here.
            const PropertyInfo *info = propertyInfo(name);
            if (info == nullptr)
                failAt("unknown property '" + name + "'", at);
            // `objects` is a set of bits, one for each kind of object that may hold the property.
            if ((info->objects & object) == 0)
                failAt("property '" + name + "' does not belong in a " + std::string(storedObjectName(object))
                           + " object",
                       at);
            if (m_out.version < info->minVersion)
                failAt("property '" + name + "' is not stored by version " + std::to_string(m_out.version) + " streams",
                       at);
            if (findProperty(out, name) != nullptr)
                failAt("property '" + name + "' stored twice", at);
            out.push_back({name, readValue(info->kind, name)});
        }
    }

    // --- the object tree ----------------------------------------------------------------

    void readManager()
    {
        m_section = "the Manager object";
        expectObject("Manager");
        readProperties(ManagerObject, m_out.manager);
        expectObject("TableList");
        readTable();
        // Tested apart from leaveObject, which would also refuse a second table but with a less
        // helpful message.
        if (nextChild("TableList") == "Table")
            fail("more than one table in the stream is not supported");
        leaveObject("TableList");
        // Errors after this point belong to the Manager or the journal, so messages stop naming
        // the table.
        m_inTable = false;
        m_section = "the Manager object";
        m_out.hasRelationList = optionalObject("Manager", "RelationList");
        if (m_out.hasRelationList)
            emptyObject("RelationList");
        m_out.hasUpdatesJournal = optionalObject("Manager", "UpdatesJournal");
        if (m_out.hasUpdatesJournal)
            readJournal();
        leaveObject("Manager");
    }

    void readTable()
    {
        expectObject("Table");
        m_section = "the Table object";
        readProperties(TableObject, m_out.table);
        m_table = utf16ToUtf8(stringProperty(m_out.table, "Name"));
        // Set only once the name is known; errors in the table's own properties are reported under
        // the section name.
        m_inTable = true;
        expectObject("ColumnList");
        while (nextChild("ColumnList") == "Column")
            readColumn();
        leaveObject("ColumnList");
        // The lists may each be missing but must come in this order: constraints, views, rows.
        m_out.hasConstraintList = optionalObject("Table", "ConstraintList");
        if (m_out.hasConstraintList) {
            readProperties(ConstraintListObject, m_out.constraints);
            emptyObject("ConstraintList");
        }
        m_out.hasViewList = optionalObject("Table", "ViewList");
        if (m_out.hasViewList)
            emptyObject("ViewList");
        // Without a RowList no stores are made here; finish() adds the empty ones.
        m_out.hasRowList = optionalObject("Table", "RowList");
        if (m_out.hasRowList)
            readRows();
        leaveObject("Table");
    }

    void readColumn()
    {
        const std::size_t at = m_pos;
        // The index this column will get, for messages only. It goes back to -1 at the end, or
        // later errors would still name the column.
        m_column = static_cast<long>(m_out.columns.size());
        if (m_out.columns.size() >= kMaxColumns)
            fail("more than " + std::to_string(kMaxColumns) + " columns");
        enterObject();
        Column c;
        readProperties(ColumnObject, c.properties);
        c.name = utf16ToUtf8(stringProperty(c.properties, "Name"));
        const std::string type = enumProperty(c.properties, "DataType", "");
        if (type.empty())
            failAt("column '" + c.name + "' has no DataType", at);
        // Safe to dereference: readValue accepted the name only because this same lookup found it.
        c.dataType = *dataTypeFromName(type);
        c.size = intProperty(c.properties, "Size", 0);
        c.precision = intProperty(c.properties, "Precision", 0);
        c.scale = intProperty(c.properties, "Scale", 0);
        // Refused before any row is read, so the default case of the row value reader never meets
        // such a column.
        if (valueLayout(c.dataType) == ValueLayout::Unsupported) {
            // Relies on the interval types standing next to each other in the DataType
            // enumeration.
            const bool interval =
                c.dataType >= DataType::dtTimeIntervalFull && c.dataType <= DataType::dtTimeIntervalDS;
            failAt("column '" + c.name + "' has data type " + type + ": "
                       + (interval ? "interval values are not supported (their layout is unknown)"
                                   : "nested data is not supported"),
                   at);
        }
        leaveObject("Column");
        m_out.columns.push_back(std::move(c));
        m_column = -1;
    }

    void readJournal()
    {
        m_section = "the UpdatesJournal object";
        readProperties(UpdatesJournalObject, m_out.journal);
        // Before version 11 the journal held no Changes object.
        m_out.hasChanges = m_out.version >= 11 && optionalObject("UpdatesJournal", "Changes");
        if (m_out.hasChanges) {
            while (nextChild("Changes") == "Change") {
                enterObject();
                // Added before it is read, so the properties go straight into their final place.
                m_out.changes.emplace_back();
                readProperties(ChangeObject, m_out.changes.back());
                leaveObject("Change");
            }
            leaveObject("Changes");
        }
        // For a version below 11 the test above does not look for Changes, so one that is there
        // fails here as an unexpected object.
        leaveObject("UpdatesJournal");
    }

    // --- rows ---------------------------------------------------------------------------

    struct ColumnPlan {
        ValueLayout layout;
        std::uint8_t width;
    };

    void readRows()
    {
        const auto &columns = m_out.columns;
        // m_order gives the column at each stored position, m_rank the position of each column.
        // With an order of {2, 0, 1} the ranks are {1, 2, 0}.
        m_order = storedValueOrder(columns, m_out.version);
        m_rank.assign(columns.size(), 0);
        for (std::size_t k = 0; k < m_order.size(); ++k)
            m_rank[m_order[k]] = k;
        m_plan.clear();
        m_out.stores.clear();
        for (const Column &c : columns) {
            // Layout and width are looked up once per column here, not again for each value of
            // each row.
            m_plan.push_back({valueLayout(c.dataType), static_cast<std::uint8_t>(fixedValueSize(c.dataType))});
            m_out.stores.emplace_back(c.dataType, m_options.pool, m_arena);
        }
        // The budget is checked every 65536 values or so.
        m_chargeEvery = std::max<std::size_t>(1, (std::size_t(1) << 16) / std::max<std::size_t>(columns.size(), 1));
        const std::size_t start = m_pos;
        while (true) {
            if (peek() == kEndObject)
                break;
            // True at most once, when 256 rows are done and more data follows. Shorter lists never
            // reserve from a sample.
            if (m_out.rows.size() == kSampleRows)
                reserveFromSample(m_pos - start);
            if (m_data[m_pos] != kBeginObject)
                fail("unexpected data in RowList");
            need(2, "object header");
            if (static_cast<int>(m_data[m_pos + 1]) != m_known.row)
                fail("unexpected object '" + nameAt(m_data[m_pos + 1], m_pos + 1) + "' in RowList");
            // Rows are counted from 0 in messages. A row is added only after it was read whole, so
            // the current size is its index.
            m_row = static_cast<long>(m_out.rows.size());
            readRow();
        }
        m_row = -1;
        // Catches what was read since the last periodic charge, which may be everything in a small
        // dataset.
        chargeMemory();
        leaveObject("RowList");
    }

    // Counts in the budget what the values and rows read so far take.
    void chargeMemory()
    {
        // Computes the total and charges only its growth: after 10 MB, a total of 14 MB charges 4
        // MB more. A smaller total gives nothing back.
        std::size_t bytes = m_out.rows.memoryBytes();
        for (const ColumnStore &store : m_out.stores)
            bytes += store.memoryBytes();
        if (bytes <= m_charged)
            return;
        charge(bytes - m_charged);
        m_charged = bytes;
    }

    // Counts `bytes` more in the budget, when there is one.
    void charge(std::size_t bytes)
    {
        if (m_options.budget == nullptr)
            return;
        // Thrown again as the same type, so callers can still tell it from a malformed stream,
        // with the progress and position added.
        try {
            m_options.budget->charge(bytes);
        } catch (const BudgetExceeded &e) {
            throw BudgetExceeded(std::string(e.what()) + " (" + std::to_string(m_out.rows.size()) + " rows read, in "
                                 + where() + " at byte " + std::to_string(m_pos) + ")");
        }
    }

    // After the first rows, room for the rest as far as they look alike: growing the
    // stores by doubling would copy every value once more.
    void reserveFromSample(std::size_t sampleBytes)
    {
        // Counts row versions, not rows: a row may hold several or none. It is a divisor below, so
        // zero must return here.
        const std::size_t records = m_out.recordCount;
        if (records == 0 || sampleBytes == 0)
            return;
        const std::size_t columns = std::max<std::size_t>(m_out.columns.size(), 1);
        // The total expected, including what was read. If 256 records took 10,240 bytes and
        // 1,024,000 are left, that is 100 * 256 + 256 = 25,856. The second bound keeps the
        // reservation within what readRecord would accept.
        const std::size_t expected = std::min((m_end - m_pos) / sampleBytes * records + records, m_cellLimit / columns);
        // An eighth more bytes, so that values a little longer than the sample do not double
        // a buffer.
        for (ColumnStore &store : m_out.stores)
            store.reserve(expected, store.valueBytes() / records * (expected + expected / 8));
        chargeMemory();
    }

    void readRow()
    {
        enterObject();
        RowInfo info;
        // Must rise with each property, which enforces the order RowID, RowState, RowPriorState
        // and refuses a repeated one with the same test.
        int lastProperty = -1;
        while (peek() != kBeginObject && peek() != kEndObject) {
            const std::size_t at = m_pos;
            need(2, "property name");
            const int index = load<std::uint16_t>(m_data + m_pos);
            const std::string &name = nameAt(static_cast<std::size_t>(index), at);
            m_pos += 2;
            // Compares indexes found by readDictionary instead of names, as this runs for every
            // row.
            const int which = index == m_known.rowId           ? 0
                              : index == m_known.rowState      ? 1
                              : index == m_known.rowPriorState ? 2
                                                               : -1;
            if (which < 0)
                failAt(propertyInfo(name) ? "property '" + name + "' does not belong in a Row object"
                                          : "unknown property '" + name + "'",
                       at);
            if (which <= lastProperty)
                failAt("row property '" + name + "' out of order", at);
            lastProperty = which;
            if (which == 0) {
                need(4, "property value");
                info.rowId = load<std::uint32_t>(m_data + m_pos);
                m_pos += 4;
                // The flags record which members the stream held, so that a stored value can be
                // told from a default one.
                info.stored |= RowInfo::RowIdStored;
            } else {
                const auto state = *rowStateFromName(std::get<EnumValue>(readValue(PropertyKind::RowState, name)).name);
                (which == 1 ? info.state : info.priorState) = state;
                info.stored |= which == 1 ? RowInfo::StateStored : RowInfo::PriorStateStored;
            }
        }
        // The same rising rule as for the properties: Exception, Original, Current, Proposed, each
        // at most once.
        int lastObject = -1;
        while (peek() == kBeginObject) {
            const std::size_t at = m_pos;
            const int index = static_cast<int>(enterObject());
            const int which = index == m_known.exception  ? 0
                              : index == m_known.original ? 1
                              : index == m_known.current  ? 2
                              : index == m_known.proposed ? 3
                                                          : -1;
            if (which < 0)
                failAt("unexpected object '" + m_names[static_cast<std::size_t>(index)] + "' in a Row", at);
            if (which <= lastObject)
                failAt("row object '" + m_names[static_cast<std::size_t>(index)] + "' out of order", at);
            lastObject = which;
            if (which == 0) {
                info.stored |= RowInfo::ExceptionStored;
                emptyObject("Exception");
                // An Exception holds no column values, so it must not take a record number.
                continue;
            }
            // The number the next record will get: readRecord raises the count only after it has
            // filled every store.
            const auto record = static_cast<std::uint32_t>(m_out.recordCount);
            (which == 1 ? info.original : which == 2 ? info.current : info.proposed) = record;
            readRecord();
        }
        leaveObject("Row");
        m_out.rows.push_back(info);
    }

    // One row version: column values in stored order, nulls left out.
    void readRecord()
    {
        const std::size_t columnCount = m_order.size();
        // Limits records times columns. A stream of 1,000 bytes may use 4,000 + 4,194,304 =
        // 4,198,304 slots, so 419,830 versions of 10 columns. A table without columns counts as
        // one, or its empty versions would have no limit.
        if ((m_out.recordCount + 1) * std::max<std::size_t>(columnCount, 1) > m_cellLimit)
            fail("more row versions than a stream of " + std::to_string(m_size) + " bytes can hold");
        auto &stores = m_out.stores;
        std::size_t next = 0; // position in m_order of the next expected column
        while (true) {
            if (m_pos >= m_end)
                fail("truncated row values");
            // Column 254 is stored as FE 00 and column 510 as FE 01; their second byte is below
            // FE, so neither is taken for the end marker.
            const std::uint8_t b = m_data[m_pos];
            // The end marker is followed by another marker (next version or end of the row);
            // a column index FE xx is followed by a value.
            if (b == kEndObject && (m_pos + 1 >= m_end || m_data[m_pos + 1] >= kEndObject)) {
                // Closes the object itself instead of calling leaveObject, whose test looks at one
                // byte and would take column 254 for an end.
                ++m_pos;
                --m_depth;
                break;
            }
            need(2, "column index");
            const std::size_t column = load<std::uint16_t>(m_data + m_pos);
            if (column >= columnCount)
                fail("column index " + std::to_string(column) + " out of range (" + std::to_string(columnCount)
                     + " columns)");
            // Columns skipped since the last value were null. With an order of {2, 0, 1}, a value
            // for column 2 and then one for column 1 gives column 0 a null in between.
            const std::size_t rank = m_rank[column];
            // Also true for a column stored twice. next is at least 1 here, so looking up the
            // column before it is valid.
            if (rank < next) {
                m_column = static_cast<long>(column);
                fail("column value out of order (stored after column '" + m_out.columns[m_order[next - 1]].name + "')");
            }
            for (; next < rank; ++next)
                stores[m_order[next]].appendNull();
            m_pos += 2;
            readValue(stores[column], m_plan[column], column);
            next = rank + 1;
        }
        // The columns after the last stored value are null too. Each store thus gets exactly one
        // entry per record, which keeps a record's number valid in all of them.
        for (; next < columnCount; ++next)
            stores[m_order[next]].appendNull();
        // With 10 columns, memory is added up every 6,553 records; doing so for each one would
        // visit all stores each time.
        if (++m_out.recordCount % m_chargeEvery == 0)
            chargeMemory();
    }

    void readValue(ColumnStore &store, ColumnPlan plan, std::size_t column)
    {
        // Each case compares sizes with this before it reads or moves the cursor. The column is
        // noted for messages only when a value fails, which spares the normal path that work.
        const std::size_t left = m_end - m_pos;
        const char *p = reinterpret_cast<const char *>(m_data + m_pos);
        switch (plan.layout) {
        case ValueLayout::Fixed:
            if (left < plan.width)
                valueFault(column, "truncated value");
            store.appendFixed(p);
            m_pos += plan.width;
            return;
        case ValueLayout::Bcd: {
            // One length byte comes first. The test for an empty rest must precede the
            // subtraction, which would wrap otherwise.
            if (left < 1 || left - 1 < m_data[m_pos])
                valueFault(column, "truncated BCD value");
            const std::string_view stored(p + 1, m_data[m_pos]);
            if (const std::string fault = bcdFault(stored); !fault.empty())
                valueFault(column, fault);
            appendVariable(store, stored, false);
            m_pos += 1 + stored.size();
            return;
        }
        // The remaining layouts share one form: a 32-bit byte count, then the bytes. UTF-16 text
        // differs only in needing an even count.
        default: {
            if (left < 4)
                valueFault(column, "truncated value length");
            const auto length = load<std::uint32_t>(m_data + m_pos);
            if (length > left - 4)
                valueFault(column, "value length " + std::to_string(length) + " runs past the end ("
                                       + std::to_string(left - 4) + " bytes left)");
            if (plan.layout == ValueLayout::WideText && length % 2 != 0)
                valueFault(column, "odd byte count " + std::to_string(length) + " for UTF-16 text");
            appendVariable(store, std::string_view(p + 4, length), plan.layout == ValueLayout::WideText);
            m_pos += 4 + length;
            return;
        }
        }
    }

    // A variable value: left where it lies in the arena (at an even offset for UTF-16), or
    // copied.
    void appendVariable(ColumnStore &store, std::string_view value, bool wide)
    {
        if (!m_arena) {
            store.appendVariable(value.data(), value.size());
            return;
        }
        // Kept as an offset, not a pointer, so it does not depend on where the buffer lies.
        std::size_t start = std::size_t(value.data() - m_arena->data());
        if (wide && start % 2 != 0) {
            // Text at offset 105 moves to 104. The byte it overwrites belongs to the length, which
            // has been read already, and the cursor never goes back. The ranges overlap, hence
            // memmove.
            std::memmove(m_arena->data() + start - 1, value.data(), value.size());
            --start;
        }
        store.appendPlaced(start, value.size());
        // trimArena compares this sum with the arena's size and reserves by it.
        m_arenaValueBytes += value.size();
    }

    [[noreturn]] void valueFault(std::size_t column, const std::string &what)
    {
        m_column = static_cast<long>(column);
        fail(what);
    }

    // Not owned: it points into the caller's bytes or into m_arena.
    const unsigned char *m_data;
    std::size_t m_size;
    const StorageReadOptions &m_options;
    std::shared_ptr<RawBuffer> m_arena; // the stream's own buffer, when values stay in it
    std::size_t m_arenaValueBytes = 0; // of the values left there
    std::size_t m_charged = 0; // bytes counted in the budget so far
    std::size_t m_chargeEvery = 1; // records
    std::size_t m_end = 0; // end of the object tree (start of the dictionary)
    // The next byte to read, never beyond m_end; the checks for remaining bytes subtract one from
    // the other.
    std::size_t m_pos = 0;
    // The most value slots, records times columns, that the stream may fill.
    std::size_t m_cellLimit = 0;
    int m_depth = 0;
    std::vector<std::string> m_names;
    KnownNames m_known;

    // Where we are, for messages.
    std::string m_section;
    std::string m_table;
    bool m_inTable = false;
    // -1 in either of these means that no row or column is being read.
    long m_row = -1;
    long m_column = -1;

    // Stored position to column; m_rank is its inverse. Both are set by readRows before the first
    // record.
    std::vector<std::size_t> m_order;
    std::vector<std::size_t> m_rank;
    std::vector<ColumnPlan> m_plan;
    DataSetContent m_out;
};

} // namespace

namespace {

DataSet finish(DataSetContent content, std::string name, const StorageReadOptions &options)
{
    content.name = std::move(name);
    // readRows makes the stores, so a stream without a RowList has none yet. Empty ones are added
    // to keep one store for each column.
    if (!content.hasRowList)
        for (const Column &c : content.columns)
            content.stores.emplace_back(c.dataType, options.pool);
    return DataSet(std::move(content));
}

} // namespace

DataSet readBinaryStorage(std::string_view bytes, std::string name, const StorageReadOptions &options)
{
    return finish(Reader(bytes, options).read(), std::move(name), options);
}

DataSet readBinaryStorage(InflatedBytes bytes, std::string name, const StorageReadOptions &options)
{
    // Shared, because the stores keep the buffer in use after the Reader is gone. One too large
    // for 32-bit offsets is read as a plain view instead: the values are copied and the buffer is
    // released on return.
    auto arena = std::make_shared<RawBuffer>(bytes.takeBuffer());
    // Offsets in the arena are 32-bit.
    if (arena->size() > UINT32_MAX)
        return readBinaryStorage(std::string_view(arena->data(), arena->size()), std::move(name), options);
    return finish(Reader(std::move(arena), options).read(), std::move(name), options);
}

} // namespace solbargo::payload
