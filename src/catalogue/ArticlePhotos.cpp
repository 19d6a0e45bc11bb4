/*
 * Hands each photo request to the background fetch with the cache set at that moment, and
 * announces the outcome under its reference.
 */
#include "catalogue/ArticlePhotos.h"

#include "catalogue/PhotoFetch.h"

namespace solbargo {

ArticlePhotos::ArticlePhotos(RemoteCalls &calls, QObject *parent) : QObject(parent), m_calls(calls)
{
}

void ArticlePhotos::fetch(const QString &reference)
{
    fetchArticlePhotoLater(
        m_calls, this, reference, [this, reference](const ArticlePhoto &photo) { emit arrived(reference, photo); },
        m_cache);
}

} // namespace solbargo
