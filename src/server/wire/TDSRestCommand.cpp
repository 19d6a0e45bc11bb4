/*
 * Turns a method name and its parameters into an HTTP request, sends it over the connection and
 * writes the reply back into the same parameters. A call runs through run: buildRequest places
 * each input in the URL or the body, exchange sends and raises errors for a bad status, and
 * assignReplyOutputs fills the outputs. Prepare has to come before values are set, because it
 * rebuilds the parameter list. Nothing here takes callMutex, so the caller holds it around the
 * call.
 */
#include "server/wire/TDSRestCommand.h"

#include "common/NumberText.h"
#include "server/wire/DBXType.h"
#include "server/wire/ReplyDecoding.h"
#include "server/wire/UrlEncoding.h"

namespace solbargo {
namespace {

// A parameter travels in the body of a POST or PUT when it is a table, a stream, or an
// object that is not one of the plain JSON value types.
bool travelsInBody(const TDSRestParameter &p)
{
    if (p.DBXType == DBXType::Table || p.DBXType == DBXType::Stream)
        return true;
    // From here the type name decides: "TJSONString" goes into the URL, while "TJSONObject", or a
    // name that does not begin with "TJSON", goes into the body.
    if (p.DBXType != DBXType::JsonValue)
        return false;
    const QString &type = p.TypeName;
    const bool plainJson = type.startsWith(QLatin1String("TJSON")) && type != QLatin1String("TJSONValue")
                           && type != QLatin1String("TJSONObject") && type != QLatin1String("TJSONArray");
    return !plainJson;
}

// The body of the parameters that travel in it: one alone as its JSON value, several as
// {"_parameters":[...]}; none, no body.
QByteArray bodyOf(json::Array values)
{
    if (values.size() == 1)
        return QByteArray::fromStdString(json::write(values.front()));
    if (values.empty())
        return {};
    return QByteArray::fromStdString(json::write(json::Object{{"_parameters", std::move(values)}}));
}

// Gives the text before percent-encoding, which buildRequest adds. A null and the string "null"
// come out the same. An integer under a decimal code goes through the formatter used for doubles,
// so both kinds of value are written alike.
QString segmentText(const TDSRestParameter &p)
{
    return std::visit(
        [&p](const auto &v) -> QString {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return QStringLiteral("null");
            else if constexpr (std::is_same_v<T, bool>)
                return v ? QStringLiteral("True") : QStringLiteral("False");
            else if constexpr (std::is_same_v<T, qint64>)
                return isDecimalCode(p.DBXType) ? generalNumberText(double(v)) : QString::number(v);
            else if constexpr (std::is_same_v<T, double>)
                return generalNumberText(v);
            else if constexpr (std::is_same_v<T, QString>)
                return v;
            else if constexpr (std::is_same_v<T, QByteArray>)
                return QString::fromLatin1(v);
            else if constexpr (std::is_same_v<T, json::JsonText>)
                return QString::fromUtf8(v.view().data(), qsizetype(v.view().size()));
            else
                return v ? QString::fromStdString(json::write(*v)) : QStringLiteral("null");
        },
        p.Value);
}

} // namespace

// Used for body values, where types survive that segmentText flattens to text. JSON kept as text
// is parsed here, so malformed text fails while the request is being built, before anything is
// sent.
json::Value toJson(const ParamValue &value)
{
    return std::visit(
        [](const auto &v) -> json::Value {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return json::Value();
            else if constexpr (std::is_same_v<T, bool>)
                return json::Value(v);
            else if constexpr (std::is_same_v<T, qint64>)
                return json::Value(std::int64_t(v));
            else if constexpr (std::is_same_v<T, double>)
                return json::Value(v);
            else if constexpr (std::is_same_v<T, QString>)
                return json::Value(v.toStdString());
            else if constexpr (std::is_same_v<T, QByteArray>) {
                json::Array bytes;
                bytes.reserve(std::size_t(v.size()));
                // Plain char may be signed; without the cast byte 0xFF would be written as -1
                // instead of 255.
                for (const char c : v)
                    bytes.emplace_back(int(static_cast<unsigned char>(c)));
                return json::Value(std::move(bytes));
            } else if constexpr (std::is_same_v<T, json::JsonText>)
                return json::parse(v, json::ReadLimits{});
            else
                return v ? *v : json::Value();
        },
        value);
}

// Drops the previous parameters along with their values, so references into Parameters do not
// survive this call.
void TDSRestCommand::Prepare(std::span<const TDSRestParameterMetaData> metadata)
{
    Parameters.clear();
    Parameters.reserve(metadata.size());
    for (const auto &m : metadata)
        Parameters.push_back({QString::fromUtf8(m.Name), m.Direction, m.DBXType, QString::fromUtf8(m.TypeName), {}});
}

// An empty filter leaves the URL untouched, even without a final slash. Otherwise "a=1" and "?a=1"
// both end up as "/?a=1". The filter is not percent-encoded here, so it must arrive ready for a
// URL.
QByteArray withRequestFilter(QByteArray url, const QString &requestFilter)
{
    if (requestFilter.isEmpty())
        return url;
    if (!url.endsWith('/'))
        url += '/';
    if (!requestFilter.startsWith(QLatin1Char('?')))
        url += '?';
    return url + requestFilter.toUtf8();
}

RestRequest TDSRestCommand::buildRequest(const QString &requestFilter) const
{
    RestRequest request;
    request.method = RequestType.toUpper().toUtf8();
    const bool bodyAllowed = request.method == "POST" || request.method == "PUT";

    QByteArray url = m_connection.baseUrl() + m_connection.RESTContext.toUtf8() + commandPath(Text) + '/';
    json::Array bodyValues;
    for (const TDSRestParameter &p : Parameters) {
        if (!isInput(p.Direction))
            continue;
        // Once one input is in the body, the later ones follow it whatever their type, which keeps
        // their order. A POST of 5, a table and "x" puts 5 in the URL and the table and "x" in
        // "_parameters".
        if (bodyAllowed && (!bodyValues.empty() || travelsInBody(p))) {
            bodyValues.push_back(toJson(p.Value));
            continue;
        }
        url += encodeUrlSegment(segmentText(p)) + '/';
    }
    request.url = withRequestFilter(url, requestFilter);
    request.body = bodyOf(std::move(bodyValues));
    // A line of exactly the limit still goes as GET. The switch loses no input, since postForm
    // collects them again from Parameters.
    if (request.method == "GET" && requestLineBytes(request) > m_connection.MaxRequestLineBytes)
        return postForm(requestFilter);
    return request;
}

RestRequest TDSRestCommand::postForm(const QString &requestFilter) const
{
    QString quoted = Text;
    // Quotes the part after the first dot: TServerMethods1.EmailSmtp becomes
    // TServerMethods1."EmailSmtp". Without a dot, indexOf gives -1 and the whole name is quoted; a
    // name that already holds a quote is kept as it is.
    if (!quoted.contains(QLatin1Char('"'))) {
        const qsizetype dot = quoted.indexOf(QLatin1Char('.'));
        quoted = quoted.left(dot + 1) + QLatin1Char('"') + quoted.mid(dot + 1) + QLatin1Char('"');
    }
    json::Array inputs;
    for (const TDSRestParameter &p : Parameters)
        if (isInput(p.Direction))
            inputs.push_back(toJson(p.Value));
    RestRequest request;
    request.method = "POST";
    request.url = withRequestFilter(
        m_connection.baseUrl() + m_connection.RESTContext.toUtf8() + commandPath(quoted) + '/', requestFilter);
    request.body = bodyOf(std::move(inputs));
    return request;
}

qsizetype requestLineBytes(const RestRequest &request)
{
    const qsizetype scheme = request.url.indexOf("://");
    const qsizetype path = request.url.indexOf('/', scheme < 0 ? 0 : scheme + 3);
    const qsizetype target = path < 0 ? 1 : request.url.size() - path;
    return request.method.size() + 1 + target + qsizetype(sizeof(" HTTP/1.1") - 1);
}

ReplyBody exchange(TDSRestConnection &connection, const QByteArray &method, const QByteArray &url,
                   const QByteArray &accept, const QByteArray &body)
{
    HttpResponse response = connection.send(method, url, accept, body);
    // Taken before the status is checked, because the error carries the body's text too.
    ReplyBody reply = takeReplyBody(response);
    if (response.status < 200 || response.status > 202) {
        // Happens for each status outside 200 to 202, not just an expired session, so the next
        // request names no session.
        connection.SetSessionID(QString());
        throw protocolError(response, reply.utf8);
    }
    return reply;
}

void TDSRestCommand::Execute(const QString &requestFilter)
{
    // Released before sending, so the earlier objects lose this hold even when the new call fails.
    // ExecuteCache leaves them held.
    m_freeOnExecute.clear();
    run("application/JSON", requestFilter);
}

void TDSRestCommand::ExecuteCache(const QString &requestFilter)
{
    run("application/rest", requestFilter);
}

void TDSRestCommand::run(const QByteArray &accept, const QString &requestFilter)
{
    if (!m_connection.PreserveSessionID)
        m_connection.SetSessionID(QString());
    // Runs before the request is sent because OnLogin may fill in the name and password that send
    // reads. A refusal returns without an exception, and the outputs keep their earlier values.
    if (m_connection.LoginPrompt && m_connection.OnLogin
        && !m_connection.OnLogin(m_connection.UserName, m_connection.Password))
        return;
    const RestRequest request = buildRequest(requestFilter);
    const ReplyBody reply = exchange(m_connection, request.method, request.url, accept, request.body);
    try {
        assignReplyOutputs(Parameters, reply, m_connection.MaxReplyMemoryBytes);
    } catch (const ReplyFormatError &e) {
        // The bare throw keeps the actual type, so a ReplyTooLargeError can still be caught as
        // such.
        if (!e.detail.isEmpty())
            throw; // already said for people
        throw ReplyFormatError(QStringLiteral("Réponse illisible du serveur pour %1 : %2")
                                   .arg(Text, QString::fromUtf8(e.what()))
                                   .toStdString());
    }
}

} // namespace solbargo
