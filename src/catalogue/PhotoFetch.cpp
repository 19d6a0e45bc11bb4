#include "catalogue/PhotoFetch.h"

#include "catalogue/PhotoCache.h"
#include "server/proxy/RemoteCalls.h"
#include "server/wire/Failure.h"

namespace solbargo {

namespace {

// Lets the request's failures through, so that a call made in the background can open a
// lost session again and ask once more.
ArticlePhoto requestArticlePhoto(TServerMethods1Client &proxy, const QString &reference)
{
    ArticlePhoto photo;
    photo.bytes = proxy.GetPhoto(reference, photo.size);
    if (photo.size != 0)
        photo.picture = QImage::fromData(photo.bytes);
    return photo;
}

} // namespace

ArticlePhoto fetchArticlePhoto(TServerMethods1Client &proxy, const QString &reference)
{
    try {
        return requestArticlePhoto(proxy, reference);
    } catch (...) {
        // A missing photo is not worth a message: the list simply shows none.
        return {};
    }
}

void fetchArticlePhotoLater(RemoteCalls &calls, QObject *context, const QString &reference,
                            std::function<void(const ArticlePhoto &)> done, PhotoCache *cache)
{
    calls.run(
        context, [reference](TServerMethods1Client &proxy) { return requestArticlePhoto(proxy, reference); },
        // Whatever failed, the outcome holds no photo, unless one was kept.
        [reference, done = std::move(done), cache](RemoteOutcome<ArticlePhoto> &outcome) {
            if (cache && !outcome.result.picture.isNull())
                cache->put(reference, outcome.result.bytes);
            if (cache && outcome.failure && isUnreachable(outcome.failure)) {
                if (std::optional<QByteArray> kept = cache->get(reference)) {
                    outcome.result.size = kept->size();
                    outcome.result.picture = QImage::fromData(*kept);
                    outcome.result.bytes = std::move(*kept);
                }
            }
            done(outcome.result);
        });
}

} // namespace solbargo
