#include "ArticlePhoto.h"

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

} // namespace solbargo
