/*
 * Writes datasets as CSV text by turning each cell into its JSON value first and then into a
 * field, so both formats share one conversion. Text gathers in a buffer that goes to the sink
 * between rows, and dataSetsToCsv is the same writer with a sink that appends to a string.
 */
#include "server/payload/DataSetCsv.h"

#include "server/payload/CellJson.h"

namespace solbargo::payload {
namespace {

void appendField(std::string &out, std::string_view text)
{
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        out.append(text);
        return;
    }
    // Quotes inside a quoted field are doubled: a"b becomes "a""b".
    out.push_back('"');
    for (char c : text) {
        if (c == '"')
            out.push_back('"');
        out.push_back(c);
    }
    out.push_back('"');
}

std::string fieldText(const json::Value &v)
{
    switch (v.kind()) {
    case json::Value::Kind::Null: return {};
    // Taken without JSON quotes or escapes, as appendField does the quoting that CSV needs.
    case json::Value::Kind::String: return v.asString();
    default: return json::write(v);
    }
}

} // namespace

void writeDataSetsCsv(const TFDJSONDataSets &list, const TextSink &sink, const DataSetJsonOptions &options)
{
    const CodePage cp = requireCodePage(options.codePage);
    std::string out;
    for (std::size_t d = 0; d < list.dataSets().size(); ++d) {
        const DataSet &ds = list.dataSets()[d];
        // The dataset before has already ended its last line, so one more line end makes the blank
        // line.
        if (d > 0)
            out += "\r\n";
        for (std::size_t c = 0; c < ds.columnCount(); ++c) {
            if (c > 0)
                out.push_back(',');
            appendField(out, ds.column(c).name);
        }
        out += "\r\n";
        for (std::size_t r = 0; r < ds.rowCount(); ++r) {
            for (std::size_t c = 0; c < ds.columnCount(); ++c) {
                if (c > 0)
                    out.push_back(',');
                appendField(out, fieldText(cellToJson(ds.cell(r, c), ds.column(c).dataType, cp)));
            }
            out += "\r\n";
            // Checked only after a whole row, so a piece can exceed 65536 bytes but does not end
            // inside a row.
            if (out.size() >= (std::size_t(1) << 16)) {
                sink(out);
                out.clear();
            }
        }
    }
    // Hands over what is left; for an empty list the sink still gets one call, with empty text.
    sink(out);
}

std::string dataSetsToCsv(const TFDJSONDataSets &list, const DataSetJsonOptions &options)
{
    std::string out;
    writeDataSetsCsv(
        list, [&out](std::string_view text) { out += text; }, options);
    return out;
}

} // namespace solbargo::payload
