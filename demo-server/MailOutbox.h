#pragma once

#include "MailMessage.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

namespace solbargo::demo {

// Where order mails go: one .eml file each in the outbox folder (readable by its owner
// only), and through an SMTP relay when one is configured. The folder holds at most
// `quotaBytes` of mails.
class MailOutbox {
public:
    enum class Outcome {
        Sent,
        Refused, // the addresses or header fields are not acceptable
        Failed, // not written, or the relay failed: nothing is kept
        OutboxFull, // the quota is reached
    };

    // `smtpUrl` as libcurl takes it (smtp://host:25, smtps://user:password@host:465); empty
    // for no relay.
    MailOutbox(QString folder, std::string smtpUrl, std::int64_t quotaBytes);

    Outcome send(const MailMessage &mail);

private:
    bool relay(const MailMessage &mail, const std::string &mime) const;
    // Takes room for a mail of `bytes`; false when the quota has none left.
    bool reserve(std::int64_t bytes);
    void release(std::int64_t bytes);
    std::int64_t folderBytes() const;

    QString m_folder;
    std::string m_smtpUrl;
    const std::int64_t m_quota;
    std::mutex m_usedMutex;
    std::int64_t m_used = 0;
    std::atomic<unsigned> m_sequence{0};
};

} // namespace solbargo::demo
