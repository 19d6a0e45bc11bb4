#pragma once

#include "catalogue/ArticlePhoto.h"

#include <QObject>

namespace solbargo {

class PhotoCache;
class RemoteCalls;

// Articles' photos fetched in the background for whichever page asked. Each photo received is
// kept in the cache, and the one kept is handed over when the server cannot be reached.
class ArticlePhotos final : public QObject {
    Q_OBJECT

public:
    explicit ArticlePhotos(RemoteCalls &calls, QObject *parent = nullptr);

    // Where photos are kept; none keeps nothing.
    void setCache(PhotoCache *cache) { m_cache = cache; }
    void fetch(const QString &reference);

signals:
    // The photo of that reference, or no photo when the call failed and none was kept.
    void arrived(const QString &reference, const ArticlePhoto &photo);

private:
    RemoteCalls &m_calls;
    PhotoCache *m_cache = nullptr;
};

} // namespace solbargo
