#include "app/browser/BrowserPlugin.h"

#include "app/browser/MissingPictureSizing.h"
#include "app/browser/PreviewPage.h"

#include <QQuickWindow>
#include <QWebEngineProfile>
#include <QWebEngineView>

namespace solbargo {

QWidget *BrowserPlugin::makeView(const QString &allowedPictureUrl, QWidget *parent)
{
    // A page of text is drawn well enough by the processor. Drawn so, the browser needs no
    // OpenGL surface of the window: the window is not made again when the view first
    // appears (no flicker), and no OpenGL driver is loaded for it.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    auto *view = new QWebEngineView(parent);
    // Made after the view, so that it goes after the view's page.
    QWebEngineProfile *profile = PreviewPage::makeProfile(allowedPictureUrl, parent);
    view->setPage(new PreviewPage(profile, view));
    sizeMissingPicturesToTheirText(view->page());
    return view;
}

void BrowserPlugin::showDocument(QWidget *view, const QString &html)
{
    qobject_cast<QWebEngineView *>(view)->setHtml(html, QUrl());
}

} // namespace solbargo
