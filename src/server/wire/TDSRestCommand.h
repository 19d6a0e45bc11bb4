#pragma once

#include "server/wire/ReplyDecoding.h"
#include "server/wire/TDSRestConnection.h"
#include "server/wire/TDSRestParameter.h"

#include <QString>

#include <memory>
#include <span>
#include <vector>

namespace solbargo {

// What goes on the wire for one call.
struct RestRequest {
    QByteArray method;
    QByteArray url;
    QByteArray body;
};

// One remote method call form: its HTTP method, "TServerMethods1.<Method>" and its
// parameters, reused from call to call (an out value a reply leaves unset keeps its value).
class TDSRestCommand {
public:
    explicit TDSRestCommand(TDSRestConnection &connection) : m_connection(connection) { }

    QString RequestType = QStringLiteral("GET");
    QString Text;
    std::vector<TDSRestParameter> Parameters;

    void Prepare(std::span<const TDSRestParameterMetaData> metadata);

    // Sends the call and stores its results; Execute first drops the objects the previous
    // call handed out (see FreeOnExecute). Throws TDSRestProtocolException, TransportError
    // or ReplyFormatError.
    void Execute(const QString &requestFilter = {});
    // The same, asking the server to keep the result in the session's cache.
    void ExecuteCache(const QString &requestFilter = {});

    // Keeps an object handed out to the caller alive until the next Execute.
    void FreeOnExecute(std::shared_ptr<const void> object) { m_freeOnExecute.push_back(std::move(object)); }

    // What goes on the wire. A GET whose request line would be longer than the connection's
    // MaxRequestLineBytes goes as postForm: servers (and the front ends before them) cap the
    // request line, and an order of many lines would not pass.
    RestRequest buildRequest(const QString &requestFilter) const;
    // The same call as a POST to the quoted method name ("TServerMethods1/%22EmailSmtp%22/")
    // with every input in the body, which servers of this protocol accept for any method: a
    // single input as its JSON value alone, several as {"_parameters":[...]}, as for any POST.
    RestRequest postForm(const QString &requestFilter) const;
    TDSRestConnection &connection() const { return m_connection; }

private:
    void run(const QByteArray &accept, const QString &requestFilter);

    TDSRestConnection &m_connection;
    std::vector<std::shared_ptr<const void>> m_freeOnExecute;
};

// The length of "GET /datasnap/... HTTP/1.1" for a request.
qsizetype requestLineBytes(const RestRequest &request);

// Appends "?filter" to a URL (after making sure it ends with "/").
QByteArray withRequestFilter(QByteArray url, const QString &requestFilter);

// Sends a request on the connection and raises the error of a non-success reply; returns
// the reply's body. Clears the session id on a protocol error.
ReplyBody exchange(TDSRestConnection &connection, const QByteArray &method, const QByteArray &url,
                   const QByteArray &accept, const QByteArray &body = {});

} // namespace solbargo
