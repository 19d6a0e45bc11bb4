/*
 * Turns a method name and text arguments into a call on the proxy, and its reply into one JSON
 * object. callByName finds the method in the proxy's table, checks the number of arguments and has
 * argumentValue convert each by its declared type. After the run, outputValue turns the output
 * parameters and most results into JSON. A text that does not fit raises UsageError before the
 * call is run.
 */
#include "CallRunner.h"

#include "server/payload/DataSetJson.h"
#include "server/wire/DBXType.h"

#include <charconv>

namespace solbargo::cli {
namespace {

json::Value jsonText(const QString &text)
{
    return json::Value(text.toStdString());
}

// The declared type alone picks the conversion; a type without a case of its own is passed on as
// the text given.
ParamValue argumentValue(const TDSRestParameterMetaData &p, const QString &text)
{
    auto bad = [&](const char *what) {
        return UsageError(QStringLiteral("%1: « %2 » n'est pas %3")
                              .arg(QString::fromLatin1(p.Name), text, QString::fromUtf8(what))
                              .toStdString());
    };
    switch (p.DBXType) {
    case DBXType::Boolean:
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
        throw bad("True ou False");
    case DBXType::Int32:
    case DBXType::Int64: {
        bool ok = false;
        const qint64 v = text.toLongLong(&ok);
        // toLongLong already refuses what does not fit in 64 bits, so only Int32 needs a range
        // test: 2147483648 is accepted for Int64 and refused for Int32.
        if (!ok || (p.DBXType == DBXType::Int32 && (v < INT32_MIN || v > INT32_MAX)))
            throw bad(p.DBXType == DBXType::Int32 ? "un entier 32 bits" : "un entier 64 bits");
        return v;
    }
    case DBXType::Double:
    case DBXType::Currency:
    case DBXType::BCD:
    case DBXType::Single: {
        const std::string s = text.toStdString();
        double v = 0;
        // from_chars takes a decimal point whatever the locale and stops at the first character it
        // cannot use. For "1,5" it stops after the 1, and the test on end then refuses the text
        // instead of passing 1.
        const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        if (ec != std::errc() || end != s.data() + s.size() || s.empty())
            throw bad("un nombre (avec un point décimal)");
        return v;
    }
    case DBXType::Stream: return QByteArray::fromBase64(text.toLatin1());
    case DBXType::JsonValue:
    case DBXType::Table:
        try {
            json::Value v = json::parse(text.toStdString());
            // The JSON text null is passed as the absence of a value, not as a JSON value that
            // holds null.
            if (v.isNull())
                return std::monostate();
            return std::make_shared<const json::Value>(std::move(v));
        } catch (const json::JsonError &e) {
            throw bad("un texte JSON");
        }
    default: return text;
    }
}

// Streams print as {"base64": "..."}; JSON values as read within the connection's limits;
// everything else in its JSON form.
json::Value outputValue(const DSRestProxy::Call &call, int ordinal)
{
    const ParamValue &value = call.parameter(ordinal).Value;
    if (const auto *bytes = std::get_if<QByteArray>(&value))
        return json::Object{{"base64", bytes->toBase64().toStdString()}};
    if (std::holds_alternative<json::JsonText>(value))
        return *call.json(ordinal);
    return toJson(value);
}

} // namespace

json::Value callByName(TServerMethods1Client &proxy, const QString &name, const QStringList &args)
{
    const ProxyFunction *f = findServerMethods1Function(name);
    if (!f)
        throw UsageError(QStringLiteral("Méthode inconnue : %1").arg(name).toStdString());
    QStringList inputNames;
    for (const auto &p : f->Parameters)
        if (isInput(p.Direction))
            inputNames << QString::fromLatin1(p.Name);
    if (inputNames.size() != args.size())
        throw UsageError(QStringLiteral("%1 attend %2 argument(s) (%3), %4 donné(s)")
                             .arg(name)
                             .arg(inputNames.size())
                             .arg(inputNames.join(QStringLiteral(", ")))
                             .arg(args.size())
                             .toStdString());

    // The subtraction gives a valid index only while the lookup returns an element of the same
    // table that proxy.functions() exposes.
    const int index = int(f - proxy.functions().data());
    DSRestProxy::Call call(proxy, index);
    int next = 0;
    // Ordinals count all the parameters but args holds only the inputs: for In, Out, In the second
    // text goes to ordinal 2.
    for (std::size_t i = 0; i < f->Parameters.size(); ++i)
        if (isInput(f->Parameters[i].Direction))
            call.put(int(i), argumentValue(f->Parameters[i], args[next++]));
    call.run(QString());

    json::Object out;
    json::Value result;
    for (std::size_t i = 0; i < f->Parameters.size(); ++i) {
        const TDSRestParameterMetaData &p = f->Parameters[i];
        if (p.Direction == ParamDirection::Out || p.Direction == ParamDirection::InOut)
            out.emplace_back(p.Name, outputValue(call, int(i)));
    }
    // The result is read from the last entry of the parameter table. For a method without
    // parameters this is -1, which only the None case can bear, as it reads nothing.
    const int last = int(f->Parameters.size()) - 1;
    switch (f->Result) {
    case ProxyResult::None: break;
    case ProxyResult::Scalar:
    case ProxyResult::JsonObject: result = outputValue(call, last); break;
    case ProxyResult::Stream: result = json::Object{{"base64", call.stream(last).toBase64().toStdString()}}; break;
    case ProxyResult::DataSets: {
        const auto list = call.dataSets(last);
        // When there is no list, the caller still gets an object with a datasets array, an empty
        // one.
        result = list ? payload::dataSetsToJson(*list) : json::Value(json::Object{{"datasets", json::Array{}}});
        break;
    }
    // For the cached kinds the answer is the path text the call gave, not the content itself.
    case ProxyResult::CachedDataSets:
    case ProxyResult::CachedJsonObject:
    case ProxyResult::CachedStream: result = json::Object{{"itemPath", call.text(last).toStdString()}}; break;
    }
    return json::Object{{"result", std::move(result)},
                        {"out", std::move(out)},
                        {"session", proxy.connection().SessionID().toStdString()}};
}

// The callers in the command line program pass status 0 for failures that came without an HTTP
// status from the server.
json::Value errorObject(int status, const QString &message, const QString &responseText, const QString &session)
{
    return json::Object{
        {"error",
         json::Object{{"status", status}, {"message", jsonText(message)}, {"responseText", jsonText(responseText)}}},
        {"session", jsonText(session)}};
}

} // namespace solbargo::cli
