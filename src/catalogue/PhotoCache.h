#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

namespace solbargo {

// The photos seen before, kept as files in a folder of the user's cache within a budget of
// bytes: when a new photo passes it, the least recently used go first. Files are named by a
// digest of the reference, never by the reference itself.
class PhotoCache {
public:
    PhotoCache(QString folder, qint64 budgetBytes);

    // <the user's cache folder>/photos
    static QString defaultFolder();

    // Keeps the photo's bytes as sent; a photo larger than the whole budget is not kept.
    void put(const QString &reference, const QByteArray &bytes);
    // The photo kept for the reference, now the most recently used; none when not kept.
    std::optional<QByteArray> get(const QString &reference);
    qint64 usedBytes() const { return m_used; }

private:
    struct Entry {
        qint64 size = 0;
        quint64 lastUse = 0; // larger is more recent
    };
    // The files found in the folder, ordered by their modification times.
    void load();
    void evictBeyond(qint64 budget);
    QString pathOf(const QString &name) const;

    QString m_folder;
    qint64 m_budget;
    bool m_loaded = false;
    QHash<QString, Entry> m_entries; // by file name
    qint64 m_used = 0;
    quint64 m_clock = 0;
};

} // namespace solbargo
