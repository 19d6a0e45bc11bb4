/*
 * Serialises a dataset into one binary stream: a 12-byte header, nested objects bracketed by
 * marker bytes, and a closing dictionary that resolves the name indexes used inside them. A
 * finished dataset goes through in one call, while a stream object takes rows one at a time; both
 * drive the same writer. The order is fixed: the head computes the column order that rows rely on
 * and leaves objects open, rows follow, and the tail closes them and patches the dictionary
 * offset. Names are numbered at first use, so reordering writes changes the indexes in the output.
 */
#include "server/payload/BinaryStorage.h"

#include "server/payload/DataSetBuilder.h"
#include "server/payload/PayloadError.h"
#include "server/payload/PropertySchema.h"
#include "server/payload/ValueCodec.h"

#include <cstring>
#include <optional>
#include <unordered_map>

namespace solbargo::payload {
namespace {

constexpr char kBeginObject = static_cast<char>(0xFF);
constexpr char kEndObject = static_cast<char>(0xFE);

// Names numbered in order of first use; 254 and 255 are fillers because an object's name
// index is one byte and FE / FF are the markers.
class NameTable {
public:
    // A repeated name gives back its first index. The first 254 names get 0 to 253 and the next
    // gets 256; with the two fillers counted, 508 distinct names fit.
    std::uint16_t id(const std::string &name)
    {
        if (const auto it = m_index.find(name); it != m_index.end())
            return it->second;
        // Reached when the 255th distinct name arrives. The fillers stay out of m_index because
        // they merely hold places 254 and 255 in the written dictionary.
        if (m_names.size() == 254) {
            m_names.emplace_back("<end>");
            m_names.emplace_back("<begin>");
        }
        // Index 510 would again start with a marker byte.
        if (m_names.size() >= 510)
            throw PayloadError("more distinct names than the name dictionary can hold");
        const auto index = static_cast<std::uint16_t>(m_names.size());
        m_names.push_back(name);
        m_index.emplace(name, index);
        return index;
    }

    const std::vector<std::string> &names() const { return m_names; }

private:
    // A name's position here is its index and its place in the dictionary, so entries must not be
    // removed or reordered.
    std::vector<std::string> m_names;
    std::unordered_map<std::string, std::uint16_t> m_index;
};

// Keeps a reference to the content, which must therefore outlive the writer. One writer makes one
// stream, since writeTail moves the buffer out.
class Writer {
public:
    // `storage` is wanted for its allocated capacity; whatever it contained is cleared before
    // writing.
    explicit Writer(const DataSetContent &content, std::string storage = {}) : m_in(content), m_out(std::move(storage))
    {
        m_out.clear();
    }

    std::string write()
    {
        // The estimate need not be exact. It spares repeated regrowth of the buffer, and appends
        // beyond it still work.
        std::size_t estimate = 4096 + m_in.rows.size() * 16;
        for (const ColumnStore &s : m_in.stores)
            estimate += s.memoryBytes();
        m_out.reserve(estimate);
        writeHead();
        for (const RowInfo &row : m_in.rows)
            writeRow(row, m_in.stores);
        return writeTail();
    }

    // The stream up to its first row: header, manager, table, columns.
    void writeHead()
    {
        m_out.append("ADBS", 4);
        put<std::uint16_t>(m_in.version);
        // With the signature in bytes 0 to 3 and the version in 4 and 5, these zeros fill 6 to 11.
        // The offset is later patched in at byte 8, and Manager starts at byte 12.
        m_out.append(6, '\0'); // padding, then the dictionary offset written at the end
        // Both row writers walk m_order, so it has to be set before the first row; while it is
        // empty they would write no values.
        m_order = storedValueOrder(m_in.columns, m_in.version);
        begin("Manager");
        writeProperties(m_in.manager);
        begin("TableList");
        begin("Table");
        writeProperties(m_in.table);
        begin("ColumnList");
        for (const Column &c : m_in.columns) {
            begin("Column");
            writeProperties(c.properties);
            end();
        }
        end();
        if (m_in.hasConstraintList) {
            begin("ConstraintList");
            writeProperties(m_in.constraints);
            end();
        }
        if (m_in.hasViewList) {
            begin("ViewList");
            end();
        }
        // RowList, Table, TableList and Manager stay open here. writeTail tests the same flag to
        // decide whether there is a RowList to close.
        if (m_in.hasRowList)
            begin("RowList");
    }

