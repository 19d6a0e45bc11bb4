#pragma once

#include "MailMessage.h"

#include <QString>

#include <atomic>
#include <string>

namespace solbargo::demo {

// Where order mails go: one .eml file each in the outbox folder, and through an SMTP relay
// when one is configured.
class MailOutbox {
public:
    // `smtpUrl` as libcurl takes it (smtp://host:25, smtps://user:password@host:465); empty
    // for no relay.
    MailOutbox(QString folder, std::string smtpUrl);

    // True once the mail is written (and relayed, with a relay). False when it is refused
    // or the relay fails; a mail the relay refused leaves no file behind.
    bool send(const MailMessage &mail);

private:
    bool relay(const MailMessage &mail, const std::string &mime) const;

    QString m_folder;
    std::string m_smtpUrl;
    std::atomic<unsigned> m_sequence{0};
};

} // namespace solbargo::demo
