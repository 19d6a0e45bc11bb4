// solbargo-fuzz-seeds FOLDER: writes, with the project's own payload writer, a starting
// corpus for each fuzz target into FOLDER/<target>/, so that the targets begin from valid
// input of every shape even where the real sample files are absent, and from the hostile
// replies the client is hardened against (a name dictionary of zeros, a flat array where a
// dataset list belongs).
#include "server/json/JsonValue.h"
#include "server/payload/BinaryStorage.h"
#include "server/payload/CellText.h"
#include "server/payload/DataSetBuilder.h"
#include "server/payload/DataSetList.h"
#include "server/payload/Zlib.h"
#include "tests/server/payload/EveryTypeDataSet.h"
#include "tests/support/HostileReplies.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

using namespace solbargo;
using namespace solbargo::payload;

namespace {

// A few rows of the kinds of columns an article list carries.
DataSet articleRows()
{
    DataSetBuilder b("Articles");
    b.addColumn("AR_Ref", DataType::dtWideString, 18)
        .addColumn("AR_Design", DataType::dtWideString, 69)
        .addColumn("AS_QteSto", DataType::dtFmtBCD, 0, 24, 6)
        .addColumn("AR_PrixVen", DataType::dtCurrency, 0, 19, 4)
        .addColumn("AR_DateModif", DataType::dtDateTime);
    for (int i = 0; i < 12; ++i) {
        const std::u16string ref = u"REF-" + std::u16string(1, char16_t(u'A' + i));
        b.addRow({WideText{ref}, WideText{u"Câble réseau catégorie 6, 3 m"},
                  *Decimal::parse(std::to_string(i * 7) + ".5"), *Decimal::parse(std::to_string(100 + i) + ".25"),
                  i % 3 == 0 ? CellValue{Null{}} : *parseDateTime("2024-03-01T08:30:00.000")});
    }
    return b.build();
}

DataSet noRows()
{
    DataSetBuilder b("Vide");
    b.addColumn("CT_Num", DataType::dtAnsiString, 17).addColumn("Actif", DataType::dtBoolean);
    return b.build();
}

void write(const std::filesystem::path &file, const std::string &bytes)
{
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out.flush())
        throw std::runtime_error("cannot write " + file.string());
}

std::string reply(const json::Value &result)
{
    return json::write(json::Object{{"result", json::Array{result}}});
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::cerr << "usage: solbargo-fuzz-seeds FOLDER\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    try {
        const DataSet everyType = test::everyTypeDataSet("Types");
        const DataSet articles = articleRows();
        const TFDJSONDataSets list({everyType, articles, noRows()});
        const std::string articleStream = writeBinaryStorage(articles);

        const std::filesystem::path storage = folder / "binary_storage_fuzzer";
        write(storage / "every-type.fds", writeBinaryStorage(everyType));
        write(storage / "articles.fds", articleStream);
        write(storage / "no-rows.fds", writeBinaryStorage(noRows()));
        write(storage / "zero-dictionary.fds", testing::zeroDictionaryStream(4096));

        const std::filesystem::path envelope = folder / "envelope_fuzzer";
        write(envelope / "reflection.json", json::write(writeDataSetList(list)));
        write(envelope / "plain.json", json::write(writeDataSetListPlain(list)));
        write(envelope / "reply.json", reply(writeDataSetList(list)));
        write(envelope / "base64.txt", encodeDataSet(articles));
        write(envelope / "stream.zlib", deflateDefault(articleStream));
        // Past the 65,536 names a dictionary may hold, in a few hundred bytes.
        write(envelope / "zero-dictionary.zlib", deflateDefault(testing::zeroDictionaryStream(12 + 2 * 0x10001)));
        write(envelope / "flat-array.json", testing::flatArrayReply(4000));

        // The reply decoder reads a dataset call's and a photo call's replies.
        const std::filesystem::path replies = folder / "reply_fuzzer";
        write(replies / "datasets.json", reply(writeDataSetList(list)));
        write(replies / "datasets-plain.json", reply(writeDataSetListPlain(list)));
        write(replies / "no-datasets.json", reply(json::Value()));
        write(replies / "zero-dictionary.json", testing::zeroDictionaryReply(12 + 2 * 0x10001));
        write(replies / "flat-array.json", testing::flatArrayReply(4000));
        json::Array photo;
        for (const unsigned char byte : articleStream.substr(0, 64))
            photo.push_back(int(byte));
        write(replies / "photo.json", json::write(json::Object{{"result", json::Array{int(photo.size()), photo}}}));
    } catch (const std::exception &e) {
        std::cerr << "solbargo-fuzz-seeds: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
