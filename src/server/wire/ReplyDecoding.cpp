/*
 * Turns the body of an HTTP reply into values for the output parameters of a remote method.
 * takeReplyBody() moves the body out of the response and gives it as UTF-8 JSON text; for a
 * success, assignReplyOutputs() reads the "result" array from that text and converts one element
 * per output according to the parameter's type code. For a refused request, protocolError() builds
 * the exception from the status line and the same text. Format faults surface as ReplyFormatError,
 * and a reply over the memory limit as ReplyTooLargeError.
 */
#include "server/wire/ReplyDecoding.h"

#include "server/json/ReplyResult.h"
#include "server/wire/DBXType.h"

#include <QCoreApplication>
#include <QStringDecoder>

#include <charconv>
#include <cmath>
#include <limits>

namespace solbargo {
namespace {

// Lower-cased so callers can compare it directly, and empty when no charset is declared:
// text/html; Charset="UTF-8" gives utf-8.
QByteArray declaredCharset(const HttpResponse &response)
{
    const QByteArray contentType = response.header("Content-Type");
    for (QByteArray part : contentType.split(';')) {
        part = part.trimmed();
        if (part.toLower().startsWith("charset=")) {
            QByteArray name = part.mid(8).trimmed();
            // The size test keeps a lone quote from counting as both the opening and the closing
            // one.
            if (name.size() >= 2 && name.startsWith('"') && name.endsWith('"'))
                name = name.mid(1, name.size() - 2);
            return name.toLower();
        }
    }
    return {};
}

// application/json, text/json, or any type "+json".
bool isJsonType(const HttpResponse &response)
{
    // Splitting an empty header still yields one empty part, so front() is valid when there is no
    // Content-Type.
    const QByteArray type = response.header("Content-Type").split(';').front().trimmed().toLower();
    return type == "application/json" || type == "text/json" || type.endsWith("+json");
}

// Bytes below 0x80 mean the same in ISO-8859-1 and UTF-8, so such a body needs no conversion.
bool isAscii(const std::string &bytes)
{
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// ISO-8859-1 to UTF-8 in one pass, with the parser's room after it.
std::string latin1ToUtf8(std::string_view bytes)
{
    // Each byte from 0x80 up becomes two, so counting them first gives the exact size and spares
    // any reallocation.
    std::size_t high = 0;
    for (const char c : bytes)
        high += static_cast<unsigned char>(c) >= 0x80;
    std::string utf8;
    utf8.reserve(bytes.size() + high + json::kReadPadding);
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            utf8.push_back(c);
        } else {
            // The top two bits go into the lead byte and the low six into the continuation byte:
            // 0xE9 becomes 0xC3 0xA9.
            utf8.push_back(char(0xC0 | (b >> 6)));
            utf8.push_back(char(0x80 | (b & 0x3F)));
        }
    }
    return utf8;
}

// Does not return, which is why the converters below can end a branch with it and give no value.
[[noreturn]] void conversionError(json::Value::Kind kind, int dbxType, const char *detail = nullptr)
{
    std::string message = std::string("cannot read a JSON ") + json::kindName(kind) + " as a parameter of type "
                          + std::to_string(dbxType);
    if (detail)
        message += std::string(": ") + detail;
    throw ReplyFormatError(message);
}

// Accepts the text only if the number reaches its last character, so "12" passes while "12 " and
// an empty string fail. std::from_chars ignores the locale, skips no leading blanks and takes no
// plus sign.
template <typename T> bool parseWhole(const std::string &text, T &value)
{
    const char *end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && !text.empty();
}

qint64 toInteger(const json::Value &element, int dbxType)
{
    // Only Int32 narrows the range; the value itself is held in 64 bits, so 3000000000 is read
    // correctly first and then refused for Int32 by the final range test.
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
            conversionError(element.kind(), dbxType, "not an integer in range");
        break;
    }
    // Text must be a plain whole number here: "3.0" is refused although the JSON number 3.0 is
    // accepted.
    case json::Value::Kind::String:
        if (!parseWhole(element.asString(), value))
            conversionError(element.kind(), dbxType, "not an integer");
        break;
    default: conversionError(element.kind(), dbxType);
    }
    if (value < low || value > high)
        conversionError(element.kind(), dbxType, "integer out of range");
    return value;
}

