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

std::size_t readUpload(char *buffer, std::size_t size, std::size_t count, void *user)
{
    auto *upload = static_cast<Upload *>(user);
    const std::size_t n = std::min(size * count, upload->text.size() - upload->sent);
    std::memcpy(buffer, upload->text.data() + upload->sent, n);
    upload->sent += n;
    return n;
}

} // namespace

MailOutbox::MailOutbox(QString folder, std::string smtpUrl, std::int64_t quotaBytes)
    : m_folder(std::move(folder)), m_smtpUrl(std::move(smtpUrl)), m_quota(quotaBytes)
{
    if (!QDir().mkpath(m_folder))
        throw std::runtime_error("cannot create the outbox folder " + m_folder.toStdString());
    // The orders name customers and their prices: the owner alone reads them.
    if (!QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
        throw std::runtime_error("cannot restrict the outbox folder " + m_folder.toStdString() + " to its owner");
    m_used = folderBytes();
}

std::int64_t MailOutbox::folderBytes() const
{
    std::int64_t total = 0;
    for (const QFileInfo &file : QDir(m_folder).entryInfoList({QStringLiteral("*.eml")}, QDir::Files))
        total += file.size();
    return total;
}

bool MailOutbox::reserve(std::int64_t bytes)
{
    std::lock_guard lock(m_usedMutex);
    // Mails taken out of the folder since free their room: count again before refusing.
    if (m_used + bytes > m_quota)
        m_used = folderBytes();
    if (m_used + bytes > m_quota)
        return false;
    m_used += bytes;
    return true;
}

void MailOutbox::release(std::int64_t bytes)
{
    std::lock_guard lock(m_usedMutex);
    m_used -= bytes;
}

MailOutbox::Outcome MailOutbox::send(const MailMessage &mail)
{
    if (const auto problem = mail.problem()) {
        logLine("mail refused: " + *problem);
        return Outcome::Refused;
    }
    // The file name comes from the clock, a counter and random digits, never from the request.
    const std::string unique = randomHex(6);
    const QString name = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"))
                         + QStringLiteral("-%1-").arg(++m_sequence) + QString::fromStdString(unique)
                         + QStringLiteral(".eml");
    const std::string mime = mail.toMime(std::time(nullptr), unique + "." + randomHex(8) + "@solbargo-demo.invalid",
                                         "=_solbargo_" + randomHex(12));
    const auto size = std::int64_t(mime.size());
    if (!reserve(size)) {
        logLine("mail refused: the outbox holds its quota of " + std::to_string(m_quota) + " bytes");
        return Outcome::OutboxFull;
    }

    const QString path = QDir(m_folder).filePath(name);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(mime.data(), qint64(mime.size())) != qint64(mime.size())
        || !file.commit()) {
        release(size);
        logLine("mail not written: " + file.errorString().toStdString());
        return Outcome::Failed;
    }
    if (!m_smtpUrl.empty() && !relay(mail, mime)) {
        QFile::remove(path);
        release(size);
        return Outcome::Failed;
    }
    logLine("mail written to the outbox as " + name.toStdString() + (m_smtpUrl.empty() ? "" : " and relayed"));
    return Outcome::Sent;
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
