#pragma once

#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace solbargo::demo {

// Slows password guessing down, per login and per client address: after a few failed
// sign-ins, each further attempt waits for a slot, and the slots grow apart with every
// failure (1 s, 2 s, 4 s... up to a ceiling). An attempt whose slot is too far off is
// refused at once. A login's slots bind only the addresses that have failed: an address
// that has not is never held or refused for what others did, so nobody can keep a user out
// by guessing at the user's login. Refusals are counted and told as one line per login and
// minute. Times are passed in, so that the rule can be tested without waiting.
class SignInThrottle {
public:
    using Clock = std::chrono::steady_clock;

    struct Policy {
        int freeFailures; // failures before attempts wait
        std::chrono::milliseconds firstDelay;
        std::chrono::milliseconds maxDelay;
    };
    struct Settings {
        Policy perLogin{5, std::chrono::seconds(1), std::chrono::seconds(16)};
        Policy perAddress{20, std::chrono::seconds(1), std::chrono::seconds(16)};
        std::chrono::milliseconds maxWait{std::chrono::seconds(20)}; // refused beyond
        std::chrono::milliseconds forgetAfter{std::chrono::minutes(15)}; // failures this old no longer count
    };

    struct Admission {
        enum Kind { Now, Later, Refused } kind;
        Clock::time_point at; // when the attempt may be checked (Later), or could have been (Refused)
        int loginFailures; // failures counted so far, for the log
        int addressFailures;
    };

    explicit SignInThrottle(Settings settings);

    // Whether an attempt arriving now may be checked, and when. A Later slot is reserved:
    // the attempt is checked at that time without asking again.
    Admission admit(std::string_view login, std::string_view address, Clock::time_point now);
    // The outcome of a checked attempt. Success clears the login's failures, not the address's.
    void record(std::string_view login, std::string_view address, bool success, Clock::time_point now);

    // A line for each login whose refusals began a minute or more before `now` (or at all,
    // with `unfinished`), with how many attempts were refused and from how many addresses;
    // those counts start again.
    std::vector<std::string> refusalSummaries(Clock::time_point now, bool unfinished = false);

private:
    struct Refusals {
        Clock::time_point since;
        long count = 0;
        std::unordered_set<std::string> addresses; // up to kMaxCountedAddresses
        int loginFailures = 0;
    };
    void countRefusal(const std::string &login, std::string_view address, int loginFailures, Clock::time_point now);

    struct Record {
        int failures = 0;
        Clock::time_point nextSlot{};
        Clock::time_point lastFailure{};
    };
    Record *find(std::unordered_map<std::string, Record> &records, const std::string &name, Clock::time_point now);
    Record *findOrAdd(std::unordered_map<std::string, Record> &records, const std::string &name, Clock::time_point now);
    std::chrono::milliseconds delayAfter(const Policy &policy, int failures) const;
    void forgetOld(Clock::time_point now);

    const Settings m_settings;
    std::mutex m_mutex;
    std::unordered_map<std::string, Record> m_logins; // lower-case logins, as they match
    std::unordered_map<std::string, Record> m_addresses;
    std::unordered_map<std::string, Refusals> m_refusals; // by login
    Clock::time_point m_lastSweep{};
};

} // namespace solbargo::demo
