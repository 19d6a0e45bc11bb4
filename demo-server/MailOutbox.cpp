#include "MailOutbox.h"

#include "ServerLog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <curl/curl.h>
#include <openssl/rand.h>

#include <cstring>
#include <ctime>
#include <memory>

namespace solbargo::demo {
namespace {

std::string randomHex(int bytes)
{
    unsigned char raw[32];
    if (RAND_bytes(raw, bytes) != 1)
        throw std::runtime_error("no random bytes for a mail name");
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (int i = 0; i < bytes; ++i) {
        hex += digits[raw[i] >> 4];
        hex += digits[raw[i] & 15];
    }
    return hex;
}

struct Upload {
    const std::string &text;
    std::size_t sent = 0;
};

// The account a mail in the outbox names in its header, or "".
std::string mailAccount(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray head = file.read(8192);
    for (const QByteArray &line : head.split('\n')) {
        if (line == "\r" || line.isEmpty())
            break; // the end of the headers
        if (line.startsWith(kAccountHeader))
            return line.mid(qsizetype(std::strlen(kAccountHeader))).trimmed().toStdString();
    }
    return {};
}

std::size_t readUpload(char *buffer, std::size_t size, std::size_t count, void *user)
{
    auto *upload = static_cast<Upload *>(user);
    const std::size_t n = std::min(size * count, upload->text.size() - upload->sent);
    std::memcpy(buffer, upload->text.data() + upload->sent, n);
    upload->sent += n;
    return n;
}

} // namespace

MailOutbox::MailOutbox(QString folder, std::string smtpUrl, Limits limits)
    : m_folder(std::move(folder)), m_smtpUrl(std::move(smtpUrl)), m_limits(limits), m_rate(limits.rate)
{
    if (!QDir().mkpath(m_folder))
        throw std::runtime_error("cannot create the outbox folder " + m_folder.toStdString());
    // The orders name customers and their prices: the owner alone reads them.
    if (!QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
        throw std::runtime_error("cannot restrict the outbox folder " + m_folder.toStdString() + " to its owner");
    recount(true);
}

void MailOutbox::recount(bool atStart)
{
    m_used = 0;
    m_usedByAccount.clear();
    const auto dayAgo = SendRate::Clock::now() - std::chrono::hours(24);
    for (const QFileInfo &file : QDir(m_folder).entryInfoList({QStringLiteral("*.eml")}, QDir::Files)) {
        m_used += file.size();
        const std::string account = mailAccount(file.filePath());
        if (account.empty())
            continue; // written before mails named their account
        m_usedByAccount[account] += file.size();
        const SendRate::Clock::time_point written{std::chrono::milliseconds(file.lastModified().toMSecsSinceEpoch())};
        if (atStart && written > dayAgo)
            m_rate.add(account, file.size(), written);
    }
}

MailOutbox::Result MailOutbox::reserve(const std::string &account, std::int64_t bytes, SendRate::Clock::time_point now)
{
    const auto seconds = [](SendRate::Clock::duration d) { return std::chrono::ceil<std::chrono::seconds>(d); };
    std::lock_guard lock(m_usedMutex);
    // The account's allowance first: past it, nothing else is looked at.
    const SendRate::Verdict verdict = m_rate.take(account, bytes, now);
    if (verdict.kind == SendRate::Verdict::TooManyOrders)
        return {Outcome::TooManyOrders, seconds(verdict.wait)};
    if (verdict.kind == SendRate::Verdict::TooManyBytes)
        return {Outcome::DayVolumeReached, seconds(verdict.wait)};
    // Mails taken out of the folder since free their room: count again before refusing.
    const auto fits = [&] {
        return m_used + bytes <= m_limits.quotaBytes && m_usedByAccount[account] + bytes <= m_limits.accountShareBytes;
    };
    if (!fits())
        recount();
    if (!fits()) {
        m_rate.takeBack(account, bytes, now);
        return {m_used + bytes > m_limits.quotaBytes ? Outcome::OutboxFull : Outcome::AccountShareFull};
    }
    m_used += bytes;
    m_usedByAccount[account] += bytes;
    return {Outcome::Sent};
}

void MailOutbox::release(const std::string &account, std::int64_t bytes, SendRate::Clock::time_point at)
{
    std::lock_guard lock(m_usedMutex);
    m_used -= bytes;
    m_usedByAccount[account] -= bytes;
    m_rate.takeBack(account, bytes, at);
}

MailOutbox::Result MailOutbox::send(const MailMessage &mail)
{
    if (const auto problem = mail.problem()) {
        logLine("mail of " + mail.account + " refused: " + *problem);
        return {Outcome::Refused};
    }
    // The file name comes from the clock, a counter and random digits, never from the request.
    const std::string unique = randomHex(6);
    const QString name = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"))
                         + QStringLiteral("-%1-").arg(++m_sequence) + QString::fromStdString(unique)
                         + QStringLiteral(".eml");
    const std::string mime = mail.toMime(std::time(nullptr), unique + "." + randomHex(8) + "@solbargo-demo.invalid",
                                         "=_solbargo_" + randomHex(12));
    const auto size = std::int64_t(mime.size());
    const auto now = SendRate::Clock::now();
    const Result reserved = reserve(mail.account, size, now);
    switch (reserved.outcome) {
    case Outcome::Sent: break;
    case Outcome::OutboxFull:
        logLine("mail of " + mail.account + " refused: the outbox holds its quota of "
                + std::to_string(m_limits.quotaBytes) + " bytes");
        return reserved;
    case Outcome::AccountShareFull:
        logLine("mail of " + mail.account + " refused: its mails fill the account's share of "
                + std::to_string(m_limits.accountShareBytes) + " bytes of the outbox");
        return reserved;
    default:
        logLine("mail of " + mail.account + " refused: past the account's allowance of "
                + std::to_string(m_limits.rate.ordersPerMinute) + " orders a minute and "
                + std::to_string(m_limits.rate.bytesPerDay) + " bytes a day");
        return reserved;
    }

    const QString path = QDir(m_folder).filePath(name);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(mime.data(), qint64(mime.size())) != qint64(mime.size())
        || !file.commit()) {
        release(mail.account, size, now);
        logLine("mail of " + mail.account + " not written: " + file.errorString().toStdString());
        return {Outcome::Failed};
    }
    if (!m_smtpUrl.empty() && !relay(mail, mime)) {
        QFile::remove(path);
        release(mail.account, size, now);
        return {Outcome::Failed};
    }
    logLine("mail of account " + mail.account + " written to the outbox as " + name.toStdString()
            + (m_smtpUrl.empty() ? "" : " and relayed"));
    return {Outcome::Sent};
}

bool MailOutbox::relay(const MailMessage &mail, const std::string &mime) const
{
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl)
        return false;
    Upload upload{mime};
    curl_slist *recipients = curl_slist_append(nullptr, ("<" + mail.to + ">").c_str());
    const std::string from = "<" + mail.from + ">";
    char error[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl.get(), CURLOPT_URL, m_smtpUrl.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_USE_SSL, long(CURLUSESSL_TRY));
    curl_easy_setopt(curl.get(), CURLOPT_MAIL_FROM, from.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_MAIL_RCPT, recipients);
    curl_easy_setopt(curl.get(), CURLOPT_READFUNCTION, readUpload);
    curl_easy_setopt(curl.get(), CURLOPT_READDATA, &upload);
    curl_easy_setopt(curl.get(), CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT, 10L);
    curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT, 60L);
    curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_ERRORBUFFER, error);
    const CURLcode rc = curl_easy_perform(curl.get());
    curl_slist_free_all(recipients);
    if (rc != CURLE_OK) {
        logLine(std::string("mail relay failed: ") + (error[0] ? error : curl_easy_strerror(rc)));
        return false;
    }
    return true;
}

} // namespace solbargo::demo
