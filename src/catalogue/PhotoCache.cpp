/*
 * Maps each reference to a file and keeps an index of those files in memory. put() and get() both
 * start with load(), which reads the folder once, on first use. m_used is the sum of the indexed
 * sizes and has to change with each insertion into or removal from m_entries. m_clock hands out
 * growing numbers, and evictBeyond() deletes files from the lowest number upward.
 */
#include "catalogue/PhotoCache.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>
#include <vector>

namespace solbargo {

namespace {

// The digest gives a name of fixed length made of hex digits, so a reference holding slashes still
// yields a valid file name. load() finds the files by the suffix.
QString fileNameOf(const QString &reference)
{
    return QString::fromLatin1(QCryptographicHash::hash(reference.toUtf8(), QCryptographicHash::Sha256).toHex())
           + QStringLiteral(".photo");
}

} // namespace

PhotoCache::PhotoCache(QString folder, qint64 budgetBytes) : m_folder(std::move(folder)), m_budget(budgetBytes)
{
}

QString PhotoCache::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/photos");
}

QString PhotoCache::pathOf(const QString &name) const
{
    return m_folder + u'/' + name;
}

void PhotoCache::load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    QDir().mkpath(m_folder);
    // Oldest first, so that the clock gives the most recent the largest use.
    const QFileInfoList files =
        QDir(m_folder).entryInfoList({QStringLiteral("*.photo")}, QDir::Files, QDir::Time | QDir::Reversed);
    for (const QFileInfo &file : files) {
        m_entries.insert(file.fileName(), {file.size(), ++m_clock});
        m_used += file.size();
    }
    // The folder may hold more than the budget, for instance when the budget is smaller than in
    // the run before.
    evictBeyond(m_budget);
}

void PhotoCache::put(const QString &reference, const QByteArray &bytes)
{
    load();
    // This also keeps the budget passed to evictBeyond() below from going negative.
    if (bytes.size() > m_budget)
        return;
    const QString name = fileNameOf(reference);
    if (const auto found = m_entries.constFind(name); found != m_entries.cend()) {
        // The old size leaves the total first, so that a replaced photo is not counted twice.
        m_used -= found->size;
        m_entries.erase(found);
    }
    // Room is made before writing: with a budget of 100, 90 used and 30 to come, files go until at
    // most 70 are used.
    evictBeyond(m_budget - bytes.size());
    // QSaveFile puts the content under its final name only at commit(), so a failed write leaves
    // no half-written photo there.
    QSaveFile file(pathOf(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        qWarning("keeping a photo: %s", qPrintable(file.errorString()));
        return;
    }
    m_entries.insert(name, {bytes.size(), ++m_clock});
    m_used += bytes.size();
}

std::optional<QByteArray> PhotoCache::get(const QString &reference)
{
    load();
    const QString name = fileNameOf(reference);
    const auto found = m_entries.find(name);
    if (found == m_entries.end())
        return std::nullopt;
    QFile file(pathOf(name));
    if (!file.open(QIODevice::ReadWrite)) {
        m_used -= found->size;
        m_entries.erase(found);
        return std::nullopt;
    }
    found->lastUse = ++m_clock;
    // The next start orders the files by their time of change, which a write sets and a
    // read sets here: one clock for both.
    file.setFileTime(QDateTime::currentDateTime(), QFileDevice::FileModificationTime);
    return file.readAll();
}

void PhotoCache::evictBeyond(qint64 budget)
{
    if (m_used <= budget)
        return;
    // The order is copied out first, since the loop below removes entries from m_entries. Pairs
    // sort by lastUse, and m_clock gives each entry a different one.
    std::vector<std::pair<quint64, QString>> byUse;
    byUse.reserve(std::size_t(m_entries.size()));
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it)
        byUse.emplace_back(it->lastUse, it.key());
    std::sort(byUse.begin(), byUse.end());
    for (const auto &[use, name] : byUse) {
        if (m_used <= budget)
            break;
        QFile::remove(pathOf(name));
        m_used -= m_entries.take(name).size;
    }
}

} // namespace solbargo
