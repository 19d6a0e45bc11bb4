#pragma once

#include "CatalogueReplyCache.h"
#include "MethodArguments.h"
#include "SignInThrottle.h"
#include "server/json/JsonValue.h"

#include <chrono>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace solbargo::demo {

class DemoDatabase;
class MailOutbox;
class Session;
class SessionStore;

// One output of a call (out and in-out parameters, then the return value), as bytes.
struct MethodOutput {
    std::shared_ptr<const std::string> text; // its JSON text; for a stream, the raw bytes
    bool cacheable = false; // a dataset list, a JSON object or a stream: kept in the session cache on request
    bool isStream = false;

    static MethodOutput json(const json::Value &value);
};

// A customer method called in a session that has not signed in: the server ends the
// session and answers as for an expired one, so that the client starts a new session and
// signs in again, as it does after an expiry.
class SessionNotSignedIn : public std::runtime_error {
public:
    SessionNotSignedIn() : std::runtime_error("the session has not signed in") { }
};

// Who calls: the session (with the account it signed in with) and where from.
struct CallContext {
    SessionStore &sessions;
    Session &session;
    std::string_view clientAddress;
    // The call was held back (a throttled sign-in) and its time has come.
    bool heldBefore = false;
};

// The outputs in declaration order, or the time to come back at (a throttled sign-in).
struct MethodResult {
    std::vector<MethodOutput> outputs;
    std::optional<std::chrono::steady_clock::time_point> holdUntil;
};

// The server methods that the demo server answers from its database and outbox.
class DemoMethods {
public:
    struct Settings {
        std::string orderFallbackRecipient; // takes orders of customers without a sales contact
        std::size_t maxOrderBytes = 1u << 20; // an order document beyond is refused
        std::size_t catalogueCacheBytes = 256u << 20;
        SignInThrottle::Settings throttle;
    };
    DemoMethods(DemoDatabase &database, MailOutbox &outbox, Settings settings);
    ~DemoMethods();

    // Throws MethodError for a fault the client caused.
    MethodResult call(const ServerMethod &method, const MethodArguments &args, const CallContext &context);

private:
    std::vector<MethodOutput> signIn(const MethodArguments &args, const CallContext &context);
    std::vector<MethodOutput> checkClientLogin(const MethodArguments &args, const CallContext &context);
    std::vector<MethodOutput> doUserLogin(const MethodArguments &args, const CallContext &context);
    std::vector<MethodOutput> catalogue(const MethodArguments &args, const CallContext &context);
    std::vector<MethodOutput> findArticle(const MethodArguments &args, const CallContext &context);
    std::vector<MethodOutput> photo(const MethodArguments &args, const CallContext &context);
    std::vector<MethodOutput> deliveryAddresses(const MethodArguments &args, const CallContext &context);
    std::vector<MethodOutput> emailSmtp(const MethodArguments &args, const CallContext &context);
    std::vector<MethodOutput> echoString(const MethodArguments &args, const CallContext &context);
    std::vector<MethodOutput> reverseString(const MethodArguments &args, const CallContext &context);

    // The account number when login and password match (letter case of a-z ignored in the
    // password), else an empty text. A match signs the session in with that account.
    std::string checkPassword(const std::string &login, const std::string &password, const CallContext &context);
    // Throws SessionNotSignedIn for a session without an account, and the server's usual
    // error for one signed in with another account.
    void requireAccount(const std::string &ctNum, const CallContext &context) const;

    using Handler = std::vector<MethodOutput> (DemoMethods::*)(const MethodArguments &, const CallContext &);
    struct Entry {
        std::string_view name;
        Handler handler;
        bool signsIn; // checks a password: throttled
    };
    static const Entry kHandlers[];

    // Tells the throttle's refusals, a line per login and minute, until stopped.
    void logRefusals(std::stop_token stop);

    DemoDatabase &m_database;
    MailOutbox &m_outbox;
    const Settings m_settings;
    SignInThrottle m_throttle;
    CatalogueReplyCache m_catalogueReplies;
    std::jthread m_refusalLog; // last: stopped and joined first
};

} // namespace solbargo::demo
