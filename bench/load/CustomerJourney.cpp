#include "CustomerJourney.h"

#include "basket/CustomerRecord.h"
#include "basket/DeliveryAddressFetch.h"
#include "basket/OrderDocument.h"
#include "basket/OrderMail.h"
#include "basket/OrderMoment.h"
#include "catalogue/ArticlePrice.h"
#include "catalogue/ArticleQuery.h"
#include "catalogue/Category.h"
#include "catalogue/PhotoFetch.h"
#include "common/AmountText.h"
#include "server/table/TableLoading.h"
#include "signin/PasswordCheck.h"

#include <QDateTime>

#include <algorithm>
#include <chrono>
#include <functional>
#include <iterator>
#include <utility>

namespace solbargo::load {
namespace {

using Clock = std::chrono::steady_clock;

struct Account {
    const char *login;
    const char *password;
    const char *number; // the record that must come back
};

// The demo server's customers, taken in turn.
constexpr Account Accounts[] = {
    {"rbs-achats", "Fibre2024", "CLT001"},
    {"dupont", "Volt-42", "CLT002"},
    {"riviera", "Soleil06", "CLT003"},
};

constexpr int TileCount = int(AllCategories.size());

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

QString failureText(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const TDSRestProtocolException &e) {
        // The message is the status line; the body says what the server objected to.
        return e.ResponseText.isEmpty() ? e.Message : e.Message + QStringLiteral(": ") + e.ResponseText.left(300);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown exception");
    }
}

QString outcomeProblem(const DataSetsOutcome &outcome)
{
    if (outcome.serverError)
        return failureText(std::make_exception_ptr(*outcome.serverError));
    if (outcome.failure)
        return failureText(outcome.failure);
    return {};
}

// Whether an article of family `clNo` belongs to the category: "Autres" takes every family
// that no other category has.
bool inCategory(int clNo, Category category)
{
    if (category != Category::Others)
        return clNo == categoryFamily(category);
    return std::ranges::none_of(AllCategories, [clNo](Category c) { return categoryFamily(c) == clNo; });
}

// Runs one step; an empty text or no exception is a success, whose time is recorded.
bool timed(StepRecord &record, const std::function<QString()> &body)
{
    const auto start = Clock::now();
    QString problem;
    try {
        problem = body();
    } catch (...) {
        problem = failureText(std::current_exception());
    }
    if (!problem.isEmpty()) {
        record.error(problem);
        return false;
    }
    record.success(msSince(start));
    return true;
}

QString text(const TFDMemTable &table, const char *column)
{
    return table.FieldByName(QLatin1String(column)).AsString();
}

double number(const TFDMemTable &table, const char *column)
{
    return table.FieldByName(QLatin1String(column)).AsFloat();
}

} // namespace

const char *stepName(int step)
{
    static const char *const names[StepCount] = {"sign-in", "articles", "photo", "addresses", "order mail", "journey"};
    return names[step];
}

CustomerJourney::CustomerJourney(const DeploymentSettings &settings, int session, QString runTag)
    : m_settings(settings), m_session(session), m_runTag(std::move(runTag)), m_module(settings)
{
}

void CustomerJourney::run(int journey, SessionRecord &record)
{
    // Two tiles far apart, moving on at each journey.
    const int first = (m_session + journey) % TileCount;
    const std::pair<Step, std::function<QString()>> steps[] = {
        {SignIn, [&] { return signIn(journey); }},
        {Articles, [&] { return loadArticles(m_articles[0], AllCategories[std::size_t(first)]); }},
        {Articles,
         [&] { return loadArticles(m_articles[1], AllCategories[std::size_t((first + TileCount / 2) % TileCount)]); }},
        {Photo, [&] { return fetchPhoto(journey); }},
        {Addresses, [&] { return fetchAddresses(); }},
        {OrderMail, [&] { return sendOrder(journey, record); }},
    };
    const auto start = Clock::now();
    for (const auto &[step, body] : steps) {
        if (!timed(record.steps[step], body)) {
            record.steps[Journey].error(QStringLiteral("stopped at ") + QLatin1String(stepName(step)));
            return;
        }
    }
    record.steps[Journey].success(msSince(start));
}

// As the application signs in: the record of the login, then its own password comparison.
QString CustomerJourney::signIn(int journey)
{
    const Account &account = Accounts[(m_session + journey) % std::size(Accounts)];
    const QString login = QLatin1String(account.login);
    const QString password = QLatin1String(account.password);
    m_account.clear();
    loadSingleDataSet(m_client, proxy().Get_ClientArticlesUserNames(login, password), ExpectedDataSet::CustomerRecord);
    const QString number = text(m_client, "CT_NUM");
    if (number.isEmpty())
        return QStringLiteral("no customer record for ") + login;
    if (!passwordAccepted(text(m_client, "MDP"), password))
        return QStringLiteral("password refused for ") + login;
    if (number != QLatin1String(account.number))
        return QStringLiteral("record %1 came back for %2").arg(number, login);
    m_account = number;
    return {};
}

