/*
 * Restricts a browser page to the document it is given, at three points. The profile's interceptor
 * filters each request by address, the page's settings switch off scripts, storage and plugins,
 * and the two overrides refuse navigation and new windows. makeProfile comes first, since the page
 * is constructed on the profile it returns.
 */
#include "app/browser/PreviewPage.h"

#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>

namespace solbargo {

namespace {

// Lets through data: addresses and one picture address. Fragments are dropped on both sides, so
// "banner.png#top" matches "banner.png", while another query does not match. If the picture's
// address is not valid, data: alone passes.
class OnlyThePicture final : public QWebEngineUrlRequestInterceptor {
public:
    OnlyThePicture(const QString &allowedPictureUrl, QObject *parent)
        : QWebEngineUrlRequestInterceptor(parent), m_allowed(QUrl::fromEncoded(allowedPictureUrl.toUtf8()))
    {
    }

    void interceptRequest(QWebEngineUrlRequestInfo &info) override
    {
        const QUrl url = info.requestUrl();
        // The document itself comes as a data: address.
        const bool allowed =
            url.scheme() == u"data"
            || (m_allowed.isValid() && url.adjusted(QUrl::RemoveFragment) == m_allowed.adjusted(QUrl::RemoveFragment));
        info.block(!allowed);
    }

private:
    QUrl m_allowed;
};

} // namespace

// The caller owns the profile when `parent` is null, as in makeView, which then gives it to the
// page. The interceptor is the profile's child, so it lasts as long as requests can come.
QWebEngineProfile *PreviewPage::makeProfile(const QString &allowedPictureUrl, QObject *parent)
{
    auto *profile = new QWebEngineProfile(parent);
    profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    profile->setUrlRequestInterceptor(new OnlyThePicture(allowedPictureUrl, profile));
    return profile;
}

PreviewPage::PreviewPage(QWebEngineProfile *profile, QObject *parent) : QWebEnginePage(profile, parent)
{
    QWebEngineSettings *s = settings();
    // This stops the document's own scripts, in the main world. The script of
    // sizeMissingPicturesToTheirText runs in ApplicationWorld and still works.
    s->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    s->setAttribute(QWebEngineSettings::LocalStorageEnabled, false);
    s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    s->setAttribute(QWebEngineSettings::AutoLoadImages, true);
}

// Content given to setHtml arrives here as a data: address in the main frame and must be accepted,
// or the page would stay blank. Frames inside the document are refused, even with a data: address.
bool PreviewPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    // The document the application loads; a link or a form in it goes nowhere.
    return isMainFrame && url.scheme() == u"data" && type != NavigationTypeLinkClicked
           && type != NavigationTypeFormSubmitted;
}

// Returning null refuses the request, so a link that asks for a new window gets none.
QWebEnginePage *PreviewPage::createWindow(WebWindowType)
{
    return nullptr;
}

} // namespace solbargo
