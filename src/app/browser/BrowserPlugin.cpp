#include "app/browser/BrowserPlugin.h"

#include "app/browser/MissingPictureSizing.h"
#include "app/browser/PreviewPage.h"

#include <QCoreApplication>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPointer>
#include <QQuickWindow>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <memory>

namespace solbargo {

namespace {

// Set on a view once the document it was given last is in.
constexpr const char *DocumentInProperty = "solbargoDocumentIn";

} // namespace

QWidget *BrowserPlugin::makeView(const QString &allowedPictureUrl, QWidget *parent)
{
    // A page of text is drawn well enough by the processor. Drawn so, the browser needs no
    // OpenGL surface of the window: the window is not made again when the view first
    // appears (no flicker), and no OpenGL driver is loaded for it.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    // On Linux the engine keeps its document away from screen readers unless asked, read
    // when the engine starts, with the first view.
    if (!qEnvironmentVariableIsSet("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY"))
        qputenv("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY", "1");
    auto *view = new QWebEngineView(parent);
    view->setAccessibleName(QCoreApplication::translate("solbargo::BrowserPlugin", "Bon de commande"));
    QWebEngineProfile *profile = PreviewPage::makeProfile(allowedPictureUrl, nullptr);
    auto *page = new PreviewPage(profile, view);
    // The page's own, so that it goes after the page, which may outlive the view while it prints.
    profile->setParent(page);
    view->setPage(page);
    sizeMissingPicturesToTheirText(page);
    QObject::connect(page, &QWebEnginePage::loadFinished, view,
                     [view] { view->setProperty(DocumentInProperty, true); });
    return view;
}

void BrowserPlugin::showDocument(QWidget *view, const QString &html)
{
    auto *webView = qobject_cast<QWebEngineView *>(view);
    webView->setProperty(DocumentInProperty, false);
    webView->setHtml(html, QUrl());
}

void BrowserPlugin::printToPdf(QWidget *view, std::function<void(const QByteArray &pdf)> onPrinted)
{
    QWebEnginePage *page = qobject_cast<QWebEngineView *>(view)->page();
    auto print = [page, view = QPointer<QWidget>(view), onPrinted = std::move(onPrinted)] {
        // The engine fails hard when a page is destroyed while it prints: the page leaves the
        // view's children until its print is over, and goes then if the view has gone meanwhile.
        page->setParent(nullptr);
        const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(12, 12, 12, 12),
                             QPageLayout::Millimeter);
        page->printToPdf(
            [page, view, onPrinted](const QByteArray &pdf) {
                if (!view)
                    return page->deleteLater();
                page->setParent(view);
                // Handed back through the view's event queue: never from inside printToPdf, and
                // dropped if the view goes first.
                QMetaObject::invokeMethod(
                    view, [onPrinted, pdf] { onPrinted(pdf); }, Qt::QueuedConnection);
            },
            a4);
    };
    // Printed once the document given last is in, the banner with it: a load just asked for
    // may not have started yet.
    if (view->property(DocumentInProperty).toBool())
        return print();
    auto waiting = std::make_shared<QMetaObject::Connection>();
    *waiting = QObject::connect(page, &QWebEnginePage::loadFinished, page, [waiting, print](bool) {
        QObject::disconnect(*waiting);
        print();
    });
}

} // namespace solbargo
