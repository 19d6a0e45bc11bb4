#include "server/wire/ReplyDecoding.h"

#include "server/json/ReplyResult.h"
#include "server/wire/DBXType.h"

#include <QStringDecoder>

#include <charconv>
#include <cmath>
#include <limits>

namespace solbargo {
namespace {

QByteArray declaredCharset(const HttpResponse &response)
{
    const QByteArray contentType = response.header("Content-Type");
    for (QByteArray part : contentType.split(';')) {
        part = part.trimmed();
        if (part.toLower().startsWith("charset=")) {
            QByteArray name = part.mid(8).trimmed();
            if (name.size() >= 2 && name.startsWith('"') && name.endsWith('"'))
                name = name.mid(1, name.size() - 2);
            return name.toLower();
        }
    }
    return {};
}

bool isAscii(const std::string &bytes)
{
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

[[noreturn]] void conversionError(const json::Value &element, int dbxType, const char *detail = nullptr)
{
    std::string message = std::string("cannot read a JSON ") + json::kindName(element.kind())
                          + " as a parameter of type " + std::to_string(dbxType);
    if (detail)
        message += std::string(": ") + detail;
    throw ReplyFormatError(message);
}

template <typename T> bool parseWhole(const std::string &text, T &value)
{
    const char *end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && !text.empty();
}

qint64 toInteger(const json::Value &element, int dbxType)
{
    const qint64 low =
        dbxType == DBXType::Int32 ? std::numeric_limits<qint32>::min() : std::numeric_limits<qint64>::min();
    const qint64 high =
        dbxType == DBXType::Int32 ? std::numeric_limits<qint32>::max() : std::numeric_limits<qint64>::max();
    qint64 value = 0;
    switch (element.kind()) {
    case json::Value::Kind::Bool: return element.asBool() ? 1 : 0;
    case json::Value::Kind::Number: {
        const json::Number &n = element.asNumber();
        if (n.kind == json::Number::Kind::Int)
            value = n.i;
        else if (n.kind == json::Number::Kind::Double && std::trunc(n.d) == n.d && n.d >= -9.2e18 && n.d <= 9.2e18)
            value = qint64(n.d);
        else
            conversionError(element, dbxType, "not an integer in range");
        break;
    }
    case json::Value::Kind::String:
        if (!parseWhole(element.asString(), value))
            conversionError(element, dbxType, "not an integer");
        break;
    default: conversionError(element, dbxType);
    }
    if (value < low || value > high)
        conversionError(element, dbxType, "integer out of range");
    return value;
}

double toDouble(const json::Value &element, int dbxType)
{
    switch (element.kind()) {
    case json::Value::Kind::Bool: return element.asBool() ? 1 : 0;
    case json::Value::Kind::Number: return element.asNumber().toDouble();
    case json::Value::Kind::String: {
        double value = 0;
        if (!parseWhole(element.asString(), value))
            conversionError(element, dbxType, "not a number");
        return value;
    }
    default: conversionError(element, dbxType);
    }
}

bool toBoolean(const json::Value &element, int dbxType)
{
    switch (element.kind()) {
    case json::Value::Kind::Bool: return element.asBool();
    case json::Value::Kind::Number: return element.asNumber().toDouble() == 1;
    case json::Value::Kind::String: {
        const QString text = QString::fromUtf8(element.asString());
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
        conversionError(element, dbxType, "not True or False");
    }
    default: conversionError(element, dbxType);
    }
}

QByteArray toBytes(const json::Value &element, int dbxType)
{
    if (!element.isArray())
        conversionError(element, dbxType);
    const json::Array &array = element.asArray();
    QByteArray bytes(qsizetype(array.size()), Qt::Uninitialized);
    char *out = bytes.data();
    for (const json::Value &b : array) {
        if (!b.isNumber() || b.asNumber().kind != json::Number::Kind::Int || b.asNumber().i < 0 || b.asNumber().i > 255)
            throw ReplyFormatError("a byte of a stream is not a number from 0 to 255");
        *out++ = char(b.asNumber().i);
    }
    return bytes;
}

// An array of byte values read as bytes, as the JSON array it was (for an output that is
// not a stream but shares the single element of a result with one).
json::Value bytesAsJson(const QByteArray &bytes)
{
    json::Array array;
    array.reserve(std::size_t(bytes.size()));
    for (const char b : bytes)
        array.emplace_back(int(static_cast<unsigned char>(b)));
    return array;
}

QString toText(const json::Value &element)
{
    switch (element.kind()) {
    case json::Value::Kind::String: return QString::fromUtf8(element.asString());
    case json::Value::Kind::Bool: return element.asBool() ? QStringLiteral("true") : QStringLiteral("false");
    default: return QString::fromUtf8(json::write(element));
    }
}

} // namespace

ReplyBody takeReplyBody(HttpResponse &response)
{
    const QByteArray charset = declaredCharset(response);
    ReplyBody body;
    if (charset == "utf-8" || charset == "utf8" || isAscii(response.body)) {
        body.utf8 = std::move(response.body);
        return body;
    }
    body.received = std::move(response.body);
    const std::string &bytes = body.received;
    QString text;
    if (charset.isEmpty() || charset == "iso-8859-1" || charset == "latin1") {
        text = QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
    } else {
        QStringDecoder decoder(charset.constData());
        text = decoder.isValid() ? decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())))
                                 : QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
    }
    const QByteArray utf8 = text.toUtf8();
    body.utf8.assign(utf8.constData(), std::size_t(utf8.size()));
    return body;
}