// A number sent as text must use a point whatever the locale: "1.5" is read, while "1,5" stops at
// the comma and is refused.
double toDouble(const json::Value &element, int dbxType)
{
    switch (element.kind()) {
    case json::Value::Kind::Bool: return element.asBool() ? 1 : 0;
    case json::Value::Kind::Number: return element.asNumber().toDouble();
    case json::Value::Kind::String: {
        double value = 0;
        if (!parseWhole(element.asString(), value))
            conversionError(element.kind(), dbxType, "not a number");
        return value;
    }
    default: conversionError(element.kind(), dbxType);
    }
}

bool toBoolean(const json::Value &element, int dbxType)
{
    switch (element.kind()) {
    case json::Value::Kind::Bool: return element.asBool();
    // Only exactly 1 is true; 0, 2 and -1 are all false, without an error.
    case json::Value::Kind::Number: return element.asNumber().toDouble() == 1;
    case json::Value::Kind::String: {
        const QString text = QString::fromUtf8(element.asString());
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
        conversionError(element.kind(), dbxType, "not True or False");
    }
    default: conversionError(element.kind(), dbxType);
    }
}

// An array of byte values read as bytes, as the JSON text it was (for an output that is not
// a stream but shares the single element of a result with one).
std::string bytesAsJsonText(const QByteArray &bytes)
{
    std::string text = "[";
    // Four characters cover the longest case for a byte, three digits and a comma, and the two
    // extra are the brackets.
    text.reserve(std::size_t(bytes.size()) * 4 + 2);
    for (const char b : bytes) {
        if (text.size() > 1)
            text += ',';
        // Going through unsigned char keeps 0xFF as 255 where a signed char would print -1.
        text += std::to_string(int(static_cast<unsigned char>(b)));
    }
    return text + "]";
}

// A string gives its content without quotes; a number gives its JSON form.
QString toText(const json::Value &element)
{
    switch (element.kind()) {
    case json::Value::Kind::String: return QString::fromUtf8(element.asString());
    case json::Value::Kind::Bool: return element.asBool() ? QStringLiteral("true") : QStringLiteral("false");
    default: return QString::fromUtf8(json::write(element));
    }
}

// A scalar element converted for a parameter of the given type code.
ParamValue convertScalar(const json::Value &element, int dbxType)
{
    // Tested before null, so that a JSON null reaches these types as a JSON value rather than as
    // an empty parameter. The shared value is a copy and does not depend on the element's
    // lifetime.
    if (dbxType == DBXType::JsonValue || dbxType == DBXType::Table)
        return std::make_shared<const json::Value>(element);
    if (element.isNull())
        return std::monostate();
    // A null stream has already been returned as empty; any other scalar has no bytes to offer.
    if (dbxType == DBXType::Stream)
        conversionError(element.kind(), dbxType);
    if (dbxType == DBXType::Boolean)
        return toBoolean(element, dbxType);
    if (isIntegerCode(dbxType))
        return toInteger(element, dbxType);
    if (isDecimalCode(dbxType))
        return toDouble(element, dbxType);
    return toText(element);
}

// An element that is an array or an object, where it lies in the reply: a JSON value keeps
// it there, a stream reads its bytes, a text takes its JSON text. Nothing becomes a tree.
ParamValue convertContainer(const json::ResultElement &element, int dbxType)
{
    if (dbxType == DBXType::JsonValue || dbxType == DBXType::Table)
        return element.text;
    try {
        // An object asked for as a stream matches neither branch and ends in the conversion error,
        // as do containers meant for numbers or booleans.
        if (dbxType == DBXType::Stream && element.kind == json::Value::Kind::Array)
            return json::readByteArray(element.text);
        if (!isDecimalCode(dbxType) && !isIntegerCode(dbxType) && dbxType != DBXType::Boolean
            && dbxType != DBXType::Stream)
            return QString::fromStdString(json::plainText(element.text));
    } catch (const json::ByteArrayError &e) {
        throw ReplyFormatError(e.what());
    } catch (const json::JsonError &e) {
        throw ReplyFormatError(std::string("the reply is not JSON (") + e.what() + ")");
    }
    conversionError(element.kind, dbxType);
}

