#include "ArticlePhoto.h"

#include "server/proxy/RemoteCalls.h"

namespace solbargo {

ArticlePhoto fetchArticlePhoto(TServerMethods1Client &proxy, const QString &reference)
{
    ArticlePhoto photo;
    TStream bytes;
    try {
        bytes = proxy.GetPhoto(reference, photo.size);
    } catch (...) {
        // A missing photo is not worth a message: the list simply shows none.
        photo.size = 0;
    }
    if (photo.size != 0)
        photo.picture = QImage::fromData(bytes);
    return photo;
}

void fetchArticlePhotoLater(RemoteCalls &calls, QObject *context, const QString &reference,
                            std::function<void(const ArticlePhoto &)> done)
{
    calls.run(
        context, [reference](TServerMethods1Client &proxy) { return fetchArticlePhoto(proxy, reference); },
        [done = std::move(done)](RemoteOutcome<ArticlePhoto> &outcome) { done(outcome.result); });
}

} // namespace solbargo
