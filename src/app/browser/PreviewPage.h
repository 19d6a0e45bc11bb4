#pragma once

#include <QWebEnginePage>

class QWebEngineProfile;

namespace solbargo {

// A browser page that shows one document and nothing else: no script runs, no window
// opens, a link leads nowhere, and no request leaves for the network but for the one
// picture address allowed (the order's banner). The document's own escaping stays the
// first defence; this is the second.
class PreviewPage final : public QWebEnginePage {
    Q_OBJECT

public:
    // The profile (made by makeProfile) must outlive the page.
    explicit PreviewPage(QWebEngineProfile *profile, QObject *parent = nullptr);

    // A profile of its own for such pages, kept in memory only, that lets through requests
    // for the document itself and for `allowedPictureUrl`.
    static QWebEngineProfile *makeProfile(const QString &allowedPictureUrl, QObject *parent);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage *createWindow(WebWindowType type) override;
};

} // namespace solbargo
