/*
 * Decides when a sign-in attempt may be checked, from failure records kept per login and per
 * address. The caller asks admit() before checking an attempt and reports the outcome to record();
 * failures reported there push the next slot back, and admit() hands out and reserves those slots.
 * Refused attempts are tallied separately until refusalSummaries() turns them into log lines and
 * clears them. The three public methods take the mutex, and the private helpers rely on it being
 * held.
 */
#include "SignInThrottle.h"

#include "server/json/JsonValue.h"

#include <algorithm>
#include <tuple>

namespace solbargo::demo {
namespace {

// Past this many tracked logins or addresses, stale ones are forgotten; new ones beyond it
// are not tracked (the address still is).
constexpr std::size_t kMaxTracked = 100'000;
// Refusals are told per login for so many logins; beyond, under one line for the others.
constexpr std::size_t kMaxRefusalLines = 1'000;
constexpr std::size_t kMaxCountedAddresses = 1'000;
constexpr auto kRefusalPeriod = std::chrono::minutes(1);
const std::string kOtherLogins = "\x01others";

// Folds only ASCII letters, whatever the locale; other bytes stay as they are. Logins that differ
// only in ASCII case share one record.
std::string loginKey(std::string_view login)
{
    std::string key(login);
    for (char &c : key)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return key;
}

} // namespace

SignInThrottle::SignInThrottle(Settings settings) : m_settings(settings)
{
}

std::chrono::milliseconds SignInThrottle::delayAfter(const Policy &policy, int failures) const
{
    // The cap of 30 keeps the shift in range however many failures pile up. With 5 free failures,
    // a first delay of 1 s and a ceiling of 16 s, the 5th failure gives 1 s, the 7th 4 s and the
    // 10th 16 s instead of 32 s.
    const int doublings = std::min(failures - policy.freeFailures, 30);
    if (doublings < 0)
        return std::chrono::milliseconds(0);
    return std::min(policy.maxDelay, policy.firstDelay * (std::int64_t{1} << doublings));
}

SignInThrottle::Record *SignInThrottle::find(std::unordered_map<std::string, Record> &records, const std::string &name,
                                             Clock::time_point now)
{
    const auto it = records.find(name);
    if (it == records.end())
        return nullptr;
    // Old failures are forgiven once no slot is pending.
    if (now - it->second.lastFailure > m_settings.forgetAfter && it->second.nextSlot <= now) {
        records.erase(it);
        return nullptr;
    }
    return &it->second;
}

SignInThrottle::Record *SignInThrottle::findOrAdd(std::unordered_map<std::string, Record> &records,
                                                  const std::string &name, Clock::time_point now)
{
    if (Record *r = find(records, name, now))
        return r;
    // A full table yields null instead of growing; names already tracked are still found above.
    if (records.size() >= kMaxTracked)
        return nullptr;
    return &records[name];
}

void SignInThrottle::forgetOld(Clock::time_point now)
{
    // Normally sweeps at most once a minute, but on each call while either table is full, to make
    // room as soon as records go stale.
    if (now - m_lastSweep < std::chrono::minutes(1) && m_logins.size() < kMaxTracked
        && m_addresses.size() < kMaxTracked)
        return;
    m_lastSweep = now;
    for (auto *records : {&m_logins, &m_addresses})
        std::erase_if(*records, [&](const auto &entry) {
            return now - entry.second.lastFailure > m_settings.forgetAfter && entry.second.nextSlot <= now;
        });
}

SignInThrottle::Admission SignInThrottle::admit(std::string_view login, std::string_view address, Clock::time_point now)
{
    std::lock_guard lock(m_mutex);
    forgetOld(now);
    const std::string key = loginKey(login);
    // Uses find(), not findOrAdd(): asking creates no record, only a failure does.
    Record *byLogin = find(m_logins, key, now);
    Record *byAddress = find(m_addresses, std::string(address), now);
    const auto throttled = [](Record *r, const Policy &p) { return r && r->failures >= p.freeFailures; };
    // An address that has not failed is not held by the login's failures, which others made.
    const bool addressFailed = byAddress && byAddress->failures > 0;
    const bool loginThrottled = addressFailed && throttled(byLogin, m_settings.perLogin);
    const bool addressThrottled = throttled(byAddress, m_settings.perAddress);

    Admission admission{Admission::Now, now, byLogin ? byLogin->failures : 0, byAddress ? byAddress->failures : 0};
    if (loginThrottled)
        admission.at = std::max(admission.at, byLogin->nextSlot);
    if (addressThrottled)
        admission.at = std::max(admission.at, byAddress->nextSlot);
    // A refusal returns before any slot is taken, so refused attempts don't push the queue further
    // out. Example with the default settings: a login with 9 failures has its slot 16 s ahead. An
    // attempt from an address that has failed gets that slot and moves the next to 32 s; another
    // one right then would exceed the 20 s wait and is refused.
    if (admission.at - now > m_settings.maxWait) {
        admission.kind = Admission::Refused;
        countRefusal(key, address, admission.loginFailures, now);
        return admission;
    }
    // The slot is taken: the next attempt comes one delay later.
    if (loginThrottled)
        byLogin->nextSlot = admission.at + delayAfter(m_settings.perLogin, byLogin->failures);
    if (addressThrottled)
        byAddress->nextSlot = admission.at + delayAfter(m_settings.perAddress, byAddress->failures);
    if (admission.at > now)
        admission.kind = Admission::Later;
    return admission;
}

void SignInThrottle::countRefusal(const std::string &login, std::string_view address, int loginFailures,
                                  Clock::time_point now)
{
    auto it = m_refusals.find(login);
    // Once the table holds 1,000 entries, new logins share one common entry, so it never grows
    // past 1,001.
    if (it == m_refusals.end())
        it = m_refusals.try_emplace(m_refusals.size() < kMaxRefusalLines ? login : kOtherLogins).first;
    Refusals &r = it->second;
    if (r.count == 0)
        r.since = now;
    ++r.count;
    r.loginFailures = std::max(r.loginFailures, loginFailures);
    if (r.addresses.size() < kMaxCountedAddresses)
        r.addresses.emplace(address);
}

std::vector<std::string> SignInThrottle::refusalSummaries(Clock::time_point now, bool unfinished)
{
    std::lock_guard lock(m_mutex);
    std::vector<std::string> lines;
    for (auto it = m_refusals.begin(); it != m_refusals.end();) {
        const Refusals &r = it->second;
        // The period runs from the first refusal counted in the entry, so a login still being
        // refused gets a line about once a minute at most, unless `unfinished` asks for all of
        // them.
        if (now - r.since < kRefusalPeriod && !unfinished) {
            ++it;
            continue;
        }
        std::string login;
        json::writeString(login, std::string_view(it->first).substr(0, 64));
        const std::string seconds =
            std::to_string(std::chrono::duration_cast<std::chrono::seconds>(now - r.since).count());
        lines.push_back("sign-in " + (it->first == kOtherLogins ? std::string("for other logins") : "for " + login)
                        + ": " + std::to_string(r.count) + " attempts refused in the last " + seconds + " s, from "
                        + std::to_string(r.addresses.size())
                        + (r.addresses.size() == kMaxCountedAddresses ? " or more" : "") + " addresses ("
                        + std::to_string(r.loginFailures) + " failures for the login)");
        // `r` refers into this entry, so it is erased only after the line is built.
        it = m_refusals.erase(it);
    }
    return lines;
}

void SignInThrottle::record(std::string_view login, std::string_view address, bool success, Clock::time_point now)
{
    std::lock_guard lock(m_mutex);
    const std::string key = loginKey(login);
    if (success) {
        // Dropping the record also drops its pending slot. The address keeps its failures, so one
        // valid account doesn't reset guessing at others.
        m_logins.erase(key);
        return;
    }
    for (auto [records, policy, name] : {std::tuple{&m_logins, &m_settings.perLogin, key},
                                         std::tuple{&m_addresses, &m_settings.perAddress, std::string(address)}}) {
        Record *r = findOrAdd(*records, name, now);
        // Only the full table is skipped; the failure can still count in the other one.
        if (!r)
            continue;
        ++r->failures;
        r->lastFailure = now;
        // The maximum keeps slots that admit() has already reserved further ahead; a plain
        // assignment could pull the next attempt in front of them.
        r->nextSlot = std::max(r->nextSlot, now + delayAfter(*policy, r->failures));
    }
}

} // namespace solbargo::demo