    // One row, its records taken from `stores`.
    void writeRow(const RowInfo &row, const std::vector<ColumnStore> &stores)
    {
        begin("Row");
        if (row.stored & RowInfo::RowIdStored) {
            put<std::uint16_t>(m_names.id("RowID"));
            put<std::uint32_t>(row.rowId);
        }
        if (row.stored & RowInfo::StateStored)
            writeEnum("RowState", std::string(rowStateName(row.state)));
        if (row.stored & RowInfo::PriorStateStored)
            writeEnum("RowPriorState", std::string(rowStateName(row.priorState)));
        if (row.stored & RowInfo::ExceptionStored) {
            begin("Exception");
            end();
        }
        // Indexed by the numeric value of RowVersion, so the order of these strings must match the
        // enumerators.
        static const std::string versionNames[] = {"Original", "Current", "Proposed"};
        for (auto version : {RowVersion::Original, RowVersion::Current, RowVersion::Proposed}) {
            const std::uint32_t record = row.record(version);
            if (record == RowInfo::kNoRecord)
                continue;
            begin(versionNames[static_cast<int>(version)]);
            writeRecord(stores, record);
            end();
        }
        end();
    }

    // A row of a stream, as writeRow writes a built one (its RowID and one Original record),
    // with the values encoded as they come. A value that does not fit throws, and nothing of
    // the row stays: neither its bytes nor, on the first row, its names.
    void writeStreamRow(std::uint32_t rowId, const std::vector<Column> &columns, std::span<const CellValue> values)
    {
        // The ten bytes are: Row marker (0), its name (1), the RowID name (2 and 3), the id (4 to
        // 7), Original marker (8) and its name (9). The name bytes stay zero until the values have
        // been encoded.
        const std::size_t start = m_out.size();
        const char head[10] = {kBeginObject, 0, 0, 0, 0, 0, 0, 0, kBeginObject, 0};
        m_out.append(head, sizeof head);
        std::memcpy(m_out.data() + start + 4, &rowId, 4);
        for (std::size_t column : m_order) {
            StoredValueWriter record(m_out, static_cast<std::uint16_t>(column), columns[column].dataType);
            try {
                appendCell(record, columns[column], values[column]);
            } catch (const PayloadError &e) {
                // Cuts off the head and the columns already encoded for this row. No names need
                // undoing, because they are registered after the loop.
                m_out.resize(start);
                throw PayloadError("row " + std::to_string(rowId) + ", column '" + columns[column].name
                                   + "': " + e.what());
            }
        }
        end();
        end();
        // Braced initialisers are evaluated left to right, which fixes the numbering; the same
        // calls as function arguments would have no such guarantee.
        if (!m_rowNames) // in the order writeRow first uses them
            m_rowNames = RowNames{objectId("Row"), m_names.id("RowID"), objectId("Original")};
        // Positions are counted from `start` instead of held as pointers, because appending values
        // may have moved the buffer.
        m_out[start + 1] = static_cast<char>(m_rowNames->row);
        std::memcpy(m_out.data() + start + 2, &m_rowNames->rowId, 2);
        m_out[start + 9] = static_cast<char>(m_rowNames->original);
    }

