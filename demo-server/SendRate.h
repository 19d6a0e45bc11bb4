#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>

namespace solbargo::demo {

// What each account has sent lately, against its allowance: so many orders a minute and so
// many bytes of mail a day, over sliding windows. Times are passed in, so that the rule can
// be tested without waiting. Not thread-safe: its owner holds a lock.
class SendRate {
public:
    using Clock = std::chrono::system_clock;

    struct Allowance {
        int ordersPerMinute = 30;
        std::int64_t bytesPerDay = std::int64_t(64) << 20;
    };
    struct Verdict {
        enum Kind { Allowed, TooManyOrders, TooManyBytes } kind = Allowed;
        Clock::duration wait{}; // until the mail would be allowed
    };

    explicit SendRate(Allowance allowance) : m_allowance(allowance) { }

    // Whether a mail of `bytes` from the account is allowed at `now`; when it is, it counts.
    Verdict take(const std::string &account, std::int64_t bytes, Clock::time_point now);
    // Counts a mail already sent (one found in the outbox at start), or takes back one that
    // was counted and then not sent.
    void add(const std::string &account, std::int64_t bytes, Clock::time_point at);
    void takeBack(const std::string &account, std::int64_t bytes, Clock::time_point at);

    const Allowance &allowance() const { return m_allowance; }

private:
    struct Sent {
        Clock::time_point at;
        std::int64_t bytes;
    };
    struct History {
        std::deque<Sent> sent; // oldest first, the last day's
        std::int64_t bytes = 0;
    };
    void forgetOld(History &history, Clock::time_point now) const;

    const Allowance m_allowance;
    std::unordered_map<std::string, History> m_accounts;
};

} // namespace solbargo::demo
