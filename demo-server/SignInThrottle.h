#pragma once

#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace solbargo::demo {

// Slows password guessing down, per login and per client address: after a few failed
// sign-ins, each further attempt waits for a slot, and the slots grow apart with every
// failure (1 s, 2 s, 4 s... up to a ceiling). An attempt whose slot is too far off is
// refused at once. Other logins and addresses are not slowed. Times are passed in, so
// that the rule can be tested without waiting.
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

private:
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
    Clock::time_point m_lastSweep{};
};

} // namespace solbargo::demo
