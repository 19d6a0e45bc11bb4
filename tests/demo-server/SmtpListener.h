#pragma once

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace solbargo::demo::test {

// A minimal SMTP server on 127.0.0.1 and a free port, for the relay tests: it takes every
// mail and records the envelope and the data.
class SmtpListener {
public:
    struct Mail {
        std::string from, to, data;
    };

    SmtpListener();
    ~SmtpListener();
    int port() const { return m_port; }
    std::vector<Mail> mails() const;

private:
    void serve(int socket);

    int m_listener = -1;
    int m_port = 0;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::vector<Mail> m_mails;
};

} // namespace solbargo::demo::test
