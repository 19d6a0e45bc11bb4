#pragma once

#include "MethodArguments.h"
#include "json/JsonValue.h"

#include <string_view>
#include <vector>

namespace solbargo::demo {

class DemoDatabase;
class MailOutbox;

// One output of a call (out and in-out parameters, then the return value).
struct MethodOutput {
    json::Value value;
    bool cacheable = false; // a dataset list, a JSON object or a stream: kept in the session cache on request
    bool isStream = false;  // the value is an array of byte numbers
};

// The server methods that the demo server answers from its database and outbox.
class DemoMethods {
public:
    DemoMethods(DemoDatabase &database, MailOutbox &outbox);

    // The outputs in declaration order. Throws MethodError for a fault the client caused.
    std::vector<MethodOutput> call(const ServerMethod &method, const MethodArguments &args);

private:
    std::vector<MethodOutput> signIn(const MethodArguments &args);
    std::vector<MethodOutput> checkClientLogin(const MethodArguments &args);
    std::vector<MethodOutput> doUserLogin(const MethodArguments &args);
    std::vector<MethodOutput> catalogue(const MethodArguments &args);
    std::vector<MethodOutput> findArticle(const MethodArguments &args);
    std::vector<MethodOutput> photo(const MethodArguments &args);
    std::vector<MethodOutput> deliveryAddresses(const MethodArguments &args);
    std::vector<MethodOutput> emailSmtp(const MethodArguments &args);
    std::vector<MethodOutput> echoString(const MethodArguments &args);
    std::vector<MethodOutput> reverseString(const MethodArguments &args);

    // The account number when login and password match (letter case of a-z ignored in the
    // password), else an empty text.
    std::string checkPassword(const std::string &login, const std::string &password);

    using Handler = std::vector<MethodOutput> (DemoMethods::*)(const MethodArguments &);
    struct Entry {
        std::string_view name;
        Handler handler;
    };
    static const Entry kHandlers[];

    DemoDatabase &m_database;
    MailOutbox &m_outbox;
};

} // namespace solbargo::demo
