// The order preview's page runs no script, follows no link and asks the network for the
// banner picture only, whatever the document holds.

#include "app/browser/PreviewPage.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>

using namespace solbargo;

namespace {

// A loopback server that counts the requests it receives and answers each with nothing.
class CountingServer {
public:
    CountingServer()
    {
        // With no port given, the system picks a free one, so two servers can run side by side;
        // url() reads the port back.
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            // One signal may stand for several waiting connections, so the queue is emptied each
            // time.
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                QObject::connect(socket, &QTcpSocket::readyRead, [this, socket] {
                    // Data that does not begin a GET, such as the rest of a request that came in
                    // two pieces, is not counted.
                    if (!socket->readAll().startsWith("GET "))
                        return;
                    ++requests;
                    socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                    socket->disconnectFromHost();
                });
        });
    }
    QString url(const char *path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(QLatin1String(path));
    }
    int requests = 0;

private:
    QTcpServer m_server;
};

} // namespace

class PreviewPageTest : public QObject {
    Q_OBJECT

private slots:
    void onlyTheBannerIsFetchedAndNoScriptRuns();
};

void PreviewPageTest::onlyTheBannerIsFetchedAndNoScriptRuns()
{
    // Two servers tell the allowed address from all the others. They are declared before the view,
    // so they are destroyed after it and still listen while the browser exists.
    CountingServer banner, elsewhere;
    QWebEngineView view;
    QWebEngineProfile *profile = PreviewPage::makeProfile(banner.url("/images/bandeau-commande.png"), &view);
    view.setPage(new PreviewPage(profile, &view));
    view.resize(380, 542);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    // Each way out is tried at once: stylesheet, refresh, second picture, frame, script and fetch.
    // Only %1 leads to the banner server; the other three addresses lead to the one that must stay
    // at zero.
    const QString document =
        QStringLiteral("<html><head><title>Bon</title><link rel=stylesheet href='%2'>"
                       "<meta http-equiv=refresh content='0;url=%3'></head><body>"
                       "<img src='%1'><img src='%4'><iframe src='%3'></iframe>"
                       "<script>document.title = 'script'; fetch('%3');</script>Commande</body></html>")
            .arg(banner.url("/images/bandeau-commande.png"), elsewhere.url("/style.css"), elsewhere.url("/page"),
                 elsewhere.url("/photo.png"));
    QSignalSpy loaded(&view, &QWebEngineView::loadFinished);
    // Qt WebEngine loads such HTML through a data: URL, which is why the scheme checked below
    // tells whether the page has navigated away.
    view.setHtml(document, QUrl());
    // The second condition accepts a load that finished before the wait began, since wait() looks
    // only for a new signal.
    QVERIFY(loaded.wait(30'000) || !loaded.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(banner.requests, 1, 10'000);
    QTest::qWait(1'000); // time for anything else to go out, or to navigate away

    QCOMPARE(elsewhere.requests, 0);
    QCOMPARE(view.url().scheme(), QStringLiteral("data"));
    QString title;
    bool answered = false;
    // The setting that turns JavaScript off governs the page's main world only, so the test can
    // still question the document from the application world. The answer comes later, through the
    // callback.
    view.page()->runJavaScript(QStringLiteral("document.title"), QWebEngineScript::ApplicationWorld,
                               [&](const QVariant &value) {
                                   title = value.toString();
                                   answered = true;
                               });
    QTRY_VERIFY(answered);
    // The title element says "Bon"; had the document's script run, it would read "script".
    QCOMPARE(title, QStringLiteral("Bon"));
    QVERIFY(!view.page()->settings()->testAttribute(QWebEngineSettings::JavascriptEnabled));
}

QTEST_MAIN(PreviewPageTest)
#include "PreviewPageTest.moc"