TDSRestProtocolException protocolError(const HttpResponse &response, const std::string &bodyUtf8)
{
    QByteArray version = response.httpVersion;
    if (version == "HTTP/2" || version == "HTTP/2.0")
        version = "HTTP/2.0";
    else if (version != "HTTP/1.0")
        version = "HTTP/1.1";
    QString message = QString::fromLatin1(version) + QLatin1Char(' ')
                      + QStringLiteral("%1 %2").arg(response.status).arg(QString::fromLatin1(response.reason));
    try {
        const json::Value body = json::parse(bodyUtf8);
        for (const char *name : {"error", "SessionExpired"}) {
            const json::Value *member = body.find(name);
            if (!member)
                continue;
            const QString text = toText(*member);
            if (!text.isEmpty()) {
                message += QStringLiteral(":\r\n") + text;
                break;
            }
        }
    } catch (const json::JsonError &) {
        // An HTML page or plain text: the status line says it all.
    }
    return TDSRestProtocolException(response.status, message, QString::fromUtf8(bodyUtf8));
}

ParamValue convertElement(const json::Value &element, int dbxType)
{
    if (dbxType == DBXType::JsonValue || dbxType == DBXType::Table)
        return std::make_shared<const json::Value>(element);
    if (element.isNull())
        return std::monostate();
    if (dbxType == DBXType::Stream)
        return toBytes(element, dbxType);
    if (dbxType == DBXType::Boolean)
        return toBoolean(element, dbxType);
    if (isIntegerCode(dbxType))
        return toInteger(element, dbxType);
    if (isDecimalCode(dbxType))
        return toDouble(element, dbxType);
    return toText(element);
}

void assignReplyOutputs(std::vector<TDSRestParameter> &parameters, const ReplyBody &body)
{
    std::vector<std::size_t> outputs;
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (isOutput(parameters[i].Direction))
            outputs.push_back(i);
    if (outputs.empty())
        return;
    auto isStream = [&](std::size_t k) {
        return k < outputs.size() && parameters[outputs[k]].DBXType == DBXType::Stream;
    };

    json::ReplyResult reply;
    std::string notJson;
    try {
        reply = json::readReplyResult(body.utf8, body.utf8.capacity(), isStream);
    } catch (const json::JsonError &e) {
        notJson = e.what();
    } catch (const json::ByteArrayError &e) {
        throw ReplyFormatError(e.what());
    }
    if (!reply.resultKind) {
        // A bare stream: the first stream output takes the whole body.
        for (const std::size_t i : outputs) {
            if (parameters[i].DBXType == DBXType::Stream) {
                const std::string_view bytes = body.bytes();
                parameters[i].Value = QByteArray(bytes.data(), qsizetype(bytes.size()));
                return;
            }
        }
        throw ReplyFormatError(notJson.empty() ? std::string("the reply holds no \"result\" member")
                                               : "the reply is not JSON (" + notJson + ")");
    }
    if (*reply.resultKind != json::Value::Kind::Array)
        throw ReplyFormatError(std::string("the \"result\" member is a JSON ") + json::kindName(*reply.resultKind)
                               + ", not an array");
    std::vector<json::ResultElement> &elements = reply.elements;
    if (elements.size() != 1 && elements.size() < outputs.size())
        throw ReplyFormatError("the \"result\" array holds " + std::to_string(elements.size()) + " values where "
                               + std::to_string(outputs.size()) + " are expected");

    std::vector<ParamValue> values;
    values.reserve(outputs.size());
    for (std::size_t k = 0; k < outputs.size(); ++k) {
        json::ResultElement &element = elements.size() == 1 ? elements[0] : elements[k];
        const int type = parameters[outputs[k]].DBXType;
        try {
            if (element.isBytes && type == DBXType::Stream)
                values.push_back(elements.size() == 1 ? element.bytes : std::move(element.bytes));
            else
                values.push_back(convertElement(element.isBytes ? bytesAsJson(element.bytes) : element.value, type));
        } catch (const ReplyFormatError &e) {
            throw ReplyFormatError("result " + std::to_string(k + 1) + " ("
                                   + (parameters[outputs[k]].Name.isEmpty() ? std::string("return value")
                                                                            : parameters[outputs[k]].Name.toStdString())
                                   + "): " + e.what());
        }
    }
    for (std::size_t k = 0; k < outputs.size(); ++k)
        parameters[outputs[k]].Value = std::move(values[k]);
}

} // namespace solbargo
