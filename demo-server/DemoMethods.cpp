#include "DemoMethods.h"

#include "CategoryCriteria.h"
#include "DemoDatabase.h"
#include "MailOutbox.h"
#include "PasswordHash.h"
#include "payload/DataSetList.h"

#include <QString>

namespace solbargo::demo {
namespace {

MethodOutput dataSets(payload::DataSet dataSet)
{
    std::vector<payload::DataSet> list;
    list.push_back(std::move(dataSet));
    return {payload::writeDataSetList(payload::TFDJSONDataSets(std::move(list))), true, false};
}

} // namespace

const DemoMethods::Entry DemoMethods::kHandlers[] = {
    {"Get_ClientArticlesUserNames", &DemoMethods::signIn},
    {"Check_Client_Login", &DemoMethods::checkClientLogin},
    {"DoUserLogin", &DemoMethods::doUserLogin},
    {"Get_ClientArticlesCatalogueNames", &DemoMethods::catalogue},
    {"FindArticle", &DemoMethods::findArticle},
    {"GetPhoto", &DemoMethods::photo},
    {"GetAddLivraisonNames", &DemoMethods::deliveryAddresses},
    {"EmailSmtp", &DemoMethods::emailSmtp},
    {"EchoString", &DemoMethods::echoString},
    {"ReverseString", &DemoMethods::reverseString},
};

DemoMethods::DemoMethods(DemoDatabase &database, MailOutbox &outbox) : m_database(database), m_outbox(outbox) {}

std::vector<MethodOutput> DemoMethods::call(const ServerMethod &method, const MethodArguments &args)
{
    for (const Entry &e : kHandlers)
        if (e.name == method.name)
            return (this->*e.handler)(args);
    throw MethodError(std::string(kServerClass) + "." + method.name + " is not provided by the demo server");
}

std::string DemoMethods::checkPassword(const std::string &login, const std::string &password)
{
    const auto account = m_database.findLogin(login);
    if (!account) {
        PasswordHash::spendCheckTime(password);
        return {};
    }
    return PasswordHash::matches(password, account->passwordHash) ? account->ctNum : std::string();
}

// The record goes out only when the password matches, with MDP holding the password as
// typed: the client's own comparison then passes, and no stored password ever leaves.
std::vector<MethodOutput> DemoMethods::signIn(const MethodArguments &args)
{
    const std::string ctNum = checkPassword(args.text(0), args.text(1));
    return {dataSets(m_database.customerRecord(ctNum, args.text(1)))};
}

std::vector<MethodOutput> DemoMethods::checkClientLogin(const MethodArguments &args)
{
    return {{json::Value(checkPassword(args.text(0), args.text(1)))}};
}

std::vector<MethodOutput> DemoMethods::doUserLogin(const MethodArguments &args)
{
    return {{json::Value(!checkPassword(args.text(0), args.text(1)).empty())}};
}

std::vector<MethodOutput> DemoMethods::catalogue(const MethodArguments &args)
{
    const auto criteria = CategoryCriteria::parse(args.text(1));
    if (!criteria)
        throw MethodError("Article criteria refused: the demo server accepts only \"and (F_Article.CL_No1 in (n,...))\""
                          " and \"and (F_Article.CL_No1 not in (n,...))\" with whole numbers");
    return {dataSets(m_database.catalogue(args.text(0), *criteria))};
}

std::vector<MethodOutput> DemoMethods::findArticle(const MethodArguments &args)
{
    return {dataSets(m_database.article(args.text(0)))};
}

// Photos are found by article reference in the database; the name is never a path.
std::vector<MethodOutput> DemoMethods::photo(const MethodArguments &args)
{
    const std::string bytes = m_database.photo(args.text(0)).value_or(std::string());
    json::Array array;
    array.reserve(bytes.size());
    for (unsigned char b : bytes)
        array.emplace_back(int(b));
    return {{json::Value(std::int64_t(bytes.size()))}, {json::Value(std::move(array)), true, true}};
}

std::vector<MethodOutput> DemoMethods::deliveryAddresses(const MethodArguments &args)
{
    return {dataSets(m_database.deliveryAddresses(args.integer(0), args.integer(1), args.text(2)))};
}

std::vector<MethodOutput> DemoMethods::emailSmtp(const MethodArguments &args)
{
    const MailMessage mail{args.text(0), args.text(1), args.text(2), args.text(3)};
    return {{json::Value(m_outbox.send(mail))}};
}

std::vector<MethodOutput> DemoMethods::echoString(const MethodArguments &args)
{
    return {{json::Value(args.text(0))}};
}

// Reversed by characters, so that the text stays valid UTF-8.
std::vector<MethodOutput> DemoMethods::reverseString(const MethodArguments &args)
{
    const QString text = QString::fromStdString(args.text(0));
    QString reversed;
    reversed.reserve(text.size());
    for (qsizetype i = text.size(); i > 0;) {
        const qsizetype start = i >= 2 && text[i - 1].isLowSurrogate() && text[i - 2].isHighSurrogate() ? i - 2 : i - 1;
        reversed += QStringView(text).mid(start, i - start);
        i = start;
    }
    return {{json::Value(reversed.toStdString())}};
}

} // namespace solbargo::demo