// One category's articles into a table; every one of them must belong to the category, so
// that a reply meant for another session or category shows.
QString CustomerJourney::loadArticles(TFDMemTable &table, Category category)
{
    const DataSetsOutcome outcome = queryArticles(proxy(), m_account, categoryCriteria(category));
    if (QString problem = outcomeProblem(outcome); !problem.isEmpty())
        return problem;
    loadSingleDataSet(table, outcome.result, ExpectedDataSet::Articles);
    if (table.RecordCount() == 0)
        return QStringLiteral("no article in %1").arg(categoryCaption(category));
    for (table.First(); !table.Eof(); table.Next()) {
        if (const int clNo = int(number(table, "CL_No1")); !inCategory(clNo, category))
            return QStringLiteral("article %1 of family %2 in %3")
                .arg(text(table, "AR_Ref"))
                .arg(clNo)
                .arg(categoryCaption(category));
    }
    return {};
}

// The photo of an article of the first category that has one, a different one each journey.
QString CustomerJourney::fetchPhoto(int journey)
{
    TFDMemTable &table = m_articles[0];
    const int count = table.RecordCount();
    for (int i = 0; i < count; ++i) {
        table.SetRecNo((journey + i) % count + 1);
        if (text(table, "AR_Photo").isEmpty())
            continue;
        const QString reference = text(table, "AR_Ref");
        const ArticlePhoto photo = fetchArticlePhoto(proxy(), reference);
        if (photo.size == 0)
            return QStringLiteral("no photo came back for ") + reference;
        if (photo.picture.isNull())
            return QStringLiteral("the photo of %1 is no picture").arg(reference);
        return {};
    }
    return QStringLiteral("no article with a photo in the category");
}

// The first address is chosen, as a customer picking the first entry of the list would.
QString CustomerJourney::fetchAddresses()
{
    const DataSetsOutcome outcome = fetchDeliveryAddresses(proxy(), m_account);
    if (QString problem = outcomeProblem(outcome); !problem.isEmpty())
        return problem;
    loadSingleDataSet(m_addresses, outcome.result, ExpectedDataSet::DeliveryAddresses);
    m_delivery.reset();
    if (m_addresses.RecordCount() > 0)
        m_delivery = chosenDeliveryAddress(m_addresses, 0);
    return {};
}

// Three articles spread over the first category, quantities 1 to 3, priced as the list shows them.
std::vector<BasketLine> CustomerJourney::basketLines(int journey)
{
    TFDMemTable &table = m_articles[0];
    const int count = table.RecordCount();
    std::vector<BasketLine> lines;
    for (int k = 0; k < 3; ++k) {
        table.SetRecNo((journey + k * count / 3) % count + 1);
        const double price = shownAmount(unitPrice(number(table, "AC_PrixVen"), number(table, "AR_PrixAch"),
                                                   number(table, "AC_Coef"), number(table, "AR_PrixVen")));
        lines.push_back({.reference = text(table, "AR_Ref"),
                         .designation = text(table, "AR_Design"),
                         .unitPrice = price,
                         .quantity = k + 1});
    }
    return lines;
}

// The order as the application writes and sends it, under a reference no other order has.
QString CustomerJourney::sendOrder(int journey, SessionRecord &record)
{
    OrderDocumentInput order;
    order.customer = customerRecordOf(m_client);
    const OrderMoment created = orderMoment(QDateTime::currentDateTime());
    order.bannerImageUrl = m_settings.orderBannerImageUrl;
    order.createdDate = created.date;
    order.createdTime = created.time;
    order.reference = QStringLiteral("LOAD-%1-%2-%3").arg(m_runTag).arg(m_session).arg(journey);
    order.delivery = m_delivery;
    order.lines = basketLines(journey);

    const QString sender = QStringLiteral("load%1@example.test").arg(m_session);
    const QString recipient = orderRecipient(order.customer.salesContactEmail, m_settings.orderFallbackRecipient);
    bool sent = false;
    try {
        sent = proxy().EmailSmtp(sender, recipient, orderSubject(m_account, created.date, created.time),
                                 orderDocument(order));
    } catch (...) {
        record.failedOrders.append(order.reference);
        throw;
    }
    if (!sent) {
        record.failedOrders.append(order.reference);
        return QStringLiteral("the server did not send order ") + order.reference;
    }
    record.sentOrders.append(order.reference);
    return {};
}

} // namespace solbargo::load