    // The rest after the last row, `journal` as the updates journal's properties, then the
    // name dictionary. Gives the whole stream.
    std::string writeTail(const PropertyList &journal)
    {
        if (m_in.hasRowList)
            end(); // RowList
        end(); // Table
        end(); // TableList
        if (m_in.hasRelationList) {
            begin("RelationList");
            end();
        }
        if (m_in.hasUpdatesJournal) {
            begin("UpdatesJournal");
            writeProperties(journal);
            if (m_in.hasChanges) {
                begin("Changes");
                for (const PropertyList &change : m_in.changes) {
                    begin("Change");
                    writeProperties(change);
                    end();
                }
                end();
            }
            end();
        }
        end(); // Manager
        // Taken once the last object is closed, so the offset points at the first dictionary
        // entry.
        const auto dictionary = static_cast<std::uint32_t>(m_out.size());
        std::memcpy(m_out.data() + 8, &dictionary, 4);
        // Fillers are written too, which keeps entry n at index n. Each entry is a byte length and
        // then two-byte units: "Row" gives 6 followed by three units.
        for (const std::string &name : m_names.names()) {
            put<std::uint16_t>(static_cast<std::uint16_t>(name.size() * 2));
            for (char c : name) // names are ASCII identifiers
                put<std::uint16_t>(static_cast<unsigned char>(c));
        }
        // A member is not moved implicitly on return, so without std::move the whole stream would
        // be copied.
        return std::move(m_out);
    }
    std::string writeTail() { return writeTail(m_in.journal); }

private:
    // Writes the value's bytes in the machine's own order, without padding or alignment.
    template <typename T> void put(T value)
    {
        char b[sizeof(T)];
        std::memcpy(b, &value, sizeof(T));
        m_out.append(b, sizeof(T));
    }

    void begin(const std::string &name)
    {
        m_out.push_back(kBeginObject);
        m_out.push_back(static_cast<char>(objectId(name)));
    }
    std::uint16_t objectId(const std::string &name)
    {
        // Objects share the table with properties and enum values, so a name first used late can
        // fail here even when there are few objects. A larger index would not fit the single byte
        // or would read as a marker.
        const std::uint16_t index = m_names.id(name);
        if (index > 253)
            throw PayloadError("object name '" + name + "' past the first 254 dictionary entries");
        return index;
    }
    void end() { m_out.push_back(kEndObject); }

    void writeProperties(const PropertyList &list)
    {
        for (const Property &p : list) {
            const PropertyInfo *info = propertyInfo(p.name);
            if (info == nullptr)
                throw PayloadError("unknown property '" + p.name + "'");
            // The variant's type is compared with the schema's kind before any byte of this
            // property is written. Without this, a signed integer in a LongWord property would be
            // written with no complaint.
            const bool fits = std::visit(
                [&](const auto &v) {
                    using T = std::decay_t<decltype(v)>;
                    switch (info->kind) {
                    case PropertyKind::Boolean: return std::is_same_v<T, bool>;
                    case PropertyKind::Integer: return std::is_same_v<T, std::int32_t>;
                    case PropertyKind::LongWord: return std::is_same_v<T, std::uint32_t>;
                    case PropertyKind::String: return std::is_same_v<T, std::u16string>;
                    case PropertyKind::DataType:
                    case PropertyKind::RowState: return std::is_same_v<T, EnumValue>;
                    }
                    return false;
                },
                p.value);
            if (!fits)
                throw PayloadError("property '" + p.name + "' holds a value of the wrong kind");
            if (const auto *e = std::get_if<EnumValue>(&p.value)) {
                writeEnum(p.name, e->name);
                continue;
            }
            put<std::uint16_t>(m_names.id(p.name));
            std::visit(
                [&](const auto &v) {
                    using T = std::decay_t<decltype(v)>;
                    if constexpr (std::is_same_v<T, bool>) {
                        m_out.push_back(v ? 1 : 0);
                    } else if constexpr (std::is_same_v<T, std::u16string>) {
                        // The length counts bytes, not UTF-16 units: "abc" is stored as 6 and then
                        // six bytes.
                        put<std::uint32_t>(static_cast<std::uint32_t>(v.size() * 2));
                        // Enum values were handled above, but the visitor is compiled for every
                        // alternative, so they must be excluded from put here.
                        m_out.append(reinterpret_cast<const char *>(v.data()), v.size() * 2);
                    } else if constexpr (!std::is_same_v<T, EnumValue>) {
                        put<T>(v);
                    }
                },
                p.value);
        }
    }

