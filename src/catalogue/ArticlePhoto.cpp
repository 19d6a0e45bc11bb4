#include "ArticlePhoto.h"

#include "server/proxy/RemoteCalls.h"

namespace solbargo {

namespace {

// Lets the request's failures through, so that a call made in the background can open a
// lost session again and ask once more.
ArticlePhoto requestArticlePhoto(TServerMethods1Client &proxy, const QString &reference)
{
    ArticlePhoto photo;
    const TStream bytes = proxy.GetPhoto(reference, photo.size);
    if (photo.size != 0)
        photo.picture = QImage::fromData(bytes);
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
                            std::function<void(const ArticlePhoto &)> done)
{
    calls.run(
        context, [reference](TServerMethods1Client &proxy) { return requestArticlePhoto(proxy, reference); },
        // Whatever failed, the outcome holds no photo.
        [done = std::move(done)](RemoteOutcome<ArticlePhoto> &outcome) { done(outcome.result); });
}

} // namespace solbargo