// Takes an element that was already read as bytes. Types other than a stream get the array's JSON
// text rebuilt, so bytes 1 and 255 become [1,255]; numbers and booleans are refused, just as for
// any other array.
ParamValue convertBytes(const QByteArray &bytes, int dbxType)
{
    if (dbxType == DBXType::Stream)
        return bytes;
    if (dbxType == DBXType::JsonValue || dbxType == DBXType::Table)
        return json::JsonText(bytesAsJsonText(bytes));
    if (!isDecimalCode(dbxType) && !isIntegerCode(dbxType) && dbxType != DBXType::Boolean)
        return QString::fromStdString(bytesAsJsonText(bytes));
    conversionError(json::Value::Kind::Array, dbxType);
}

ParamValue convertElement(const json::ResultElement &element, int dbxType)
{
    // Must come first: the content of such an element is in its bytes, not in its text or scalar.
    if (element.isBytes)
        return convertBytes(element.bytes, dbxType);
    if (element.kind == json::Value::Kind::Array || element.kind == json::Value::Kind::Object)
        return convertContainer(element, dbxType);
    return convertScalar(element.scalar, dbxType);
}

} // namespace

ReplyBody takeReplyBody(HttpResponse &response)
{
    // Read before the body is moved away. A declared UTF-8 charset is believed as it stands,
    // whereas a JSON type without a charset has its bytes checked, and falls back to ISO-8859-1 if
    // they are not valid UTF-8.
    const QByteArray charset = declaredCharset(response);
    ReplyBody body;
    if (charset == "utf-8" || charset == "utf8" || isAscii(response.body)
        || (charset.isEmpty() && isJsonType(response) && json::isUtf8(response.body))) {
        body.utf8 = json::JsonText(std::move(response.body));
        return body;
    }
    // The bytes as received are kept beside the converted text, because a stream output may need
    // the body unconverted.
    body.received = std::move(response.body);
    const std::string &bytes = body.received;
    if (charset.isEmpty() || charset == "iso-8859-1" || charset == "latin1") {
        body.utf8 = json::JsonText(latin1ToUtf8(bytes));
        return body;
    }
    // A charset name Qt does not know makes the decoder invalid; the body is then read as Latin-1,
    // where every byte maps to a character, so this step cannot fail.
    QStringDecoder decoder(charset.constData());
    const QString text = decoder.isValid() ? decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())))
                                           : QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
    const QByteArray utf8 = text.toUtf8();
    body.utf8 = json::JsonText(std::string(utf8.constData(), std::size_t(utf8.size())));
    return body;
}

TDSRestProtocolException protocolError(const HttpResponse &response, const json::JsonText &body)
{
    // The message shows one of three versions: HTTP/2 is written HTTP/2.0, HTTP/1.0 stays, and
    // anything else becomes HTTP/1.1.
    QByteArray version = response.httpVersion;
    if (version == "HTTP/2" || version == "HTTP/2.0")
        version = "HTTP/2.0";
    else if (version != "HTTP/1.0")
        version = "HTTP/1.1";
    QString message = QString::fromLatin1(version) + QLatin1Char(' ')
                      + QStringLiteral("%1 %2").arg(response.status).arg(QString::fromLatin1(response.reason));
    try {
        // The first member with non-empty text wins, "error" before "SessionExpired". A 500 whose
        // "error" is "x" gives "HTTP/1.1 500 Internal Server Error:", a line break, then "x".
        for (const char *name : {"error", "SessionExpired"}) {
            const std::optional<std::string> text = json::memberText(body, name);
            if (text && !text->empty()) {
                message += QStringLiteral(":\r\n") + QString::fromStdString(*text);
                break;
            }
        }
    } catch (const json::JsonError &) {
        // An HTML page or plain text: the status line says it all.
    }
    const std::string_view text = body.view();
    return TDSRestProtocolException(response.status, message, QString::fromUtf8(text.data(), qsizetype(text.size())));
}

