#pragma once

#include "MailMessage.h"
#include "SendRate.h"

#include <QString>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace solbargo::demo {

// Where order mails go: one .eml file each in the outbox folder (readable by its owner
// only), and through an SMTP relay when one is configured. The folder holds at most
// `quotaBytes` of mails, and the mails of one account at most its share of it; an account
// sends at most so many orders a minute and so many bytes a day. One customer filling the
// outbox or sending without end leaves every other account's orders untouched.
class MailOutbox {
public:
    struct Limits {
        std::int64_t quotaBytes = std::int64_t(1) << 30;
        std::int64_t accountShareBytes = std::int64_t(128) << 20;
        SendRate::Allowance rate;
    };

    enum class Outcome {
        Sent,
        Refused, // the addresses or header fields are not acceptable
        Failed, // not written, or the relay failed: nothing is kept
        OutboxFull, // the quota is reached
        AccountShareFull, // the account's mails fill its share of the outbox
        TooManyOrders, // the account sent its orders of the minute
        DayVolumeReached, // the account sent its bytes of the day
    };
    struct Result {
        Outcome outcome;
        std::chrono::seconds retryAfter{0}; // for the last two
    };

    // `smtpUrl` as libcurl takes it (smtp://host:25, smtps://user:password@host:465); empty
    // for no relay. The mails already in the folder count against the quota, the shares and
    // the day's allowances.
    MailOutbox(QString folder, std::string smtpUrl, Limits limits);

    // Sends a mail of the account it names (mail.account).
    Result send(const MailMessage &mail);

    const Limits &limits() const { return m_limits; }

private:
    bool relay(const MailMessage &mail, const std::string &mime) const;
    // Takes room for a mail of `bytes` of the account; the outcome says why not.
    Result reserve(const std::string &account, std::int64_t bytes, SendRate::Clock::time_point now);
    void release(const std::string &account, std::int64_t bytes, SendRate::Clock::time_point at);
    // Counts the folder's mails again (they may have been taken out): all of them, and each
    // account's, by the account their header names. At most every few seconds.
    void recount(bool atStart = false);

    QString m_folder;
    std::string m_smtpUrl;
    const Limits m_limits;
    std::mutex m_usedMutex;
    std::int64_t m_used = 0;
    std::unordered_map<std::string, std::int64_t> m_usedByAccount;
    std::chrono::steady_clock::time_point m_lastCount{};
    SendRate m_rate;
    std::atomic<unsigned> m_sequence{0};
};

} // namespace solbargo::demo
