#include "server/wire/CurlLibrary.h"

#include "server/wire/RestErrors.h"

#include <QString>

#include <dlfcn.h>

#include <mutex>
#include <optional>

namespace solbargo {

namespace {

// The library's name with the interface version the headers describe.
constexpr char SharedObject[] = "libcurl.so.4";

template <typename Function> void resolve(void *library, Function &function, const char *name)
{
    function = reinterpret_cast<Function>(dlsym(library, name));
    if (!function)
        throw TransportError(TransportError::Kind::Other,
                             QStringLiteral("libcurl : fonction %1 absente").arg(QLatin1String(name)));
}

CurlLibrary open()
{
    void *library = dlopen(SharedObject, RTLD_NOW | RTLD_LOCAL);
    if (!library)
        throw TransportError(TransportError::Kind::Other,
                             QStringLiteral("libcurl ne peut pas être chargée : ") + QString::fromLocal8Bit(dlerror()));
    CurlLibrary curl{};
    resolve(library, curl.globalInit, "curl_global_init");
    resolve(library, curl.easyInit, "curl_easy_init");
    resolve(library, curl.easyCleanup, "curl_easy_cleanup");
    resolve(library, curl.easySetopt, "curl_easy_setopt");
    resolve(library, curl.easyPerform, "curl_easy_perform");
    resolve(library, curl.easyStrerror, "curl_easy_strerror");
    resolve(library, curl.slistAppend, "curl_slist_append");
    resolve(library, curl.slistFreeAll, "curl_slist_free_all");
    if (curl.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK)
        throwCurlWillNotStart();
    // Left open for the rest of the process, as a linked library would be.
    return curl;
}

} // namespace

const CurlLibrary &curlLibrary()
{
    // A failed opening is tried again on the next request.
    static std::mutex mutex;
    static std::optional<CurlLibrary> opened;
    std::lock_guard lock(mutex);
    if (!opened)
        opened = open();
    return *opened;
}

void throwCurlWillNotStart()
{
    throw TransportError(TransportError::Kind::Other, QStringLiteral("libcurl ne peut pas démarrer"));
}

} // namespace solbargo