    // The value's name is registered before the property's.
    void writeEnum(const std::string &property, const std::string &value)
    {
        // If both names are new and 7 is the next free index, the value becomes 7 and the property
        // 8, yet the stream holds 8 and then 7.
        const std::uint16_t valueId = m_names.id(value);
        put<std::uint16_t>(m_names.id(property));
        put<std::uint16_t>(valueId);
    }

    void writeRecord(const std::vector<ColumnStore> &stores, std::uint32_t record)
    {
        for (std::size_t column : m_order) {
            const ColumnStore &store = stores[column];
            // A null leaves no entry at all, so a record of three columns with one null holds two
            // entries.
            if (store.isNull(record))
                continue;
            put<std::uint16_t>(static_cast<std::uint16_t>(column));
            const std::string_view bytes = store.bytes(record);
            // Fixed values carry no length, BCD has a one-byte length, and other layouts have a
            // four-byte length in bytes.
            switch (valueLayout(store.type())) {
            case ValueLayout::Fixed: break;
            case ValueLayout::Bcd: m_out.push_back(static_cast<char>(bytes.size())); break;
            default: put<std::uint32_t>(static_cast<std::uint32_t>(bytes.size())); break;
            }
            m_out.append(bytes);
        }
    }

    // Name indexes kept from the first streamed row, so later rows skip three lookups.
    struct RowNames {
        std::uint16_t row, rowId, original;
    };

    const DataSetContent &m_in;
    NameTable m_names;
    std::optional<RowNames> m_rowNames;
    std::vector<std::size_t> m_order;
    std::string m_out;
};

} // namespace

std::string writeBinaryStorage(const DataSet &dataSet)
{
    return Writer(dataSet.content()).write();
}

// `head` is a copy that `writer` refers to, so it must stay declared before `writer`: members are
// constructed in declaration order. The head is written at once, which fixes the columns for the
// life of the stream.
struct BinaryStorageStream::State {
    State(const DataSetContent &columns, std::string storage) : head(columns), writer(head, std::move(storage))
    {
        writer.writeHead();
    }

    DataSetContent head;
    Writer writer;
    std::size_t rows = 0;
};

BinaryStorageStream::BinaryStorageStream(const DataSetBuilder &columns, std::string storage)
{
    if (columns.rowCount() != 0)
        throw PayloadError("a dataset stream starts before the first row");
    m_state = std::make_unique<State>(columns.content(), std::move(storage));
}

// Defaulted after State's definition because destroying a std::unique_ptr needs the complete type.
BinaryStorageStream::~BinaryStorageStream() = default;

void BinaryStorageStream::addRow(std::span<const CellValue> values)
{
    State &s = *m_state;
    const std::vector<Column> &columns = s.head.columns;
    if (values.size() != columns.size())
        throw PayloadError("row " + std::to_string(s.rows) + " has " + std::to_string(values.size()) + " values for "
                           + std::to_string(columns.size()) + " columns");
    // The count grows after a successful write, so a rejected row's id goes to the next one: if
    // row 2 throws, the following accepted row is still 2.
    s.writer.writeStreamRow(static_cast<std::uint32_t>(s.rows), columns, values);
    ++s.rows;
}

std::size_t BinaryStorageStream::rowCount() const
{
    return m_state->rows;
}

// Call it once, after the last row, because the buffer is moved out to the caller.
std::string BinaryStorageStream::finish()
{
    // After three rows the journal is a single SavePoint of 3; with no rows the journal copied
    // from the builder is used.
    const PropertyList journal = m_state->rows == 0
                                     ? m_state->head.journal
                                     : PropertyList{{"SavePoint", static_cast<std::uint32_t>(m_state->rows)}};
    return m_state->writer.writeTail(journal);
}

} // namespace solbargo::payload
