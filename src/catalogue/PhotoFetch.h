#pragma once

#include "catalogue/ArticlePhoto.h"
#include "server/proxy/TServerMethods1Client.h"

#include <functional>

namespace solbargo {

// Asks the server for the photo of a reference and decodes it. Every failure of the
// request counts as no photo; nothing is thrown.
ArticlePhoto fetchArticlePhoto(TServerMethods1Client &proxy, const QString &reference);

class PhotoCache;
class RemoteCalls;

// The same in the background, a lost session opened again first: `done` runs on the
// context's thread with the photo, or with no photo when the call failed. With a cache, each
// photo received is kept there, and the one kept is shown when the server cannot be reached.
void fetchArticlePhotoLater(RemoteCalls &calls, QObject *context, const QString &reference,
                            std::function<void(const ArticlePhoto &)> done, PhotoCache *cache = nullptr);

} // namespace solbargo
