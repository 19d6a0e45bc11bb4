/*
 * Answers the client's method calls: call() finds the handler by name, asks the throttle first
 * when the method checks a password, and returns either the outputs or a time to come back at. The
 * three sign-in handlers share checkPassword, which tells the throttle the outcome and writes the
 * account into the session. The catalogue, delivery address and mail handlers read that account
 * back, so a sign-in must come before them; the others need none. Faults to report to the client
 * leave as exceptions. A background thread logs the throttle's refusals for as long as the object
 * lives.
 */
#include "DemoMethods.h"

#include "CategoryCriteria.h"
#include "DemoCatalogue.h"
#include "DemoDatabase.h"
#include "MailOutbox.h"
#include "PasswordHash.h"
#include "ServerLog.h"
#include "SessionStore.h"

#include <QString>

#include <strings.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>

namespace solbargo::demo {
namespace {

// Marks the text as a dataset list: it may be kept in the session cache, and it is not a stream.
MethodOutput dataSets(std::string listText)
{
    return {std::make_shared<const std::string>(std::move(listText)), true, false};
}

// Logs what the client sent as a quoted, escaped text: it may hold line breaks.
std::string quoted(std::string_view text)
{
    std::string out;
    // At most 64 bytes are logged, so an overlong login cannot fill the log.
    json::writeString(out, text.substr(0, 64));
    return out;
}

// Rounds up to the next second, so that a client told to wait does not return too early: 1200 ms
// gives "2", and exactly 3 s stays "3".
std::string seconds(std::chrono::steady_clock::duration d)
{
    return std::to_string(std::chrono::duration_cast<std::chrono::seconds>(d + std::chrono::milliseconds(999)).count());
}

std::string wholeMinutes(std::chrono::steady_clock::duration d)
{
    // Rounded up as well: 61 s gives "2".
    return std::to_string(std::chrono::ceil<std::chrono::minutes>(d).count());
}

// "64 Mo", as a customer reads a size.
std::string megabytes(std::int64_t bytes)
{
    // Rounds up in units of 2^20 bytes: one byte over 1 Mo reads "2 Mo", and zero reads "0 Mo".
    return std::to_string((bytes + (1 << 20) - 1) >> 20) + " Mo";
}

// The part of the cache key that the criteria make: "+" or "-", then the families in order.
std::string criteriaKey(CategoryCriteria criteria)
{
    // Sorts its own copy, so that the same families in another order share one cached reply:
    // excluding 7 and 4 gives "-4,7,", as does excluding 4 and 7.
    std::sort(criteria.families.begin(), criteria.families.end());
    std::string key(criteria.exclude ? "-" : "+");
    for (std::int64_t family : criteria.families)
        key += std::to_string(family) + ",";
    return key;
}

} // namespace

// For plain values: neither kept in the session cache nor a stream.
MethodOutput MethodOutput::json(const json::Value &value)
{
    return {std::make_shared<const std::string>(json::write(value)), false, false};
}

// Names are compared exactly, letter case included. A method flagged true must take the login as
// its first argument, since call() hands that argument to the throttle before the handler runs.
const DemoMethods::Entry DemoMethods::kHandlers[] = {
    {"Get_ClientArticlesUserNames", &DemoMethods::signIn, true},
    {"Check_Client_Login", &DemoMethods::checkClientLogin, true},
    {"DoUserLogin", &DemoMethods::doUserLogin, true},
    {"Get_ClientArticlesCatalogueNames", &DemoMethods::catalogue, false},
    {"FindArticle", &DemoMethods::findArticle, false},
    {"GetPhoto", &DemoMethods::photo, false},
    {"GetAddLivraisonNames", &DemoMethods::deliveryAddresses, false},
    {"EmailSmtp", &DemoMethods::emailSmtp, false},
    {"EchoString", &DemoMethods::echoString, false},
    {"ReverseString", &DemoMethods::reverseString, false},
};

// The throttle and the cache are built from m_settings, because the parameter has been moved from
// by then. The thread starts inside the initialiser list and uses m_throttle at once, so every
// member it touches must be declared before it.
DemoMethods::DemoMethods(DemoDatabase &database, MailOutbox &outbox, Settings settings)
    : m_database(database),
      m_outbox(outbox),
      m_settings(std::move(settings)),
      m_throttle(m_settings.throttle),
      m_catalogueReplies(m_settings.catalogueCacheBytes),
      m_refusalLog([this](std::stop_token stop) { logRefusals(stop); })
{
}

// Destroying the jthread requests the stop, which wakes logRefusals from its wait, and then joins
// it after its last lines. The throttle still exists at that point.
DemoMethods::~DemoMethods() = default;

void DemoMethods::logRefusals(std::stop_token stop)
{
    // The mutex guards no data; it is there because the condition variable needs a lock to wait
    // with.
    std::mutex mutex;
    std::condition_variable_any wake;
    std::unique_lock lock(mutex);
    while (!stop.stop_requested()) {
        // Nothing notifies and the predicate is always false, so the wait lasts the full five
        // seconds unless a stop is requested, which ends it at once.
        wake.wait_for(lock, stop, std::chrono::seconds(5), [] { return false; });
        for (const std::string &line : m_throttle.refusalSummaries(std::chrono::steady_clock::now()))
            logLine(line);
    }
    // The minute under way, as the server stops.
    for (const std::string &line : m_throttle.refusalSummaries(std::chrono::steady_clock::now(), true))
        logLine(line);
}

// Returns outputs with no time, or a time with no outputs. In the second case the caller must
// repeat the call at that time with heldBefore set.
MethodResult DemoMethods::call(const ServerMethod &method, const MethodArguments &args, const CallContext &context)
{
    for (const Entry &e : kHandlers) {
        if (e.name != method.name)
            continue;
        // A password is checked only once the throttle lets the attempt through; a held
        // attempt holds no worker, only its connection.
        if (e.signsIn && !context.heldBefore) {
            // Skipped for a call that was held before: its wait is over, and asking again could
            // hold it a second time.
            const auto admission =
                m_throttle.admit(args.text(0), context.clientAddress, std::chrono::steady_clock::now());
            if (admission.kind != SignInThrottle::Admission::Now) {
                const auto wait = admission.at - std::chrono::steady_clock::now();
                const std::string failures = std::to_string(admission.loginFailures) + " failures for the login, "
                                             + std::to_string(admission.addressFailures) + " from the address";
                // Refusals are counted, and told once a minute per login (see logRefusals).
                if (admission.kind == SignInThrottle::Admission::Refused)
                    throw MethodError("Trop de tentatives de connexion : réessayez dans " + seconds(wait) + " s.");
                logLine("sign-in for " + quoted(args.text(0)) + " from " + std::string(context.clientAddress) + " held "
                        + seconds(wait) + " s (" + failures + ")");
                // The password has not been looked at yet, so this attempt has neither been
                // recorded nor changed the session.
                return {{}, admission.at};
            }
        }
        return {(this->*e.handler)(args, context), std::nullopt};
    }
    // Reached only when no entry has the name.
    throw MethodError(std::string(kServerClass) + "." + method.name + " is not provided by the demo server");
}

// The one place where a password is compared and a session signed in. An empty result stands for
// both an unknown login and a wrong password, so callers cannot tell the client which it was.
std::string DemoMethods::checkPassword(const std::string &login, const std::string &password,
                                       const CallContext &context)
{
    const auto account = m_database.findLogin(login);
    std::string ctNum;
    // An unknown login spends the time of a check too, so that a quick answer does not reveal
    // which logins exist.
    if (!account)
        PasswordHash::spendCheckTime(password);
    else if (PasswordHash::matches(password, account->passwordHash))
        ctNum = account->ctNum;
    // Successes are recorded as well as failures, under the same login and address that admit() is
    // asked about.
    m_throttle.record(login, context.clientAddress, !ctNum.empty(), std::chrono::steady_clock::now());
    // A failed attempt leaves the session as it was, as the client keeps its state then.
    if (!ctNum.empty())
        context.sessions.signIn(context.session, {ctNum, ctNum == kGuestAccount});
    return ctNum;
}

// The client names the account in its arguments, so the name alone proves nothing: without this
// comparison a signed-in session could read another customer's prices or addresses. The comparison
// is exact, so "clt001" is refused in a session of CLT001.
void DemoMethods::requireAccount(const std::string &ctNum, const CallContext &context) const
{
    const auto account = context.sessions.account(context.session);
    if (!account)
        throw SessionNotSignedIn();
    if (account->ctNum != ctNum)
        throw MethodError("Le compte " + ctNum + " n'est pas celui avec lequel cette session s'est connectée.");
}

// The record goes out only when the password matches, with MDP holding the password as
// typed: the client's own comparison then passes, and no stored password ever leaves.
std::vector<MethodOutput> DemoMethods::signIn(const MethodArguments &args, const CallContext &context)
{
    // After a failed check ctNum is empty and customerRecord finds no row: the client gets a
    // dataset without rows rather than an error.
    const std::string ctNum = checkPassword(args.text(0), args.text(1), context);
    return {dataSets(m_database.customerRecord(ctNum, args.text(1)))};
}

// Gives the account number as a JSON string, empty when the check failed.
std::vector<MethodOutput> DemoMethods::checkClientLogin(const MethodArguments &args, const CallContext &context)
{
    return {MethodOutput::json(json::Value(checkPassword(args.text(0), args.text(1), context)))};
}

// The same check reduced to true or false; a match signs the session in here too.
std::vector<MethodOutput> DemoMethods::doUserLogin(const MethodArguments &args, const CallContext &context)
{
    return {MethodOutput::json(json::Value(!checkPassword(args.text(0), args.text(1), context).empty()))};
}

// Kept encoded until anything in the database changes.
std::vector<MethodOutput> DemoMethods::catalogue(const MethodArguments &args, const CallContext &context)
{
    const std::string &ctNum = args.text(0);
    // Comes before the cache lookup, since a cached reply would otherwise go out to a session of
    // another account.
    requireAccount(ctNum, context);
    const auto criteria = CategoryCriteria::parse(args.text(1));
    if (!criteria)
        throw MethodError("Article criteria refused: the demo server accepts only \"and (F_Article.CL_No1 in (n,...))\""
                          " and \"and (F_Article.CL_No1 not in (n,...))\" with whole numbers");
    // Read before the query on purpose. If the data changes in between, newer text is kept under
    // the older version and merely built again next time; read afterwards, old text could be kept
    // as current.
    const std::int64_t version = m_database.dataVersion();
    // Prices depend on the customer, so the account is part of the key: CLT001 with families 4 and
    // 7 gives "CLT001", a line break, then "+4,7,".
    const std::string key = ctNum + '\n' + criteriaKey(*criteria);
    // No lock is held from here to keep(), so two calls that miss together each run the query.
    CatalogueReplyCache::Text list = m_catalogueReplies.find(key, version);
    if (!list) {
        list = std::make_shared<const std::string>(m_database.catalogue(ctNum, *criteria));
        m_catalogueReplies.keep(key, version, list);
    }
    return {{std::move(list), true, false}};
}

// Asks for no account: article() returns list prices only, with the purchase price set to 0.
std::vector<MethodOutput> DemoMethods::findArticle(const MethodArguments &args, const CallContext &)
{
    return {dataSets(m_database.article(args.text(0)))};
}

// Photos are found by article reference in the database; the name is never a path.
std::vector<MethodOutput> DemoMethods::photo(const MethodArguments &args, const CallContext &)
{
    // An article without a picture, or an unknown one, gives size 0 and an empty stream rather
    // than an error.
    auto bytes = std::make_shared<const std::string>(m_database.photo(args.text(0)).value_or(std::string()));
    // Taken while bytes still holds the text, as the pointer is moved into the second output
    // below.
    const auto size = std::int64_t(bytes->size());
    return {MethodOutput::json(json::Value(size)), {std::move(bytes), true, true}};
}

std::vector<MethodOutput> DemoMethods::deliveryAddresses(const MethodArguments &args, const CallContext &context)
{
    // Parameters are read before the method runs, as on a real server.
    const std::int64_t liNo = args.integer(0), doExpedit = args.integer(1);
    // The third argument is the account, and it must be the session's own before any address is
    // read.
    requireAccount(args.text(2), context);
    return {dataSets(m_database.deliveryAddresses(liNo, doExpedit, args.text(2)))};
}

// Only a signed-in customer sends, and only to the account's sales contact or to the
// order desk: the server relays nothing else.
std::vector<MethodOutput> DemoMethods::emailSmtp(const MethodArguments &args, const CallContext &context)
{
    // The sender's account comes from the session, not from an argument, so the client cannot send
    // in another customer's name.
    const auto account = context.sessions.account(context.session);
    if (!account)
        throw SessionNotSignedIn();
    if (account->guest)
        throw MethodError("Le compte invité n'envoie pas de commande : connectez-vous avec votre compte client.");
    const MailMessage mail{args.text(0), args.text(1), args.text(2), args.text(3), account->ctNum};
    // The size is tested first, so an oversized document is refused before problem() examines the
    // message.
    if (mail.html.size() > m_settings.maxOrderBytes)
        throw MethodError("Bon de commande trop volumineux : " + std::to_string(mail.html.size()) + " octets pour "
                          + std::to_string(m_settings.maxOrderBytes) + " au plus.");
    if (const auto problem = mail.problem()) {
        logLine("mail of " + account->ctNum + " refused: malformed");
        throw MethodError(*problem);
    }
    std::vector<std::string> allowed = m_database.salesContacts(account->ctNum);
    // Added for every account, so that a customer without a sales contact can still order.
    allowed.push_back(m_settings.orderFallbackRecipient);
    const auto isRecipient = [&](const std::string &a) {
        // strcasecmp stops at a NUL byte, so the lengths are compared too: otherwise an allowed
        // address followed by NUL and more text would match. The whole field must equal one
        // allowed address, letter case aside.
        return a.size() == mail.to.size() && strcasecmp(a.c_str(), mail.to.c_str()) == 0;
    };
    if (std::none_of(allowed.begin(), allowed.end(), isRecipient)) {
        logLine("mail of " + account->ctNum
                + " refused: its recipient is neither the account's sales contact nor the "
                  "order desk");
        throw MethodError("Destinataire refusé : une commande va au commercial du compte ou à "
                          + m_settings.orderFallbackRecipient + ".");
    }
    // The subject names the account the order is for: it must be this session's.
    for (const std::string &other : m_database.accountNumbersIn(mail.subject))
        if (strcasecmp(other.c_str(), account->ctNum.c_str()) != 0) {
            // The first foreign account ends the call. A subject that names no account, or only
            // the session's own in any letter case, passes.
            logLine("mail of " + account->ctNum + " refused: its subject names the account " + other);
            throw MethodError("Objet refusé : il nomme le compte " + other + ", qui n'est pas celui de la session ("
                              + account->ctNum + "). Reconnectez-vous avec le compte de la commande.");
        }
    // Everything that can refuse the mail here comes before this line; what follows only turns the
    // outcome into an answer.
    const MailOutbox::Result sent = m_outbox.send(mail);
    const MailOutbox::Limits &limits = m_outbox.limits();
    // Outcomes the customer can act on become messages, with the limit or the waiting time where
    // there is one. Refused and Failed break out of the switch and answer false, without a reason.
    switch (sent.outcome) {
    case MailOutbox::Outcome::Sent: return {MethodOutput::json(json::Value(true))};
    case MailOutbox::Outcome::OutboxFull:
        throw MethodError("La boîte d'envoi du serveur est pleine : la commande n'est pas partie. "
                          "Prévenez votre commercial.");
    case MailOutbox::Outcome::AccountShareFull:
        throw MethodError("La part de la boîte d'envoi réservée à ce compte (" + megabytes(limits.accountShareBytes)
                          + ") est pleine : la commande n'est pas partie. Prévenez votre commercial.");
    case MailOutbox::Outcome::TooManyOrders:
        throw MethodError("Trop de commandes envoyées par ce compte en une minute ("
                          + std::to_string(limits.rate.ordersPerMinute) + " au plus) : réessayez dans "
                          + seconds(sent.retryAfter) + " s.");
    case MailOutbox::Outcome::DayVolumeReached:
        throw MethodError("Ce compte a envoyé en 24 heures les " + megabytes(limits.rate.bytesPerDay)
                          + " de commandes permis : réessayez dans " + wholeMinutes(sent.retryAfter)
                          + " min ou prévenez votre commercial.");
    case MailOutbox::Outcome::Refused:
    case MailOutbox::Outcome::Failed: break;
    }
    return {MethodOutput::json(json::Value(false))};
}

// Needs no sign-in, like reverseString.
std::vector<MethodOutput> DemoMethods::echoString(const MethodArguments &args, const CallContext &)
{
    return {MethodOutput::json(json::Value(args.text(0)))};
}

// Reversed by characters, so that the text stays valid UTF-8.
std::vector<MethodOutput> DemoMethods::reverseString(const MethodArguments &args, const CallContext &)
{
    // Works on UTF-16 units, where a character outside the basic plane takes two: a high
    // surrogate, then a low one.
    const QString text = QString::fromStdString(args.text(0));
    QString reversed;
    reversed.reserve(text.size());
    for (qsizetype i = text.size(); i > 0;) {
        // Walks back from the end and keeps a surrogate pair together. For "a" followed by one
        // emoji there are three units: i = 3 finds the pair and copies units 1 and 2, then i = 1
        // copies "a". Testing i >= 2 first keeps text[i - 2] within the text. A combining accent
        // is a character of its own here, so it ends up before its letter.
        const qsizetype start = i >= 2 && text[i - 1].isLowSurrogate() && text[i - 2].isHighSurrogate() ? i - 2 : i - 1;
        reversed += QStringView(text).mid(start, i - start);
        i = start;
    }
    return {MethodOutput::json(json::Value(reversed.toStdString()))};
}

} // namespace solbargo::demo
