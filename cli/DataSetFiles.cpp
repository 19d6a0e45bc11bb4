/*
 * Converts dataset files between their binary form and JSON or CSV, with the result on standard
 * output. Both commands share parse for their options and readFile for the input. Wrong options
 * leave as UsageError for the caller to report, while a file that cannot be read or converted is
 * reported here by badFile, with exit code 2.
 */
#include "DataSetFiles.h"

#include "CallRunner.h"
#include "server/payload/BinaryStorage.h"
#include "server/payload/DataSetCsv.h"
#include "server/payload/DataSetJson.h"
#include "server/payload/DataSetList.h"
#include "server/payload/PayloadDetect.h"
#include "server/payload/PayloadError.h"

#include <QFile>

#include <cstdio>
#include <iostream>

namespace solbargo::cli {
namespace {

struct FileArgs {
    QString path;
    QString flag; // --csv or --envelope when given
    payload::DataSetJsonOptions options;
};

FileArgs parse(QStringList args, const QString &flag)
{
    FileArgs parsed;
    while (!args.isEmpty() && args.first().startsWith(QLatin1String("--"))) {
        const QString option = args.takeFirst();
        if (option == flag) {
            parsed.flag = option;
        } else if (option == QLatin1String("--codepage") && !args.isEmpty()) {
            // A --codepage with nothing after it fails this test and is reported as an unknown
            // option.
            parsed.options.codePage = args.takeFirst().toStdString();
        } else {
            throw UsageError("unknown option " + option.toStdString());
        }
    }
    if (args.size() != 1)
        throw UsageError("one file expected");
    parsed.path = args.first();
    return parsed;
}

std::string readFile(const QString &path)
{
    QFile file(path);
    // Thrown as a PayloadError so that both commands treat an unreadable file like one with bad
    // content.
    if (!file.open(QIODevice::ReadOnly))
        throw payload::PayloadError(QStringLiteral("cannot read: %1").arg(file.errorString()).toStdString());
    const QByteArray bytes = file.readAll();
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

void writeOut(const std::string &bytes)
{
    // The length is passed because binary output may hold zero bytes, which would end a C string
    // early.
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    std::fflush(stdout);
}

int badFile(const QString &path, const std::exception &e)
{
    std::cerr << path.toStdString() << ": " << e.what() << "\n";
    return 2;
}

} // namespace

int decodeCommand(QStringList args)
{
    // Parsed outside the try block, since a UsageError is meant for the caller.
    const FileArgs a = parse(std::move(args), QStringLiteral("--csv"));
    try {
        const payload::TFDJSONDataSets list = payload::decodePayload(readFile(a.path));
        // Written as it is made: a dataset of millions of rows never stands whole in memory as text.
        const payload::TextSink out = [](std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); };
        if (a.flag.isEmpty()) {
            payload::writeDataSetsJson(list, out, a.options);
            out("\n");
        } else {
            payload::writeDataSetsCsv(list, out, a.options);
        }
        std::fflush(stdout);
        return 0;
    } catch (const payload::PayloadError &e) {
        return badFile(a.path, e);
    }
}

int encodeCommand(QStringList args)
{
    const FileArgs a = parse(std::move(args), QStringLiteral("--envelope"));
    try {
        const json::Value document = json::parse(readFile(a.path));
        const payload::TFDJSONDataSets list = payload::dataSetsFromJson(document, a.options);
        if (!a.flag.isEmpty()) {
            // The list is wrapped as {"result": [list]}, so the envelope can carry no dataset, one
            // or several.
            writeOut(json::write(json::Object{{"result", json::Array{payload::writeDataSetList(list)}}}) + "\n");
        } else {
            // Checked before anything is written, so a refused file leaves standard output empty.
            if (list.count() != 1)
                throw payload::PayloadError("a binary stream holds one dataset, the file has "
                                            + std::to_string(list.count()) + "; use --envelope");
            writeOut(payload::writeBinaryStorage(list.dataSet(0)));
        }
        return 0;
    } catch (const payload::PayloadError &e) {
        // PayloadError covers reading the file and converting it, JsonError a text that is not
        // JSON; both end as a bad file.
        return badFile(a.path, e);
    } catch (const json::JsonError &e) {
        return badFile(a.path, e);
    }
}

} // namespace solbargo::cli