json::ReadLimits replyReadLimits(qint64 maxReplyMemoryBytes)
{
    // Raised to 0 first, as a negative limit cast to an unsigned size would become an enormous
    // one. The number of values follows from the bytes: 64 MiB allows 1,048,576 values.
    const auto bytes = std::size_t(std::max<qint64>(maxReplyMemoryBytes, 0));
    return {.maxDepth = 256, .maxValues = bytes / 64, .maxBytes = bytes};
}

// Returns the exception for the caller to throw. The shift by 20 turns bytes into whole mebibytes,
// rounding down: 268435456 is shown as 256.
ReplyTooLargeError replyTooLarge(qint64 maxReplyMemoryBytes, const std::string &detail)
{
    return ReplyTooLargeError(
        QCoreApplication::translate("solbargo::ReplyDecoding",
                                    "Réponse du serveur refusée : ses données occuperaient plus de %1 Mo de mémoire.")
            .arg(maxReplyMemoryBytes >> 20),
        QString::fromStdString(detail));
}

void assignReplyOutputs(std::vector<TDSRestParameter> &parameters, const ReplyBody &body, qint64 maxReplyMemoryBytes)
{
    // Indices of the output parameters in declaration order; position k in this list matches
    // element k of the result array.
    std::vector<std::size_t> outputs;
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (isOutput(parameters[i].Direction))
            outputs.push_back(i);
    // With no output to fill, the body is not parsed at all, so its content cannot cause an error.
    if (outputs.empty())
        return;
    // Tells the reader which result positions are wanted as bytes. The bound matters because the
    // array may hold more elements than there are outputs.
    auto isStream = [&](std::size_t k) {
        return k < outputs.size() && parameters[outputs[k]].DBXType == DBXType::Stream;
    };

    json::ReplyResult reply;
    // A parse failure is remembered instead of thrown, because a body that is not JSON is
    // legitimate when a stream output can take it whole.
    std::string notJson;
    try {
        reply = json::readReplyResult(body.utf8, isStream, replyReadLimits(maxReplyMemoryBytes));
    } catch (const json::JsonTooLarge &e) {
        throw replyTooLarge(maxReplyMemoryBytes, e.what());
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
                // Any other outputs keep the values they had.
                return;
            }
        }
        // A server that reports its error in a success reply: its words are what tells.
        if (reply.error && !reply.error->empty())
            throw ReplyFormatError(
                QCoreApplication::translate("solbargo::ReplyDecoding", "Le serveur a signalé une erreur : %1")
                    .arg(QString::fromStdString(*reply.error)),
                QStringLiteral("success reply with an \"error\" member and no \"result\""));
        // An empty notJson means the text was parsed but had no result, which separates the two
        // messages.
        throw ReplyFormatError(notJson.empty() ? std::string("the reply holds no \"result\" member")
                                               : "the reply is not JSON (" + notJson + ")");
    }
    if (*reply.resultKind != json::Value::Kind::Array)
        throw ReplyFormatError(std::string("the \"result\" member is a JSON ") + json::kindName(*reply.resultKind)
                               + ", not an array");
    // One element serves all outputs, however many there are. Otherwise there must be at least one
    // per output: for three outputs, two elements or none are refused, and of five the last two
    // are ignored.
    std::vector<json::ResultElement> &elements = reply.elements;
    if (elements.size() != 1 && elements.size() < outputs.size())
        throw ReplyFormatError("the \"result\" array holds " + std::to_string(elements.size()) + " values where "
                               + std::to_string(outputs.size()) + " are expected");

    // Values are collected apart and assigned once all have converted, so a conversion error
    // leaves the parameters unchanged.
    std::vector<ParamValue> values;
    values.reserve(outputs.size());
    for (std::size_t k = 0; k < outputs.size(); ++k) {
        json::ResultElement &element = elements.size() == 1 ? elements[0] : elements[k];
        const int type = parameters[outputs[k]].DBXType;
        try {
            // Bytes can be moved out only when each element is read once; a single element may
            // still be needed by the next output, so it is copied.
            if (element.isBytes && type == DBXType::Stream && elements.size() != 1)
                values.push_back(std::move(element.bytes));
            else
                values.push_back(convertElement(element, type));
        } catch (const ReplyFormatError &e) {
            // Adds which output failed, counted from 1, and its name; an output without a name is
            // reported as the return value.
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
